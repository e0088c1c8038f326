/*
 * Stores vertex attributes and triangles, derives normals, tangents and bounds from them, and
 * tells others what changed. Modifying methods end in Touch, which gives the mesh a new version.
 * Changes to the bounds also pass through SetBoundsState, which adds the mesh to one log shared by
 * the whole process. A reader takes a mark from BoundsChangeMark and hands it to
 * BoundsChangedSince later to get the meshes logged in between.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace sw {

namespace {

template <class T>
void Assign(std::vector<T>& dst, std::span<const T> src) {
  dst.assign(src.begin(), src.end());
}

// Area-weighted smooth normals into `out`: a face's cross product has twice its area as length,
// so summing raw cross products weights every face by its area.
void ComputeNormals(const std::vector<Vector3>& v, const std::vector<std::uint32_t>& tris, std::vector<Vector3>& out) {
  const std::size_t n = v.size();
  out.assign(n, Vector3(0.0f));
  for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
    std::uint32_t a = tris[t], b = tris[t + 1], c = tris[t + 2];
    // Triangles that name a vertex past the end are skipped, and the loop condition drops one or
    // two leftover indices.
    if (a >= n || b >= n || c >= n) continue;
    Vector3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
    out[a] += face;
    out[b] += face;
    out[c] += face;
  }
  for (Vector3& nrm : out) {
    float len = glm::length(nrm);
    // A vertex in no face, or whose faces cancel out, has length zero; it gets +Z instead of a
    // division by zero.
    nrm = len > 0.0f ? nrm / len : Vector3(0, 0, 1);
  }
}

// Expects a unit normal. X serves as the helper axis unless the normal lies close to it, where the
// subtraction would leave almost nothing to normalize: (1, 0, 0) switches to Y and gives (0, 1,
// 0).
Vector3 AnyPerpendicular(const Vector3& n) {
  Vector3 axis = std::fabs(n.x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
  return glm::normalize(axis - n * glm::dot(n, axis));
}

// The log of bounds changes. A mesh goes in once until someone reads past it, so a ring rewritten
// every frame adds one entry a frame; when nobody reads, the log starts over at its cap and a
// reader that fell behind learns that it missed changes. Locked: content may be built on a
// loading thread.
struct BoundsLog {
  std::mutex mutex;
  std::vector<const Mesh*> entries;
  // Counting starts at 1 so that a mesh's boundsLogged_ of 0 lies before every entry.
  std::uint64_t base = 1;      // the sequence number of entries[0]
  std::uint64_t readUpTo = 1;  // the furthest any reader has read
  std::uint64_t End() const { return base + entries.size(); }
};
constexpr std::size_t BOUNDS_LOG_CAP = 4096;
BoundsLog& TheBoundsLog() {
  static auto* log = new BoundsLog;  // never destroyed: meshes may change during exit
  return *log;
}

}  // namespace

std::uint64_t Mesh::BoundsChangeMark() {
  BoundsLog& log = TheBoundsLog();
  std::lock_guard lock(log.mutex);
  // Counts as a read of the whole log. Without it, a mesh whose entry is older than this mark
  // could change again, be taken for still unread by NoteBoundsChange, and never show up for the
  // holder of the mark.
  log.readUpTo = std::max(log.readUpTo, log.End());
  return log.End();
}

void Mesh::BoundsChangedSince(std::uint64_t& mark, BoundsChanges& out) {
  BoundsLog& log = TheBoundsLog();
  std::lock_guard lock(log.mutex);
  out.meshes.clear();
  // Sequence numbers turn into indices by subtracting base. With base 1 and three entries End is
  // 4: mark 2 yields entries 1 and 2, mark 4 yields none but is still complete. A mark below base
  // points at entries that were dropped.
  out.complete = mark >= log.base && mark <= log.End();
  if (out.complete)
    out.meshes.insert(out.meshes.end(), log.entries.begin() + static_cast<std::ptrdiff_t>(mark - log.base),
                      log.entries.end());
  mark = log.End();
  log.readUpTo = std::max(log.readUpTo, mark);
}

void Mesh::NoteBoundsChange() {
  BoundsLog& log = TheBoundsLog();
  std::lock_guard lock(log.mutex);
  // Still unread since it went in: whoever reads next finds it there.
  if (boundsLogged_ >= log.readUpTo && boundsLogged_ >= log.base) return;
  if (log.entries.size() >= BOUNDS_LOG_CAP) {
    // Base moves to the old end before the entries go, so numbers are never reused: a full log
    // from 1 restarts at 4097, and marks under 4097 then read as incomplete.
    log.base = log.End();
    log.entries.clear();
  }
  // Taken before the push, when End is exactly the number the new entry will get.
  boundsLogged_ = log.End();
  log.entries.push_back(this);
}

// The members left out take their initializers: the copy has its own new version, an empty GPU
// handle and no place in the bounds log.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices_(other.vertices_),
      normals_(other.normals_),
      tangents_(other.tangents_),
      uv_(other.uv_),
      colors_(other.colors_),
      triangles_(other.triangles_),
      bounds_(other.bounds_),
      boundsCurrent_(other.boundsCurrent_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  name = other.name;
  vertices_ = other.vertices_;
  normals_ = other.normals_;
  tangents_ = other.tangents_;
  uv_ = other.uv_;
  colors_ = other.colors_;
  triangles_ = other.triangles_;
  // Goes through SetBoundsState instead of plain assignment so that readers who key boxes by this
  // mesh's address hear of the new bounds.
  SetBoundsState(other.bounds_, other.boundsCurrent_);
  Touch();
  return *this;
}

Mesh::Mesh(Mesh&& other) noexcept
    : name(std::move(other.name)),
      vertices_(std::move(other.vertices_)),
      normals_(std::move(other.normals_)),
      tangents_(std::move(other.tangents_)),
      uv_(std::move(other.uv_)),
      colors_(std::move(other.colors_)),
      triangles_(std::move(other.triangles_)),
      bounds_(other.bounds_),
      boundsCurrent_(other.boundsCurrent_) {
  // The source has lost its arrays, so its version must change as well or its GPU copy would still
  // pass for current.
  other.Touch();
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
  if (this == &other) return *this;
  name = std::move(other.name);
  vertices_ = std::move(other.vertices_);
  normals_ = std::move(other.normals_);
  tangents_ = std::move(other.tangents_);
  uv_ = std::move(other.uv_);
  colors_ = std::move(other.colors_);
  triangles_ = std::move(other.triangles_);
  SetBoundsState(other.bounds_, other.boundsCurrent_);
  Touch();
  other.Touch();
  return *this;
}

void Mesh::SetVertices(std::span<const Vector3> v) {
  Assign(vertices_, v);
  // Keeps the old box but marks it stale. Only the step from current to stale is logged; further
  // vertex updates before the bounds are renewed leave the state as it is and add nothing.
  SetBoundsState(bounds_, false);
  Touch();
}
void Mesh::SetVertices(std::vector<Vector3>&& v) {
  vertices_ = std::move(v);
  SetBoundsState(bounds_, false);
  Touch();
}
void Mesh::SetNormals(std::span<const Vector3> v) {
  Assign(normals_, v);
  Touch();
}
void Mesh::SetNormals(std::vector<Vector3>&& v) {
  normals_ = std::move(v);
  Touch();
}
void Mesh::SetTangents(std::span<const Vector4> v) {
  Assign(tangents_, v);
  Touch();
}
void Mesh::SetTangents(std::vector<Vector4>&& v) {
  tangents_ = std::move(v);
  Touch();
}
void Mesh::SetUV(std::span<const Vector2> v) {
  Assign(uv_, v);
  Touch();
}
void Mesh::SetUV(std::vector<Vector2>&& v) {
  uv_ = std::move(v);
  Touch();
}
void Mesh::SetColors(std::span<const Color> v) {
  Assign(colors_, v);
  Touch();
}
void Mesh::SetColors(std::vector<Color>&& v) {
  colors_ = std::move(v);
  Touch();
}
// Bounds stay current here because RecalculateBounds looks at vertices alone, whether or not a
// triangle uses them.
void Mesh::SetTriangles(std::span<const std::uint32_t> v) {
  Assign(triangles_, v);
  Touch();
}
void Mesh::SetTriangles(std::vector<std::uint32_t>&& v) {
  triangles_ = std::move(v);
  Touch();
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  uv_.clear();
  colors_.clear();
  triangles_.clear();
  SetBoundsState({}, true);
  Touch();
}

void Mesh::RecalculateNormals() {
  ComputeNormals(vertices_, triangles_, normals_);
  Touch();
}

// Sums each triangle's U and V directions onto its corners, then makes the U sum perpendicular to
// the normal per vertex. Normals computed here for want of stored ones stay local; normals_ is not
// filled in.
void Mesh::RecalculateTangents() {
  const std::size_t n = vertices_.size();
  std::vector<Vector3> computedNormals;
  const std::vector<Vector3>* normals = &normals_;
  if (normals_.size() != n) {
    ComputeNormals(vertices_, triangles_, computedNormals);
    normals = &computedNormals;
  }
  std::vector<Vector3> sdir(n, Vector3(0.0f)), tdir(n, Vector3(0.0f));
  if (uv_.size() == n) {
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
      std::uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
      if (a >= n || b >= n || c >= n) continue;
      Vector3 e1 = vertices_[b] - vertices_[a], e2 = vertices_[c] - vertices_[a];
      Vector2 d1 = uv_[b] - uv_[a], d2 = uv_[c] - uv_[a];
      float det = d1.x * d2.y - d2.x * d1.y;
      // The triangle has no area in UV space, so its directions are undefined and 1 / det would
      // blow up.
      if (std::fabs(det) < 1e-12f) continue;
      float r = 1.0f / det;
      // Solves the edges for the U and V directions. With edges (1,0,0) and (0,1,0) and UV steps
      // (1,0) and (0,1), det is 1, s is (1,0,0) and u is (0,1,0).
      Vector3 s = (e1 * d2.y - e2 * d1.y) * r;
      Vector3 u = (e2 * d1.x - e1 * d2.x) * r;
      for (std::uint32_t i : {a, b, c}) {
        sdir[i] += s;
        tdir[i] += u;
      }
    }
  }
  tangents_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3& nrm = (*normals)[i];
    Vector3 t = sdir[i] - nrm * glm::dot(nrm, sdir[i]);
    float len = glm::length(t);
    // Reached when no triangle gave a direction, when the directions cancelled, or when their sum
    // runs along the normal.
    if (len < 1e-12f) {
      tangents_[i] = Vector4(AnyPerpendicular(nrm), 1.0f);
      continue;
    }
    t /= len;
    // Mirrored UVs flip the sign. For normal (0,0,1) and V direction (0,1,0), t = (1,0,0) gives w
    // = 1 and t = (-1,0,0) gives w = -1.
    float w = glm::dot(glm::cross(nrm, t), tdir[i]) < 0.0f ? -1.0f : 1.0f;
    tangents_[i] = Vector4(t, w);
  }
  Touch();
}

void Mesh::RecalculateBounds() {
  Bounds b;
  if (!vertices_.empty()) {
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& p : vertices_) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    b.SetMinMax(lo, hi);
  }
  SetBoundsState(b, true);
  Touch();
}

void Mesh::SetBounds(const Bounds& b) {
  SetBoundsState(b, true);
  Touch();
}

void Mesh::SetBoundsState(const Bounds& b, bool current) {
  // Comparing first keeps unchanged bounds out of the log. The version is not touched here;
  // callers do that themselves.
  if (b == bounds_ && current == boundsCurrent_) return;
  bounds_ = b;
  boundsCurrent_ = current;
  NoteBoundsChange();
}

}  // namespace sw
