#include "content/decorations/decoration_mesh.h"

#include "platform/core/assert.h"
#include "platform/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace sw::DecorationMesh {

namespace {

constexpr float TAU = 2.0f * Mathf::PI;
/// Positions closer than this are one point for smoothing and outlines.
constexpr float WELD = 1e-5f;

struct PositionKey {
  std::int64_t x, y, z;
  bool operator==(const PositionKey&) const = default;
};
struct PositionKeyHash {
  std::size_t operator()(const PositionKey& k) const noexcept {
    std::size_t h = std::hash<std::int64_t>{}(k.x);
    h = h * 1000003u ^ std::hash<std::int64_t>{}(k.y);
    return h * 1000003u ^ std::hash<std::int64_t>{}(k.z);
  }
};
PositionKey KeyOf(const Vector3& p) {
  return {std::llround(p.x / WELD), std::llround(p.y / WELD), std::llround(p.z / WELD)};
}

Vector3 AnyPerpendicular(const Vector3& t) {
  Vector3 a = std::fabs(t.z) < 0.9f ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
  return glm::normalize(a - t * glm::dot(a, t));
}

/// Rings of vertices (columns+1 each, the last repeating the first for the UV seam) joined into
/// quads; quad (i, j) → (i+1, j) → (i+1, j+1) → (i, j+1) faces outwards when the rings run along
/// the solid and the columns turn counter-clockwise about that direction.
void JoinRings(MeshBuilder& b, const std::vector<std::vector<std::uint32_t>>& rings) {
  for (std::size_t j = 0; j + 1 < rings.size(); ++j)
    for (std::size_t i = 0; i + 1 < rings[j].size(); ++i)
      b.Quad(rings[j][i], rings[j][i + 1], rings[j + 1][i + 1], rings[j + 1][i]);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// MeshBuilder

std::uint32_t MeshBuilder::Vertex(const Vector3& p, const Vector2& uv) {
  positions_.push_back(p);
  uv_.push_back(uv);
  return static_cast<std::uint32_t>(positions_.size() - 1);
}

void MeshBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  triangles_.insert(triangles_.end(), {a, b, c});
}

void MeshBuilder::Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  Triangle(a, b, c);
  Triangle(a, c, d);
}

void MeshBuilder::Append(const MeshBuilder& part, const Matrix4x4& m) {
  const auto base = static_cast<std::uint32_t>(positions_.size());
  for (std::size_t i = 0; i < part.positions_.size(); ++i) {
    positions_.push_back(Vector3(m * Vector4(part.positions_[i], 1)));
    uv_.push_back(part.uv_[i]);
  }
  for (std::uint32_t t : part.triangles_) triangles_.push_back(base + t);
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name, float creaseDegrees) const {
  // Face normals (length = twice the area, so sums weigh faces by area), without slivers.
  struct Face {
    std::array<std::uint32_t, 3> v;
    Vector3 weighted;
    Vector3 unit;
  };
  std::vector<Face> faces;
  faces.reserve(triangles_.size() / 3);
  float largest = 0;
  for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const Vector3 &a = positions_[triangles_[t]], &b = positions_[triangles_[t + 1]],
                  &c = positions_[triangles_[t + 2]];
    Vector3 n = glm::cross(b - a, c - a);
    largest = std::max(largest, glm::length(n));
    faces.push_back({{triangles_[t], triangles_[t + 1], triangles_[t + 2]}, n, Vector3(0)});
  }
  std::vector<Face> kept;
  kept.reserve(faces.size());
  for (Face& f : faces) {
    float len = glm::length(f.weighted);
    if (len <= largest * 1e-6f || len < 1e-12f) continue;
    f.unit = f.weighted / len;
    kept.push_back(f);
  }

  // Vertices at one point form a group; each group lists the faces that touch it.
  std::vector<std::uint32_t> groupOf(positions_.size());
  std::size_t groups = 0;
  {
    std::unordered_map<PositionKey, std::uint32_t, PositionKeyHash> ids;
    for (std::size_t v = 0; v < positions_.size(); ++v) {
      auto [it, added] = ids.try_emplace(KeyOf(positions_[v]), static_cast<std::uint32_t>(groups));
      if (added) ++groups;
      groupOf[v] = it->second;
    }
  }
  std::vector<std::uint32_t> first(groups + 1, 0), facesAt(kept.size() * 3);
  for (const Face& f : kept)
    for (std::uint32_t v : f.v) ++first[groupOf[v] + 1];
  for (std::size_t g = 0; g < groups; ++g) first[g + 1] += first[g];
  {
    std::vector<std::uint32_t> fill(first.begin(), first.end() - 1);
    for (std::uint32_t f = 0; f < kept.size(); ++f)
      for (std::uint32_t v : kept[f].v) facesAt[fill[groupOf[v]]++] = f;
  }

  const float cosCrease = std::cos(creaseDegrees * Mathf::Deg2Rad);
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uvs;
  std::vector<std::uint32_t> triangles;
  triangles.reserve(kept.size() * 3);
  // Corners of one source vertex with (nearly) the same normal share one output vertex.
  std::vector<std::vector<std::uint32_t>> outputsOf(positions_.size());
  for (const Face& f : kept) {
    for (std::uint32_t v : f.v) {
      Vector3 n(0);
      const std::uint32_t g = groupOf[v];
      for (std::uint32_t e = first[g]; e < first[g + 1]; ++e)
        if (glm::dot(kept[facesAt[e]].unit, f.unit) >= cosCrease) n += kept[facesAt[e]].weighted;
      n = glm::normalize(n);
      std::uint32_t out = UINT32_MAX;
      for (std::uint32_t candidate : outputsOf[v])
        if (glm::dot(normals[candidate], n) > 0.99995f) out = candidate;
      if (out == UINT32_MAX) {
        out = static_cast<std::uint32_t>(positions.size());
        positions.push_back(positions_[v]);
        normals.push_back(n);
        uvs.push_back(uv_[v]);
        outputsOf[v].push_back(out);
      }
      triangles.push_back(out);
    }
  }

  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::move(name);
  mesh->SetVertices(std::move(positions));
  mesh->SetNormals(std::move(normals));
  mesh->SetUV(std::move(uvs));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateTangents();
  mesh->RecalculateBounds();
  return mesh;
}

