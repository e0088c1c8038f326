/*
 * Makes simple meshes, textures and materials in code. Each mesh builder fills lists of positions,
 * texture coordinates and indices, then has the Mesh derive normals and bounds from them, so those
 * calls come after the triangles are set. Round shapes repeat their first column of vertices at
 * the end, because the texture coordinate there must be both 0 and its full value. Generated
 * images pass through SmoothTexture or DetailTexture, which choose storage and filtering; the
 * particle and floor shadow materials are built on the former and cached for later calls.
 */
#include "content/primitives.h"

#include "platform/components/renderers.h"
#include "platform/core/object.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture_2d.h"

#include <cmath>
#include <map>

namespace sw {

namespace {
constexpr float TAU = 6.28318530718f;

// White in every texel, the transparent ones too: the picture is all in its alpha, so the GPU
// keeps only that, a quarter of the memory, and samples it as the same white with the same alpha.
// A transparent texel of any other colour still shows in a filtered edge, so it keeps all four.
void KeepOnlyAlphaIfWhite(Texture2D& t) {
  // The pixels are read here, before the callers mark the texture GPU-only; keep that order.
  const std::vector<std::uint8_t>& px = t.GetImage().rgba;
  // The AND of three bytes is 255 only when each of them is: 255, 254, 255 gives 254 and ends the
  // check with the storage unchanged. Alpha is never looked at.
  for (std::size_t i = 0; i < px.size(); i += 4)
    if ((px[i] & px[i + 1] & px[i + 2]) != 255) return;
  t.SetStorage(TextureStorage::WhiteAlpha);
}
}  // namespace

// Centred on the origin in the XY plane. The corners run anticlockwise seen from +Z, so that is
// the side it faces, and v grows with y.
std::shared_ptr<Mesh> QuadMesh(float width, float height) {
  const float w = width * 0.5f, h = height * 0.5f;
  auto m = std::make_shared<Mesh>();
  m->SetVertices(std::vector<Vector3>{{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}});
  m->SetUV(std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  m->SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
  m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

// The axis runs along z, centred on the origin. segments is a divisor and must be above 0; a
// closed shape needs at least 3.
std::shared_ptr<Mesh> CylinderMesh(float radius, float length, int segments, float uTiles, float vTiles) {
  std::vector<Vector3> v;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> t;
  const float z0 = -0.5f * length, z1 = 0.5f * length;
  for (int k = 0; k <= segments; ++k) {
    float a = TAU * static_cast<float>(k) / static_cast<float>(segments);
    float x = std::cos(a) * radius, y = std::sin(a) * radius;
    float u = uTiles * static_cast<float>(k) / static_cast<float>(segments);
    v.push_back({x, y, z0});
    uv.push_back({u, 0});
    v.push_back({x, y, z1});
    uv.push_back({u, vTiles});
  }
  for (int k = 0; k < segments; ++k) {
    // Each column holds two vertices, the even one at z0 and the odd one at z1, so the first quad
    // is a = 0, c = 1, b = 2, d = 3. The winding faces outward.
    std::uint32_t a = 2 * k, c = 2 * k + 1, b = 2 * (k + 1), d = 2 * (k + 1) + 1;
    t.insert(t.end(), {a, b, c, b, d, c});
  }
  // Caps.
  for (int side = 0; side < 2; ++side) {
    float z = side == 0 ? z0 : z1;
    // The caps get vertices of their own instead of reusing the wall's rims: shared ones would
    // average the normals and round off the edge, and the caps map a disc of the texture rather
    // than a strip.
    std::uint32_t centre = static_cast<std::uint32_t>(v.size());
    v.push_back({0, 0, z});
    uv.push_back({0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(v.size());
    for (int k = 0; k <= segments; ++k) {
      float a = TAU * static_cast<float>(k) / static_cast<float>(segments);
      v.push_back({std::cos(a) * radius, std::sin(a) * radius, z});
      uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int k = 0; k < segments; ++k) {
      std::uint32_t p = first + k, q = first + k + 1;
      // The two ends face opposite ways, so the winding is reversed for the one at z0.
      if (side == 1)
        t.insert(t.end(), {centre, p, q});
      else
        t.insert(t.end(), {centre, q, p});
    }
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(std::move(v));
  mesh->SetUV(std::move(uv));
  mesh->SetTriangles(std::move(t));
  mesh->RecalculateNormals();
  mesh->RecalculateTangents();
  mesh->RecalculateBounds();
  return mesh;
}

// The ring lies in the XY plane around the z axis. u runs along the ring and v around the tube,
// each from 0 to 1.
std::shared_ptr<Mesh> TorusMesh(float ringRadius, float tubeRadius, int segments, int sides) {
  std::vector<Vector3> v;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> t;
  for (int i = 0; i <= segments; ++i) {
    const float a = TAU * static_cast<float>(i) / static_cast<float>(segments);
    const Vector3 out(std::cos(a), std::sin(a), 0);
    for (int j = 0; j <= sides; ++j) {
      const float b = TAU * static_cast<float>(j) / static_cast<float>(sides);
      v.push_back(out * (ringRadius + tubeRadius * std::cos(b)) + Vector3(0, 0, tubeRadius * std::sin(b)));
      uv.push_back(
          {static_cast<float>(i) / static_cast<float>(segments), static_cast<float>(j) / static_cast<float>(sides)});
    }
  }
  const auto stride = static_cast<std::uint32_t>(sides + 1);
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < sides; ++j) {
      // Vertices are stored tube section by tube section, so a + 1 is the next one round the tube
      // and b the same one a section further on. With 4 sides the stride is 5, and i = 1, j = 2
      // gives a = 7, b = 12.
      const std::uint32_t a = static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(j), b = a + stride;
      t.insert(t.end(), {a, b, a + 1, b, b + 1, a + 1});
    }
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(std::move(v));
  mesh->SetUV(std::move(uv));
  mesh->SetTriangles(std::move(t));
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

// Rows climb from y = -radius to y = +radius. Each pole is a whole row of vertices in one place,
// so that every segment keeps its own u there.
std::shared_ptr<Mesh> SphereMesh(float radius, int segments, int rings) {
  std::vector<Vector3> v;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> t;
  for (int j = 0; j <= rings; ++j) {
    const float b = 0.5f * TAU * static_cast<float>(j) / static_cast<float>(rings);  // from the south pole
    for (int i = 0; i <= segments; ++i) {
      const float a = TAU * static_cast<float>(i) / static_cast<float>(segments);
      v.push_back(radius * Vector3(std::sin(b) * std::cos(a), -std::cos(b), std::sin(b) * std::sin(a)));
      uv.push_back(
          {static_cast<float>(i) / static_cast<float>(segments), static_cast<float>(j) / static_cast<float>(rings)});
    }
  }
  const auto stride = static_cast<std::uint32_t>(segments + 1);
  for (int j = 0; j < rings; ++j)
    for (int i = 0; i < segments; ++i) {
      const std::uint32_t a = static_cast<std::uint32_t>(j) * stride + static_cast<std::uint32_t>(i), c = a + stride;
      // In the rows at the poles one triangle of each quad collapses to almost nothing; the other
      // still closes the cap.
      t.insert(t.end(), {a, c, a + 1, a + 1, c, c + 1});
    }
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(std::move(v));
  mesh->SetUV(std::move(uv));
  mesh->SetTriangles(std::move(t));
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

std::shared_ptr<Texture2D> SmoothTexture(Image image, WrapMode wrap) {
  auto t = std::make_shared<Texture2D>(std::move(image));
  KeepOnlyAlphaIfWhite(*t);
  t->SetFilterMode(FilterMode::Bilinear);
  t->SetWrapMode(wrap);
  t->SetGpuOnly(true);
  return t;
}

// Callers get the same material, so a change made through one shows in all.
std::shared_ptr<Material> SoftDotParticleMaterial() {
  static std::shared_ptr<Material> m = [] {
    Image dot(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Texel centres are mapped to -1 to 1, which keeps the dot symmetrical: x = 15 gives
        // -0.03125 and x = 16 gives 0.03125.
        const float dx = (x + 0.5f) / 16.0f - 1.0f, dy = (y + 0.5f) / 16.0f - 1.0f;
        // Held at 1, because (1 - d) is squared below and the corners beyond the circle would
        // otherwise grow visible again.
        const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
        // Solid out to a distance of about 0.21, where 1.6 times the square reaches 1, then 0.4 at
        // half way and 0 at the rim. The colour is white throughout, so SmoothTexture stores the
        // alpha alone.
        dot.SetPixel(x, y, Color(1, 1, 1, std::min(1.0f, 1.6f * (1 - d) * (1 - d))));
      }
    auto mat = std::make_shared<Material>("Particle");
    mat->SetBlendMode(BlendMode::AlphaBlend);
    mat->SetTexture("_MainTex", SmoothTexture(std::move(dot)));
    mat->SetColor("_Color", Color::White());
    return mat;
  }();
  return m;
}

// Differs from SmoothTexture in blending between mip levels as well and in always repeating, which
// suits a pattern tiled over a surface.
std::shared_ptr<Texture2D> DetailTexture(Image image) {
  auto t = std::make_shared<Texture2D>(std::move(image));
  KeepOnlyAlphaIfWhite(*t);
  t->SetFilterMode(FilterMode::Trilinear);
  t->SetWrapMode(WrapMode::Repeat);
  t->SetGpuOnly(true);
  return t;
}

// Turns the profile, points of x and radius r, around the x axis. rings and breakAfter grow in
// step, one entry for each ring of vertices.
std::shared_ptr<Mesh> LatheMesh(const std::vector<LathePoint>& profile, const LatheOptions& o) {
  constexpr float TAU = 6.28318530718f;
  // A hard point becomes two rings of vertices, one for the surface on each side.
  struct Ring {
    float x, r, v;
  };
  std::vector<Ring> rings;
  std::vector<bool> breakAfter;  // no triangles between a hard point's two copies
  float length = 0;
  for (std::size_t i = 0; i < profile.size(); ++i) {
    // v follows the distance travelled along the profile, not x, so a steep flank is not
    // stretched. Both copies of a hard point get the same v.
    if (i > 0) length += std::hypot(profile[i].x - profile[i - 1].x, profile[i].r - profile[i - 1].r);
    // The first and last points have a surface on one side only and are never split. With three
    // points and a hard middle one there are four rings, and breakAfter is false, true, false,
    // false.
    const bool split = profile[i].hard && i > 0 && i + 1 < profile.size();
    rings.push_back({profile[i].x, profile[i].r, length * o.vPerUnit});
    breakAfter.push_back(split);
    if (split) {
      rings.push_back({profile[i].x, profile[i].r, length * o.vPerUnit});
      breakAfter.push_back(false);
    }
  }
  const int n = o.segments;
  std::vector<Vector3> v;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> t;
  for (const Ring& ring : rings)
    for (int k = 0; k <= n; ++k) {
      // The modulo gives the last column exactly the angle of the first, so the two coincide to
      // the bit and radiusScale is asked for 0 both times. u below uses the plain k and still
      // reaches uTiles.
      const float a = TAU * static_cast<float>(k % n) / static_cast<float>(n);
      const float r = ring.r * (o.radiusScale ? o.radiusScale(a) : 1.0f);
      v.push_back({ring.x, r * std::cos(a), r * std::sin(a)});
      uv.push_back({o.uTiles * static_cast<float>(k) / static_cast<float>(n), ring.v});
    }
  const auto stride = static_cast<std::uint32_t>(n + 1);
  for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
    if (breakAfter[i]) continue;
    for (int k = 0; k < n; ++k) {
      const auto a = static_cast<std::uint32_t>(i) * stride + static_cast<std::uint32_t>(k);
      const std::uint32_t b = a + 1, c = a + stride, d = a + stride + 1;
      // Profile along +x with the angle running from +y to +z: this order faces outward.
      t.insert(t.end(), {a, b, c, b, d, c});
    }
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(std::move(v));
  mesh->SetUV(std::move(uv));
  mesh->SetTriangles(std::move(t));
  mesh->RecalculateNormals();
  // The first and last column share their place; give them one normal so no seam shows.
  std::vector<Vector3> normals = mesh->Normals();
  for (std::size_t i = 0; i < rings.size(); ++i) {
    if (std::fabs(rings[i].r) < 1e-6f) {
      // A point on the axis touches only slivers of triangles: its normal is the axis itself,
      // pointing out of the end the profile starts or finishes at.
      const bool starts = i == 0 || breakAfter[i - 1];
      for (int k = 0; k <= n; ++k) normals[i * stride + static_cast<std::size_t>(k)] = {starts ? -1.0f : 1.0f, 0, 0};
      continue;
    }
    Vector3& first = normals[i * stride];
    Vector3& last = normals[i * stride + static_cast<std::size_t>(n)];
    const Vector3 sum = first + last;
    const float len = glm::length(sum);
    // Normals that cancel out have no direction to share, so they are left as they are rather than
    // divided by nearly zero.
    if (len > 1e-6f) first = last = sum / len;
  }
  mesh->SetNormals(std::move(normals));
  mesh->RecalculateTangents();
  mesh->RecalculateBounds();
  return mesh;
}

GameObject* BuildFloorShadow(const char* name, Transform* parent, float width, float depth, float strength) {
  GameObject* shadow = GameObject::Create(name, parent);
  // Lays the upright quad flat, so its height becomes the depth along the parent's z.
  shadow->transform()->SetLocalEulerAngles({-90, 0, 0});
  static std::map<float, std::shared_ptr<Material>> materials;
  // One material for each exact strength, kept in the static map until the program ends. Use a few
  // fixed strengths: a value that varies from call to call would add a texture each time. The
  // reference lets the assignment below fill the map's own entry.
  std::shared_ptr<Material>& material = materials[strength];
  if (!material) {
    Image img(128, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 128; ++x) {
        const float dx = (static_cast<float>(x) + 0.5f) / 64.0f - 1.0f,
                    dy = (static_cast<float>(y) + 0.5f) / 32.0f - 1.0f;
        const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
        // Fades from strength at the centre through 0.5625 of it half way out to 0 at the rim. The
        // tint is not white, so the texture keeps all four channels.
        img.SetPixel(x, y, Color(0.23f, 0.16f, 0.33f, strength * (1 - d * d) * (1 - d * d)));
      }
    material = std::make_shared<Material>("Unlit");
    material->SetBlendMode(BlendMode::AlphaBlend);
    material->SetTexture("_MainTex", SmoothTexture(std::move(img)));
  }
  // Unlike the material, the mesh is made anew for each shadow, as it carries the size.
  shadow->AddComponent<MeshFilter>()->sharedMesh = QuadMesh(width, depth);
  shadow->AddComponent<MeshRenderer>()->sharedMaterial = material;
  shadow->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
  return shadow;
}

}  // namespace sw
