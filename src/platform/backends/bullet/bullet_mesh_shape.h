#pragma once
// A mesh collider's shape: its own copy of the triangles, the tree Bullet builds over them, and a
// scaling wrapper so that scale changes never rebuild the tree.
#include "platform/core/math.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace sw {

class BulletMeshShape {
 public:
  /// Null when the data holds no triangle or an index past the vertices.
  static std::unique_ptr<BulletMeshShape> Create(const std::vector<Vector3>& vertices,
                                                 const std::vector<std::uint32_t>& indices);
  BulletMeshShape(const BulletMeshShape&) = delete;
  BulletMeshShape& operator=(const BulletMeshShape&) = delete;

  btCollisionShape* shape() { return scaled_.get(); }
  const btVector3& scale() const { return scaled_->getLocalScaling(); }
  /// Components may be negative (mirroring) but not zero.
  void SetScale(const btVector3& scale);

 private:
  BulletMeshShape(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);

  // Bullet reads the arrays in place for the shape's whole life; each member below refers to the
  // ones above it, so the declaration order is also the (reversed) order of release.
  std::vector<Vector3> vertices_;
  std::vector<std::uint32_t> indices_;
  std::unique_ptr<btTriangleIndexVertexArray> meshInterface_;
  std::unique_ptr<btBvhTriangleMeshShape> tree_;
  std::unique_ptr<btScaledBvhTriangleMeshShape> scaled_;
};

}  // namespace sw