// ---------------------------------------------------------------------------------------------
// Solids

MeshBuilder Lathe(std::span<const Vector2> profile, int segments) {
  MeshBuilder b;
  std::vector<std::vector<std::uint32_t>> rings;
  const float last = static_cast<float>(std::max<std::size_t>(profile.size(), 2) - 1);
  for (std::size_t j = 0; j < profile.size(); ++j) {
    std::vector<std::uint32_t> ring;
    for (int i = 0; i <= segments; ++i) {
      float a = TAU * static_cast<float>(i) / static_cast<float>(segments);
      ring.push_back(b.Vertex({profile[j].x * std::cos(a), profile[j].x * std::sin(a), profile[j].y},
                              {static_cast<float>(i) / static_cast<float>(segments), static_cast<float>(j) / last}));
    }
    rings.push_back(std::move(ring));
  }
  JoinRings(b, rings);
  return b;
}

MeshBuilder Ellipsoid(const Vector3& radii, int segments, int rings) {
  std::vector<Vector2> profile;
  for (int j = 0; j <= rings; ++j) {
    float phi = -0.5f * Mathf::PI + Mathf::PI * static_cast<float>(j) / static_cast<float>(rings);
    profile.push_back({std::cos(phi), std::sin(phi)});
  }
  profile.front().x = profile.back().x = 0;
  MeshBuilder unit = Lathe(profile, segments);
  MeshBuilder out;
  out.Append(unit, glm::scale(Matrix4x4(1), radii));
  return out;
}

