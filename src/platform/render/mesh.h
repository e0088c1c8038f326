#pragma once
// Triangle mesh on the CPU: one sub-mesh, per-vertex attributes, and its GPU copy's handle.
#include "platform/core/math.h"
#include "platform/render/bounds.h"
#include "platform/render/gpu_resource_handle.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sw {

/// Shared between renderers and colliders through std::shared_ptr<Mesh>. Every change bumps
/// Version(), and the device re-uploads on the next draw. Attribute arrays whose length differs
/// from the vertex count are ignored when drawing. Front faces wind counter-clockwise on screen.
class Mesh {
 public:
  Mesh() = default;
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);
  Mesh(Mesh&& other) noexcept;
  Mesh& operator=(Mesh&& other) noexcept;

  std::string name;

  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<Vector3>& Normals() const { return normals_; }
  /// xyz along the first UV axis, w = ±1 for the bitangent's side.
  const std::vector<Vector4>& Tangents() const { return tangents_; }
  const std::vector<Vector2>& UV() const { return uv_; }
  const std::vector<Color>& Colors() const { return colors_; }
  /// Three indices per triangle.
  const std::vector<std::uint32_t>& Triangles() const { return triangles_; }
  std::size_t VertexCount() const { return vertices_.size(); }

  // Copying setters reuse the existing storage, so a mesh rewritten every frame does not allocate.
  void SetVertices(std::span<const Vector3> v);
  void SetVertices(std::vector<Vector3>&& v);
  void SetNormals(std::span<const Vector3> v);
  void SetNormals(std::vector<Vector3>&& v);
  void SetTangents(std::span<const Vector4> v);
  void SetTangents(std::vector<Vector4>&& v);
  void SetUV(std::span<const Vector2> v);
  void SetUV(std::vector<Vector2>&& v);
  void SetColors(std::span<const Color> v);
  void SetColors(std::vector<Color>&& v);
  void SetTriangles(std::span<const std::uint32_t> v);
  void SetTriangles(std::vector<std::uint32_t>&& v);
  /// Removes every vertex, attribute and triangle.
  void Clear();

  /// Smooth normals: each vertex gets the area-weighted mean of the faces that share it.
  void RecalculateNormals();
  /// Tangents from the first UV channel, orthogonal to the normals (computed on the fly when the
  /// mesh has none); vertices without usable UVs get any tangent perpendicular to their normal.
  void RecalculateTangents();
  /// The box around all vertices (zero when there are none).
  void RecalculateBounds();
  const Bounds& GetBounds() const { return bounds_; }
  void SetBounds(const Bounds& b);
  /// False when the vertices changed after the bounds were last computed or set: renderers then
  /// do not trust the bounds to leave the mesh out of view.
  bool BoundsCurrent() const { return boundsCurrent_; }

  /// Changes on every modification; unique across all meshes.
  std::uint64_t Version() const { return version_; }

  /// The meshes whose bounds (or whether they are current) changed after a mark: for whoever
  /// keeps boxes made from many meshes' bounds and would rather not read every mesh to learn that
  /// a few changed. An address may belong to a mesh destroyed since (use it as a key only), and
  /// complete is false when changes since the mark were dropped: then any mesh may have changed.
  struct BoundsChanges {
    std::vector<const Mesh*> meshes;
    bool complete = true;
  };
  /// A mark for BoundsChangedSince: the changes made from now on.
  static std::uint64_t BoundsChangeMark();
  /// Fills out with the meshes whose bounds changed after mark (each at least once), and moves
  /// mark on to now. out's storage is reused.
  static void BoundsChangedSince(std::uint64_t& mark, BoundsChanges& out);
  /// For the graphics device only.
  GpuResourceHandle& GpuHandle() const { return gpu_; }

 private:
  void Touch() { version_ = GpuResourceHandle::NewVersion(); }
  /// Sets the bounds and whether they are current, logging a change of either.
  void SetBoundsState(const Bounds& b, bool current);
  void NoteBoundsChange();

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector4> tangents_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<std::uint32_t> triangles_;
  Bounds bounds_;
  bool boundsCurrent_ = true;
  std::uint64_t version_ = GpuResourceHandle::NewVersion();
  mutable GpuResourceHandle gpu_;
  // Where this mesh last went into the log of bounds changes (0: never).
  std::uint64_t boundsLogged_ = 0;
};

}  // namespace sw
