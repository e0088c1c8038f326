#include "content/decorations/decoration_mesh.h"

#include "platform/render/mesh.h"

#include <array>
#include <cmath>
#include <map>
#include <tuple>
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

  std::unordered_map<PositionKey, std::vector<std::uint32_t>, PositionKeyHash> facesAt;
  for (std::uint32_t f = 0; f < kept.size(); ++f)
    for (std::uint32_t v : kept[f].v) facesAt[KeyOf(positions_[v])].push_back(f);

  const float cosCrease = std::cos(creaseDegrees * Mathf::Deg2Rad);
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uvs;
  std::vector<std::uint32_t> triangles;
  // Corners with the same source vertex and (nearly) the same normal share one output vertex.
  std::map<std::tuple<std::uint32_t, int, int, int>, std::uint32_t> shared;
  for (const Face& f : kept) {
    for (std::uint32_t v : f.v) {
      Vector3 n(0);
      for (std::uint32_t other : facesAt[KeyOf(positions_[v])])
        if (glm::dot(kept[other].unit, f.unit) >= cosCrease) n += kept[other].weighted;
      n = glm::normalize(n);
      auto key = std::make_tuple(v, static_cast<int>(std::lround(n.x * 1000)),
                                 static_cast<int>(std::lround(n.y * 1000)), static_cast<int>(std::lround(n.z * 1000)));
      auto [it, added] = shared.try_emplace(key, static_cast<std::uint32_t>(positions.size()));
      if (added) {
        positions.push_back(positions_[v]);
        normals.push_back(n);
        uvs.push_back(uv_[v]);
      }
      triangles.push_back(it->second);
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

MeshBuilder Pillow(std::span<const Vector2> outline, const Vector2& centre, std::span<const ProfilePoint> front,
                   std::span<const ProfilePoint> back) {
  MeshBuilder b;
  const std::size_t n = outline.size();
  if (n < 3 || front.empty() || back.empty()) return b;
  auto ring = [&](const ProfilePoint& p, float v) {
    std::vector<std::uint32_t> r;
    for (std::size_t i = 0; i < n; ++i) {
      Vector2 q = centre + (outline[i] - centre) * p.scale;
      r.push_back(b.Vertex({q.x, q.y, p.z}, {static_cast<float>(i) / static_cast<float>(n), v}));
    }
    return r;
  };
  // The rim ring is shared by both sides.
  const std::vector<std::uint32_t> rim = ring(front[0], 0.5f);
  auto side = [&](std::span<const ProfilePoint> profile, bool up) {
    std::vector<std::uint32_t> outer = rim;
    for (std::size_t k = 1; k < profile.size(); ++k) {
      float v = 0.5f + (up ? 0.5f : -0.5f) * static_cast<float>(k) / static_cast<float>(profile.size() - 1);
      std::vector<std::uint32_t> inner = ring(profile[k], v);
      for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n;
        if (up)
          b.Quad(outer[i], outer[j], inner[j], inner[i]);
        else
          b.Quad(outer[i], inner[i], inner[j], outer[j]);
      }
      outer = std::move(inner);
    }
  };
  side(front, true);
  side(back, false);
  return b;
}

std::vector<ProfilePoint> DomeProfile(float height, int rings, float exponent) {
  std::vector<ProfilePoint> p;
  for (int k = 0; k <= rings; ++k) {
    float phi = 0.5f * Mathf::PI * static_cast<float>(k) / static_cast<float>(rings);
    float c = std::max(0.0f, std::cos(phi));
    p.push_back({k == rings ? 0.0f : std::pow(c, exponent), height * std::sin(phi)});
  }
  return p;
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

std::vector<Vector2> LeafOutline(float length, float width, int pointsPerSide) {
  std::vector<Vector2> out;
  // Up the right side, then down the left; a sine gives round flanks and pointed ends.
  for (int k = 0; k < pointsPerSide; ++k) {
    float s = static_cast<float>(k) / static_cast<float>(pointsPerSide);
    out.push_back({0.5f * width * std::pow(std::sin(Mathf::PI * s), 0.8f), length * (s - 0.5f)});
  }
  for (int k = 0; k < pointsPerSide; ++k) {
    float s = 1.0f - static_cast<float>(k) / static_cast<float>(pointsPerSide);
    out.push_back({-0.5f * width * std::pow(std::sin(Mathf::PI * s), 0.8f), length * (s - 0.5f)});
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