MeshBuilder Sweep(std::span<const Vector3> path, std::span<const float> radii, int sides, float flatten,
                  const Vector3& across) {
  MeshBuilder b;
  const std::size_t n = path.size();
  SW_ASSERT(n >= 2 && radii.size() == n, "Sweep: {} points and {} radii", n, radii.size());
  if (n < 2 || radii.size() != n) return b;

  // Frames carried along the path without twisting.
  std::vector<Vector3> tangents(n), normals(n);
  for (std::size_t i = 0; i < n; ++i) {
    Vector3 d = path[std::min(i + 1, n - 1)] - path[i == 0 ? 0 : i - 1];
    tangents[i] = glm::normalize(d);
  }
  {
    Vector3 a = across - tangents[0] * glm::dot(across, tangents[0]);
    normals[0] = glm::length(a) > 1e-4f ? glm::normalize(a) : AnyPerpendicular(tangents[0]);
  }
  for (std::size_t i = 1; i < n; ++i) {
    Vector3 a = normals[i - 1] - tangents[i] * glm::dot(normals[i - 1], tangents[i]);
    normals[i] = glm::length(a) > 1e-6f ? glm::normalize(a) : AnyPerpendicular(tangents[i]);
  }

  struct Section {
    Vector3 centre, t, n;
    float radius;
  };
  std::vector<Section> sections;
  // Round ends: quarter circles of rings before the first and after the last point.
  constexpr int CAP_RINGS = 4;
  auto addCap = [&](std::size_t at, float sign, bool before) {
    if (radii[at] <= 0) return;
    for (int k = 0; k < CAP_RINGS; ++k) {
      int step = before ? k : CAP_RINGS - 1 - k;
      float phi = 0.5f * Mathf::PI * static_cast<float>(CAP_RINGS - step) / static_cast<float>(CAP_RINGS);
      float r = radii[at] * std::cos(phi);
      sections.push_back({path[at] + tangents[at] * (sign * radii[at] * std::sin(phi)), tangents[at], normals[at], r});
    }
  };
  addCap(0, -1.0f, true);
  for (std::size_t i = 0; i < n; ++i) sections.push_back({path[i], tangents[i], normals[i], radii[i]});
  addCap(n - 1, 1.0f, false);

  std::vector<std::vector<std::uint32_t>> rings;
  for (std::size_t j = 0; j < sections.size(); ++j) {
    const Section& s = sections[j];
    const Vector3 binormal = glm::cross(s.t, s.n);
    std::vector<std::uint32_t> ring;
    for (int i = 0; i <= sides; ++i) {
      float a = TAU * static_cast<float>(i) / static_cast<float>(sides);
      Vector3 p = s.centre + s.radius * (std::cos(a) * flatten * s.n + std::sin(a) * binormal);
      ring.push_back(b.Vertex(p, {static_cast<float>(i) / static_cast<float>(sides),
                                  static_cast<float>(j) / static_cast<float>(sections.size() - 1)}));
    }
    rings.push_back(std::move(ring));
  }
  JoinRings(b, rings);
  return b;
}

namespace {

/// Whether quad a-b-c-d is better cut along a-c than along b-d: the shorter cut makes the
/// fuller triangles, and keeps a mirrored outline's mesh mirrored.
bool SplitAlongAC(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d) {
  return glm::dot(c - a, c - a) <= glm::dot(d - b, d - b) * (1.0f + 1e-4f);
}

/// The outline as seen from centre, counter-clockwise whatever its winding: where evenly spaced
/// rays meet it, plus its sharp corners. Scaling the outline's own points would bunch rays where
/// points crowd around a tip, and those rays make sliver triangles that light as a seam.
std::vector<Vector2> RaysAround(std::span<const Vector2> outline, const Vector2& centre) {
  constexpr int RAYS = 96;
  constexpr float SHARP_TURN = 25.0f * Mathf::Deg2Rad;
  std::vector<Vector2> ccw(outline.begin(), outline.end());
  if (SignedArea(ccw) < 0) std::reverse(ccw.begin(), ccw.end());
  const std::size_t n = ccw.size();
  auto angleOf = [&](const Vector2& p) {
    float a = std::atan2(p.y - centre.y, p.x - centre.x);
    return a < 0 ? a + TAU : a;
  };
  struct Hit {
    float angle;
    Vector2 point;
    bool sharp;
  };
  std::vector<Hit> hits;
  for (std::size_t i = 0; i < n; ++i) {
    Vector2 in = ccw[i] - ccw[(i + n - 1) % n], out = ccw[(i + 1) % n] - ccw[i];
    float turn = std::acos(Mathf::Clamp(glm::dot(glm::normalize(in), glm::normalize(out)), -1.0f, 1.0f));
    if (turn > SHARP_TURN) hits.push_back({angleOf(ccw[i]), ccw[i], true});
  }
  for (int r = 0; r < RAYS; ++r) {
    const float a = TAU * static_cast<float>(r) / RAYS;
    const Vector2 dir(std::cos(a), std::sin(a));
    // The edge the ray leaves through (the outline is star-shaped about centre: there is one).
    float best = INFINITY;
    for (std::size_t i = 0; i < n; ++i) {
      const Vector2 p = ccw[i] - centre, e = ccw[(i + 1) % n] - ccw[i];
      const float denom = dir.x * e.y - dir.y * e.x;
      if (std::fabs(denom) < 1e-12f) continue;
      const float t = (p.x * e.y - p.y * e.x) / denom;      // along the ray
      const float u = (p.x * dir.y - p.y * dir.x) / denom;  // along the edge
      if (t > 0 && u >= -1e-5f && u <= 1 + 1e-5f) best = std::min(best, t);
    }
    if (std::isfinite(best)) hits.push_back({a, centre + dir * best, false});
  }
  std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.angle < y.angle; });
  // A ray that lands next to a corner gives way to it.
  constexpr float MERGE = 0.4f * Mathf::Deg2Rad * 360.0f / RAYS;
  std::vector<Vector2> out;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    const Hit& h = hits[i];
    const Hit& next = hits[(i + 1) % hits.size()];
    const Hit& prev = hits[(i + hits.size() - 1) % hits.size()];
    auto near = [&](const Hit& o) {
      float d = std::fabs(o.angle - h.angle);
      return std::min(d, TAU - d) < MERGE;
    };
    if (!h.sharp && ((next.sharp && near(next)) || (prev.sharp && near(prev)))) continue;
    out.push_back(h.point);
  }
  return out;
}

