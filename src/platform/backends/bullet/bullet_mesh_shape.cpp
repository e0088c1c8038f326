/*
 * Turns raw triangle data into a Bullet collision shape: Create checks the indices, and the
 * constructor then stacks an array view, a bounding tree and a scaling wrapper over the stored
 * copies.
 */
#include "platform/backends/bullet/bullet_mesh_shape.h"

#include "platform/core/log.h"

namespace sw {

static_assert(sizeof(Vector3) == 3 * sizeof(btScalar), "Bullet reads vertices as packed floats");
static_assert(sizeof(btScalar) == sizeof(float), "Bullet must be the single-precision build");

std::unique_ptr<BulletMeshShape> BulletMeshShape::Create(const std::vector<Vector3>& vertices,
                                                         const std::vector<std::uint32_t>& indices) {
  // Drops a trailing partial triangle: 8 indices give 8 - 8 % 3 = 6, so two triangles remain.
  std::size_t usableIndices = indices.size() - indices.size() % 3;
  if (usableIndices == 0) return nullptr;
  // Bullet does not range-check indices, so a bad one would read outside the vertex array. Dropped
  // trailing indices are not checked.
  for (std::size_t i = 0; i < usableIndices; ++i) {
    if (indices[i] >= vertices.size()) {
      Log::Error("Mesh collider: index {} at {} is past the {} vertices; the collider stays empty", indices[i], i,
                 vertices.size());
      return nullptr;
    }
  }
  std::vector<std::uint32_t> triangles(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(usableIndices));
  return std::unique_ptr<BulletMeshShape>(new BulletMeshShape(vertices, std::move(triangles)));
}

BulletMeshShape::BulletMeshShape(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices)
    : vertices_(std::move(vertices)), indices_(std::move(indices)) {
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(indices_.size() / 3);
  // Must point into the members, since the parameters have been moved from by now.
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
  part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
  part.m_numVertices = static_cast<int>(vertices_.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices_.data());
  part.m_vertexStride = sizeof(Vector3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  meshInterface_ = std::make_unique<btTriangleIndexVertexArray>();
  meshInterface_->addIndexedMesh(part, PHY_INTEGER);
  // Built over unscaled vertices, so the wrapper below starts at scale 1.
  tree_ = std::make_unique<btBvhTriangleMeshShape>(meshInterface_.get(), /*useQuantizedAabbCompression=*/true);
  scaled_ = std::make_unique<btScaledBvhTriangleMeshShape>(tree_.get(), btVector3(1, 1, 1));
}

// Leaves the broadphase box alone; the world must refresh it afterwards.
void BulletMeshShape::SetScale(const btVector3& scale) { scaled_->setLocalScaling(scale); }

}  // namespace sw
