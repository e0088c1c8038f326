#include "platform/backends/bullet/bullet_collider.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sw {

namespace {
// Below this a scaled axis has flattened the shape: Bullet would divide by it.
constexpr float MIN_AXIS_SCALE = 1e-6f;

bool IsFinite(const Matrix4x4& m) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (!std::isfinite(m[c][r])) return false;
  return true;
}
}  // namespace

BulletCollider::BulletCollider(ColliderId id) : id_(id) {
  object_.setUserPointer(this);
  // Static for Bullet: never simulated, and exempt from the size limit on moving objects' bounds.
  object_.setCollisionFlags(object_.getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
}

void BulletCollider::ClearShape() {
  object_.setCollisionShape(nullptr);
  mesh_.reset();
  box_.reset();
  boxHalfExtents_.reset();
  sphere_.reset();
}

void BulletCollider::SetMesh(std::unique_ptr<BulletMeshShape> mesh) {
  ClearShape();
  mesh_ = std::move(mesh);
  if (mesh_) object_.setCollisionShape(mesh_->shape());
  ApplyScale();
}

void BulletCollider::SetBox(const Vector3& halfExtents) {
  ClearShape();
  // Built by ApplyScale, which bakes the scale into the extents.
  boxHalfExtents_ = btVector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z));
  ApplyScale();
}

void BulletCollider::SetSphere(float radius) {
  ClearShape();
  sphereRadius_ = std::fabs(radius);
  sphere_ = std::make_unique<btSphereShape>(sphereRadius_);
  object_.setCollisionShape(sphere_.get());
  ApplyScale();
}

bool BulletCollider::CanPoseLazily(const Matrix4x4& m) const {
  if (!posed_ || !scaleUsable_ || !object_.getCollisionShape() || !IsFinite(m)) return false;
  const Vector3 length2(glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                        glm::dot(Vector3(m[2]), Vector3(m[2])));
  // Turning a unit axis leaves its squared length within rounding of 1, not at exactly 1.
  const Vector3 drift = glm::abs(length2 - posedLength2_);
  constexpr float TOLERANCE = 1e-5f;
  return drift.x <= TOLERANCE * posedLength2_.x && drift.y <= TOLERANCE * posedLength2_.y &&
         drift.z <= TOLERANCE * posedLength2_.z && (glm::determinant(glm::mat3(m)) < 0) == posedMirrored_;
}

void BulletCollider::WorldBounds(const Matrix4x4& m, btVector3& min, btVector3& max) const {
  Vector3 lo, hi;
  if (mesh_) {
    lo = meshMin_;
    hi = meshMax_;
  } else if (boxHalfExtents_) {
    hi = Vector3(boxHalfExtents_->x(), boxHalfExtents_->y(), boxHalfExtents_->z());
    lo = -hi;
  } else {
    hi = Vector3(sphereRadius_);
    lo = -hi;
  }
  const Vector3 centre = Vector3(m * Vector4((lo + hi) * 0.5f, 1));
  const Vector3 half = (hi - lo) * 0.5f;
  const Vector3 extents =
      glm::abs(Vector3(m[0])) * half.x + glm::abs(Vector3(m[1])) * half.y + glm::abs(Vector3(m[2])) * half.z;
  min = btVector3(centre.x - extents.x, centre.y - extents.y, centre.z - extents.z);
  max = btVector3(centre.x + extents.x, centre.y + extents.y, centre.z + extents.z);
}

void BulletCollider::SetTransform(const Matrix4x4& m) {
  posePending_ = false;
  if (!IsFinite(m)) {
    scaleUsable_ = false;
    posed_ = false;
    return;
  }
  posed_ = true;
  posedLength2_ = Vector3(glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                          glm::dot(Vector3(m[2]), Vector3(m[2])));
  posedMirrored_ = glm::determinant(glm::mat3(m)) < 0;
  Vector3 axes[3] = {Vector3(m[0]), Vector3(m[1]), Vector3(m[2])};
  float scale[3] = {glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2])};
  // A mirrored pose keeps a proper rotation and carries the mirror in the scale.
  if (glm::determinant(glm::mat3(m)) < 0) scale[0] = -scale[0];
  scaleUsable_ = std::min({std::fabs(scale[0]), std::fabs(scale[1]), std::fabs(scale[2])}) >= MIN_AXIS_SCALE;
  if (!scaleUsable_) return;

  for (int i = 0; i < 3; ++i) axes[i] /= scale[i];
  btMatrix3x3 basis(axes[0].x, axes[1].x, axes[2].x,  //
                    axes[0].y, axes[1].y, axes[2].y,  //
                    axes[0].z, axes[1].z, axes[2].z);
  // Sheared input leaves the axes slightly skewed; Bullet wants a true rotation.
  btQuaternion rotation;
  basis.getRotation(rotation);
  rotation.normalize();
  object_.setWorldTransform(btTransform(rotation, btVector3(m[3].x, m[3].y, m[3].z)));
  scale_ = btVector3(scale[0], scale[1], scale[2]);
  ApplyScale();
}