/// Rings of the outline scaled towards centre, joined into a closed solid: front rings run from
/// the rim to the top, back rings from the rim to the bottom, each point's height from
/// z(ring, point along the ring).
template <class FrontZ, class BackZ>
MeshBuilder RadialSolid(std::span<const Vector2> outline, const Vector2& centre, std::span<const float> frontScales,
                        FrontZ frontZ, std::span<const float> backScales, BackZ backZ) {
  MeshBuilder b;
  if (outline.size() < 3 || frontScales.empty() || backScales.empty()) return b;
  const std::vector<Vector2> ccw = RaysAround(outline, centre);
  const std::size_t n = ccw.size();
  auto ring = [&](float scale, std::size_t k, auto z, float v) {
    std::vector<std::uint32_t> r;
    for (std::size_t i = 0; i < n; ++i) {
      Vector2 q = centre + (ccw[i] - centre) * scale;
      r.push_back(b.Vertex({q.x, q.y, z(k, i)}, {static_cast<float>(i) / static_cast<float>(n), v}));
    }
    return r;
  };
  // The rim ring is shared by both sides.
  const std::vector<std::uint32_t> rim = ring(frontScales[0], 0, frontZ, 0.5f);
  auto side = [&](std::span<const float> scales, auto z, bool up) {
    std::vector<std::uint32_t> outer = rim;
    for (std::size_t k = 1; k < scales.size(); ++k) {
      float v = 0.5f + (up ? 0.5f : -0.5f) * static_cast<float>(k) / static_cast<float>(scales.size() - 1);
      std::vector<std::uint32_t> inner = ring(scales[k], k, z, v);
      for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n;
        const std::uint32_t q0 = outer[i], q1 = outer[j], q2 = inner[j], q3 = inner[i];
        const auto& p = b.Positions();
        const bool ac = SplitAlongAC(Vector2(p[q0]), Vector2(p[q1]), Vector2(p[q2]), Vector2(p[q3]));
        // Front faces wind counter-clockwise seen from +z, back faces seen from -z.
        if (up && ac) b.Quad(q0, q1, q2, q3);
        if (up && !ac) b.Quad(q1, q2, q3, q0);
        if (!up && ac) b.Quad(q0, q3, q2, q1);
        if (!up && !ac) b.Quad(q1, q0, q3, q2);
      }
      outer = std::move(inner);
    }
  };
  side(frontScales, frontZ, true);
  side(backScales, backZ, false);
  return b;
}

/// Ring scales from the rim (1) to the centre (0), closer together near the rim where the
/// surface turns fastest.
std::vector<float> RimDenseScales(int rings) {
  std::vector<float> s;
  for (int k = 0; k <= rings; ++k)
    s.push_back(k == rings ? 0.0f : std::cos(0.5f * Mathf::PI * static_cast<float>(k) / static_cast<float>(rings)));
  return s;
}

}  // namespace

MeshBuilder Pillow(std::span<const Vector2> outline, const Vector2& centre, std::span<const ProfilePoint> front,
                   std::span<const ProfilePoint> back) {
  std::vector<float> fs, bs;
  for (const ProfilePoint& p : front) fs.push_back(p.scale);
  for (const ProfilePoint& p : back) bs.push_back(p.scale);
  return RadialSolid(
      outline, centre, fs, [&](std::size_t k, std::size_t) { return front[k].z; }, bs,
      [&](std::size_t k, std::size_t) { return back[k].z; });
}

namespace {

/// Relaxation sweeps of the membrane, over-relaxed, at most: they stop once it has settled.
constexpr int MEMBRANE_SWEEPS = 800;
constexpr float OVER_RELAXATION = 1.85f;

/// The height profile of an inflated outline, one value per ring point (ring 0 the rim), from
/// 0 at the rim to 1 at the highest point: a membrane held at the rim and pushed up by an even
/// pressure, solved on the rings' own triangles with the usual cotangent weights (so the skew of
/// rays towards a tip does not bend it), its square root taken so the rim turns upright like a
/// stuffed seam. Smooth everywhere, with no ridge where two edges are equally near.
std::vector<std::vector<float>> MembraneHeights(std::span<const Vector2> ccw, const Vector2& centre,
                                                std::span<const float> scales) {
  const std::size_t n = ccw.size(), rings = scales.size();
  // Nodes: ring k point i at k * n + i; a last ring of scale 0 is one node (the centre).
  const bool pointTop = scales.back() == 0.0f;
  const std::size_t nodes = pointTop ? (rings - 1) * n + 1 : rings * n;
  auto node = [&](std::size_t k, std::size_t i) { return pointTop && k == rings - 1 ? (rings - 1) * n : k * n + i; };
  std::vector<Vector2> xy(nodes);
  for (std::size_t k = 0; k < rings; ++k)
    for (std::size_t i = 0; i < n; ++i) xy[node(k, i)] = centre + (ccw[i] - centre) * scales[k];

  std::vector<std::vector<std::pair<std::size_t, float>>> links(nodes);
  std::vector<float> area(nodes, 0.0f);
  auto addLink = [&](std::size_t a, std::size_t b, float w) {
    for (auto& [other, weight] : links[a])
      if (other == b) {
        weight += w;
        return;
      }
    links[a].push_back({b, w});
  };
  auto triangle = [&](std::size_t a, std::size_t b, std::size_t c) {
    if (a == b || b == c || a == c) return;
    const std::size_t v[3] = {a, b, c};
    const float doubled =
        std::fabs((xy[b].x - xy[a].x) * (xy[c].y - xy[a].y) - (xy[c].x - xy[a].x) * (xy[b].y - xy[a].y));
    if (doubled < 1e-14f) return;
    for (int corner = 0; corner < 3; ++corner) {
      const std::size_t o = v[corner], p = v[(corner + 1) % 3], q = v[(corner + 2) % 3];
      const Vector2 e1 = xy[p] - xy[o], e2 = xy[q] - xy[o];
      // Obtuse corners would give negative weights; the relaxation needs them non-negative.
      const float cot = std::max(0.0f, glm::dot(e1, e2) / doubled);
      addLink(p, q, 0.5f * cot);
      addLink(q, p, 0.5f * cot);
      area[o] += doubled / 6.0f;
    }
  };
  for (std::size_t k = 0; k + 1 < rings; ++k)
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n;
      const std::size_t a = node(k, i), b = node(k, j), c = node(k + 1, j), d = node(k + 1, i);
      if (SplitAlongAC(xy[a], xy[b], xy[c], xy[d])) {
        triangle(a, b, c);
        triangle(a, c, d);
      } else {
        triangle(a, b, d);
        triangle(b, c, d);
      }
    }