void BulletCollider::ApplyScale() {
  if (!scaleUsable_) return;
  if (mesh_) {
    if (mesh_->scale() != scale_) mesh_->SetScale(scale_);
  } else if (boxHalfExtents_) {
    // Rebuilt rather than rescaled: Bullet's box rescaling divides by the old scale each time,
    // which drifts under a scale that changes every frame.
    btVector3 halfExtents = *boxHalfExtents_ * scale_.absolute();
    if (!box_ || box_->getHalfExtentsWithMargin() != halfExtents) {
      auto box = std::make_unique<btBoxShape>(halfExtents);
      // Bullet rounds convex shapes by their margin; a query collider should be the exact box.
      box->setMargin(0.0f);
      object_.setCollisionShape(box.get());
      box_ = std::move(box);
    }
  } else if (sphere_) {
    btVector3 s = scale_.absolute();
    sphere_->setUnscaledRadius(sphereRadius_ * std::max({s.x(), s.y(), s.z()}));
  }
}

namespace {

// The point of triangle abc nearest p (Ericson, Real-Time Collision Detection, 5.1.5).
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  const btVector3 ab = b - a, ac = c - a, ap = p - a;
  const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const btVector3 bp = p - b;
  const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const btScalar vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const btScalar denom = 1 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

struct SphereTouch : btTriangleCallback {
  btVector3 center;
  btScalar radius2;
  bool touched = false;
  void processTriangle(btVector3* t, int, int) override {
    if (!touched && (ClosestOnTriangle(center, t[0], t[1], t[2]) - center).length2() <= radius2) touched = true;
  }
};

}  // namespace

bool BulletCollider::MeshTouchesSphere(const btVector3& center, btScalar radius) const {
  if (!mesh_ || !scaleUsable_) return false;
  // In the shape's own (scaled) space the pose is a rigid motion, so the sphere stays a sphere.
  SphereTouch touch;
  touch.center = object_.getWorldTransform().invXform(center);
  touch.radius2 = radius * radius;
  const btVector3 reach(radius, radius, radius);
  static_cast<const btConcaveShape*>(object_.getCollisionShape())
      ->processAllTriangles(&touch, touch.center - reach, touch.center + reach);
  return touch.touched;
}

bool BulletCollider::IntersectRay(const btVector3& origin, const btVector3& direction, btScalar maxDistance,
                                  btScalar& distance, btVector3& normal) const {
  const btTransform& pose = object_.getWorldTransform();
  if (sphere_) {
    btScalar radius = sphere_->getRadius();
    btVector3 offset = origin - pose.getOrigin();
    btScalar b = offset.dot(direction);
    btScalar c = offset.length2() - radius * radius;
    if (c < 0) return false;  // inside
    btScalar discriminant = b * b - c;
    if (discriminant < 0) return false;
    btScalar t = -b - std::sqrt(discriminant);
    if (t < 0 || t > maxDistance) return false;
    distance = t;
    normal = (offset + direction * t).normalized();
    return true;
  }
  if (box_) {
    // Slabs in the box's own axes; a direction component of 0 never leaves its slab.
    btVector3 halfExtents = box_->getHalfExtentsWithMargin();
    btVector3 localOrigin = pose.invXform(origin);
    btVector3 localDirection = pose.getBasis().transpose() * direction;
    btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
      btScalar o = localOrigin[axis], d = localDirection[axis], h = halfExtents[axis];
      if (d == 0) {
        if (o < -h || o > h) return false;
        continue;
      }
      btScalar t0 = (-h - o) / d, t1 = (h - o) / d;
      if (t0 > t1) std::swap(t0, t1);
      if (t0 > enter) {
        enter = t0;
        enterAxis = axis;
      }
      exit = std::min(exit, t1);
    }
    if (enterAxis < 0 || enter > exit || enter < 0 || enter > maxDistance) return false;
    btVector3 localNormal(0, 0, 0);
    localNormal[enterAxis] = localDirection[enterAxis] > 0 ? -1 : 1;
    distance = enter;
    normal = pose.getBasis() * localNormal;
    return true;
  }
  return false;
}

btVector3 BulletCollider::SurfaceNormal(const btVector3& bulletNormal) const {
  btVector3 normal = bulletNormal;
  if (mesh_) {
    const btMatrix3x3& basis = object_.getWorldTransform().getBasis();
    // bulletNormal * basis is basis^T * bulletNormal: back into the mesh's own axes.
    normal = basis * ((bulletNormal * basis) / mesh_->scale());
  }
  btScalar length = normal.length();
  return length > 0 ? normal / length : bulletNormal;
}

}  // namespace sw