  // Flattened for the sweeps, which are most of the work.
  std::vector<std::uint32_t> first(nodes + 1, 0);
  std::vector<std::uint32_t> other;
  std::vector<float> weight, inverseSum(nodes, 0.0f);
  for (std::size_t v = 0; v < nodes; ++v) {
    float wsum = 0;
    for (const auto& [o, w] : links[v]) {
      other.push_back(static_cast<std::uint32_t>(o));
      weight.push_back(w);
      wsum += w;
    }
    first[v + 1] = static_cast<std::uint32_t>(other.size());
    inverseSum[v] = wsum > 0 ? 1.0f / wsum : 0.0f;
  }
  std::vector<float> u(nodes, 0.0f);
  for (int sweep = 0; sweep < MEMBRANE_SWEEPS; ++sweep) {
    float largestStep = 0, largest = 1e-20f;
    for (std::size_t v = n; v < nodes; ++v) {  // the rim (ring 0) stays at 0
      if (inverseSum[v] == 0) continue;
      float sum = area[v];
      for (std::uint32_t e = first[v]; e < first[v + 1]; ++e) sum += weight[e] * u[other[e]];
      const float step = OVER_RELAXATION * (sum * inverseSum[v] - u[v]);
      u[v] += step;
      largestStep = std::max(largestStep, std::fabs(step));
      largest = std::max(largest, u[v]);
    }
    if (largestStep < 1e-5f * largest) break;
  }
  float highest = 1e-20f;
  for (float v : u) highest = std::max(highest, v);
  std::vector<std::vector<float>> heights(rings, std::vector<float>(n));
  for (std::size_t k = 0; k < rings; ++k)
    for (std::size_t i = 0; i < n; ++i) heights[k][i] = std::sqrt(std::max(0.0f, u[node(k, i)] / highest));
  return heights;
}

}  // namespace

MeshBuilder Inflate(std::span<const Vector2> outline, const Vector2& centre, float height, float back, int rings) {
  const std::vector<float> scales = RimDenseScales(rings);
  const std::vector<Vector2> ccw = RaysAround(outline, centre);
  const auto heights = MembraneHeights(ccw, centre, scales);
  // RaysAround gives back the same points for an outline it has already walked.
  return RadialSolid(
      ccw, centre, scales, [&](std::size_t k, std::size_t i) { return height * heights[k][i]; }, scales,
      [&](std::size_t k, std::size_t i) { return -back * heights[k][i]; });
}

float TopAt(const MeshBuilder& shape, const Vector2& q) {
  const auto& p = shape.Positions();
  const auto& t = shape.Triangles();
  float top = 0;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vector3 &a = p[t[i]], &b = p[t[i + 1]], &c = p[t[i + 2]];
    const float det = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
    if (std::fabs(det) < 1e-14f) continue;
    const float wa = ((b.y - c.y) * (q.x - c.x) + (c.x - b.x) * (q.y - c.y)) / det;
    const float wb = ((c.y - a.y) * (q.x - c.x) + (a.x - c.x) * (q.y - c.y)) / det;
    const float wc = 1 - wa - wb;
    if (wa < -1e-5f || wb < -1e-5f || wc < -1e-5f) continue;
    top = std::max(top, wa * a.z + wb * b.z + wc * c.z);
  }
  return top;
}

float SignedArea(std::span<const Vector2> outline) {
  float twice = 0;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vector2& a = outline[i];
    const Vector2& b = outline[(i + 1) % outline.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return 0.5f * twice;
}

// ---------------------------------------------------------------------------------------------
// Outlines

std::vector<Vector2> CircleOutline(float radius, int points) {
  std::vector<Vector2> out;
  for (int i = 0; i < points; ++i) {
    float a = TAU * static_cast<float>(i) / static_cast<float>(points);
    out.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return out;
}

std::vector<Vector2> HeartOutline(float width, int points) {
  std::vector<Vector2> out;
  Vector2 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < points; ++i) {
    // The textbook curve runs clockwise from the notch; t runs backwards to turn it round.
    float t = -TAU * static_cast<float>(i) / static_cast<float>(points);
    float s = std::sin(t);
    Vector2 p(16 * s * s * s, 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
    out.push_back(p);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const Vector2 mid = (lo + hi) * 0.5f;
  const float scale = width / (hi.x - lo.x);
  for (Vector2& p : out) p = (p - mid) * scale;
  return out;
}

namespace {

/// Replaces every corner by an arc of the given radius tangent to both of its edges (bulging out
/// at convex corners, in at reflex ones); a radius of 0 keeps the corner.
std::vector<Vector2> RoundCorners(std::span<const Vector2> corners, std::span<const float> radius, int perCorner) {
  std::vector<Vector2> out;
  const std::size_t n = corners.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 p = corners[i], a = corners[(i + n - 1) % n], c = corners[(i + 1) % n];
    const float r = radius[i];
    Vector2 u = glm::normalize(a - p), v = glm::normalize(c - p);
    float half = 0.5f * std::acos(Mathf::Clamp(glm::dot(u, v), -1.0f, 1.0f));
    if (r <= 0 || half < 1e-3f || half > 0.5f * Mathf::PI - 1e-3f) {
      out.push_back(p);
      continue;
    }
    // Never cut more than most of the shorter edge.
    float d = std::min({r / std::tan(half), 0.45f * glm::length(a - p), 0.45f * glm::length(c - p)});
    float rr = d * std::tan(half);
    Vector2 bisector = glm::normalize(u + v);
    Vector2 centre = p + bisector * (rr / std::sin(half));
    Vector2 s = p + u * d - centre, e = p + v * d - centre;
    float a0 = std::atan2(s.y, s.x), a1 = std::atan2(e.y, e.x);
    float sweep = a1 - a0;
    while (sweep > Mathf::PI) sweep -= TAU;
    while (sweep < -Mathf::PI) sweep += TAU;
    for (int k = 0; k <= perCorner; ++k) {
      float ang = a0 + sweep * static_cast<float>(k) / static_cast<float>(perCorner);
      out.push_back(centre + rr * Vector2(std::cos(ang), std::sin(ang)));
    }
  }
  return out;
}

}  // namespace

std::vector<Vector2> StarOutline(int tips, float outerRadius, float innerRadius, float tipRounding, int pointsPerTip) {
  std::vector<Vector2> corners;
  std::vector<float> rounding;
  for (int i = 0; i < 2 * tips; ++i) {
    float a = 0.5f * Mathf::PI + Mathf::PI * static_cast<float>(i) / static_cast<float>(tips);
    float r = i % 2 == 0 ? outerRadius : innerRadius;
    corners.push_back({r * std::cos(a), r * std::sin(a)});
    rounding.push_back(i % 2 == 0 ? tipRounding : tipRounding * 0.5f);
  }
  return RoundCorners(corners, rounding, pointsPerTip);
}

std::vector<Vector2> RoundedPolygon(std::span<const Vector2> corners, float radius, int pointsPerCorner) {
  std::vector<float> r(corners.size(), radius);
  return RoundCorners(corners, r, pointsPerCorner);
}

std::vector<Vector2> RoundedPolygon(std::span<const Vector2> corners, std::span<const float> radii,
                                    int pointsPerCorner) {
  return RoundCorners(corners, radii, pointsPerCorner);
}

std::vector<Vector2> LeafOutline(float length, float width, int pointsPerSide) {
  std::vector<Vector2> out;
  // Up the right side, then down the left; a sine gives round flanks and pointed ends.
  for (int k = 0; k < pointsPerSide; ++k) {
    float s = static_cast<float>(k) / static_cast<float>(pointsPerSide);
    out.push_back({0.5f * width * std::pow(std::max(0.0f, std::sin(Mathf::PI * s)), 0.8f), length * (s - 0.5f)});
  }
  for (int k = 0; k < pointsPerSide; ++k) {
    float s = 1.0f - static_cast<float>(k) / static_cast<float>(pointsPerSide);
    out.push_back({-0.5f * width * std::pow(std::max(0.0f, std::sin(Mathf::PI * s)), 0.8f), length * (s - 0.5f)});
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Outline shells and checks

std::shared_ptr<Mesh> OutlineHull(const Mesh& mesh, float width) {
  const auto& v = mesh.Vertices();
  const auto& n = mesh.Normals();
  std::unordered_map<PositionKey, Vector3, PositionKeyHash> sum;
  for (std::size_t i = 0; i < v.size() && i < n.size(); ++i) sum[KeyOf(v[i])] += n[i];
  std::vector<Vector3> pushed(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    Vector3 s = sum[KeyOf(v[i])];
    pushed[i] = v[i] + (glm::length(s) > 1e-6f ? glm::normalize(s) : Vector3(0)) * width;
  }
  auto hull = std::make_shared<Mesh>();
  hull->name = mesh.name + " (outline)";
  hull->SetVertices(std::move(pushed));
  hull->SetNormals(mesh.Normals());
  hull->SetTriangles(mesh.Triangles());
  hull->RecalculateBounds();
  return hull;
}

float SignedVolume(const Mesh& mesh) {
  const auto& v = mesh.Vertices();
  const auto& t = mesh.Triangles();
  double sum = 0;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) sum += glm::dot(v[t[i]], glm::cross(v[t[i + 1]], v[t[i + 2]]));
  return static_cast<float>(sum / 6.0);
}

}  // namespace sw::DecorationMesh
