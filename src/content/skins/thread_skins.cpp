#include "content/skins/thread_skins.h"

#include "content/coil/coil_content.h"
#include "content/primitives.h"
#include "content/skins/skin_parts.h"
#include "content/skins/surface_maps.h"
#include "platform/render/material.h"
#include "platform/render/texture_2d.h"

#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <functional>
#include <iterator>

namespace sw {

namespace {

constexpr float TAU = 6.28318530718f;

// A ring's texture tile spans a sixth of its circumference (u) and its whole width (v); the
// line's tile is one thread width long (u) and the thread's width across (v).
constexpr int RING_TILE_U = 128, RING_TILE_V = 64, GLITTER_TILE_U = 256;
constexpr int LINE_TILE = 32;

float Frac(float x) { return x - std::floor(x); }

Color Mix(const Color& a, const Color& b, float t) { return Mathf::Lerp(a, b, t); }

Color Scale(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

/// Hue in [0, 1), saturation and value in [0, 1].
Color Hsv(float h, float s, float v) {
  h = Frac(h) * 6.0f;
  const int i = static_cast<int>(h);
  const float f = h - static_cast<float>(i), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

/// The turns of thread lying side by side across a ring: `turns` rounded ridges, leaning by
/// `lean` turns over a tile so the winding reads as a helix. Returns the ridge height in [0, 1].
float Fibres(float u, float v, int turns, int lean) {
  const float ridge = 0.5f + 0.5f * std::cos((v * static_cast<float>(turns) + u * static_cast<float>(lean)) * TAU);
  return std::pow(ridge, 0.6f);
}

/// Fine fuzz along the fibres, so thread never looks like plastic.
float Fuzz(float u, float v, int seed) { return Noise::Tileable(u, v * 4.0f, 24, seed) - 0.5f; }

/// How a skin is drawn: one tile of the ring (colour and relief) and one of the line.
struct ThreadLook {
  const char* id;
  std::function<SurfaceSample(float u, float v)> ring;
  std::function<Color(float u, float v)> line;
  /// The materials' own colour; patterns with several colours draw them in the texture and keep
  /// this white, so paint tints the whole pattern.
  Color tint = Color::White();
  float bumpiness = 2.5f;
  float specular = 0.08f;
  float glossiness = 0.3f;
  float metallic = 0.0f;
  /// Texels round a sixth of the ring: more for patterns with fine dots, which would otherwise
  /// stretch into dashes round the coil.
  int tileU = RING_TILE_U;
};

/// A line tile with the twist of a plied thread and a soft round shading across it.
Color TwistedLine(float u, float v, const Color& a, const Color& b, float plies) {
  const float phase = Frac((u + v) * plies);
  const Color c = phase < 0.5f ? a : b;
  const float round = 0.72f + 0.28f * std::sin(v * Mathf::PI);
  return Scale(c, round);
}

/// A metal thread's line: a bright streak where the light catches the round thread.
Color ShinyLine(float u, float v, const Color& c) {
  const float streak = std::exp(-std::pow((v - 0.32f) / 0.16f, 2.0f));
  const float twist = 0.9f + 0.1f * std::cos((u + v) * 2 * TAU);
  return Mix(Scale(c, 0.62f * twist), Color::White(), 0.65f * streak);
}

std::vector<ThreadLook> Looks() {
  const Color sky = Color::Hex(0x9AD3EC);
  const Color coral = Color::Hex(0xF26B6B), cream = Color::Hex(0xFFF3E0);
  const Color mint = Color::Hex(0x52C9A2), white = Color::Hex(0xFBFFFD);
  const Color indigo = Color::Hex(0x5566B8);
  const Color gold = Color::Hex(0xE9B949);
  const Color berry = Color::Hex(0x9A2F92);
  const Color silver = Color::Hex(0xDCE4EE);
  std::vector<ThreadLook> looks;

  looks.push_back({"thread_sky",
                   [](float u, float v) {
                     const float h = Fibres(u, v, 3, 1);
                     const float shade = 0.74f + 0.26f * h + 0.08f * Fuzz(u, v, 1);
                     return SurfaceSample{Color(shade, shade, shade), h};
                   },
                   [](float u, float v) { return Scale(Color::White(), 0.7f + 0.3f * Fibres(u, v, 1, 1)); }, sky});

  // Candy stripes: two colours running diagonally round the coil.
  looks.push_back({"thread_candy",
                   [coral, cream](float u, float v) {
                     const float h = Fibres(u, v, 3, 1);
                     const float band = Frac(u * 2.0f + v);
                     // Soft stripe edges, so the stripes do not stair-step on screen.
                     const float t = Mathf::Clamp01((std::fabs(band - 0.5f) - 0.22f) * 18.0f);
                     const Color c = Mix(coral, cream, t);
                     return SurfaceSample{Scale(c, 0.8f + 0.2f * h + 0.06f * Fuzz(u, v, 2)), h};
                   },
                   [coral, cream](float u, float v) { return TwistedLine(u, v, coral, cream, 0.5f); }});

  // A two-ply rope: each ply its own colour, deeply twisted.
  looks.push_back({"thread_twist",
                   [mint, white](float u, float v) {
                     const float phase = Frac(v * 3.0f + u * 2.0f);
                     const float ply = Frac(phase * 2.0f);
                     const float h = std::sin(ply * Mathf::PI);
                     const Color c = phase < 0.5f ? mint : white;
                     return SurfaceSample{Scale(c, 0.62f + 0.38f * h), h};
                   },
                   [mint, white](float u, float v) { return TwistedLine(u, v, mint, white, 1.0f); }, Color::White(),
                   4.0f});

  // Chunky heathered wool: fat fuzzy turns with light flecks.
  looks.push_back({"thread_wool",
                   [](float u, float v) {
                     const float fuzz = Noise::Tileable(u, v, 32, 7);
                     const float h = 0.75f * Fibres(u, v, 2, 1) + 0.25f * fuzz;
                     const float fleck = Noise::Hash(static_cast<int>(u * 40.0f), static_cast<int>(v * 20.0f), 9);
                     float shade = 0.66f + 0.3f * h;
                     if (fleck > 0.86f) shade = 1.25f;
                     return SurfaceSample{Color(shade, shade, shade), h};
                   },
                   [](float u, float v) {
                     const float f = Noise::Hash(static_cast<int>(u * 8.0f), static_cast<int>(v * 6.0f), 5);
                     return Scale(Color::White(), (0.72f + 0.28f * std::sin(v * Mathf::PI)) * (f > 0.8f ? 1.3f : 1.0f));
                   },
                   indigo, 3.5f, 0.0f});

  // Rainbow thread: the colour runs through the spectrum as it winds.
  looks.push_back(
      {"thread_rainbow",
       [](float u, float v) {
         const float h = Fibres(u, v, 3, 1);
         const Color c = Hsv(u + 0.08f * v, 0.55f, 1.0f);
         return SurfaceSample{Scale(c, 0.78f + 0.22f * h + 0.06f * Fuzz(u, v, 3)), h};
       },
       [](float u, float v) { return Scale(Hsv(u * 0.125f, 0.55f, 1.0f), 0.72f + 0.28f * std::sin(v * Mathf::PI)); }});

  // Gold metal thread: fine turns that catch the light.
  looks.push_back({"thread_gold",
                   [](float u, float v) {
                     const float h = Fibres(u, v, 4, 1);
                     const float shade = 0.82f + 0.18f * h;
                     return SurfaceSample{Color(shade, shade, shade), h};
                   },
                   [gold](float u, float v) { return ShinyLine(u, v, gold); }, gold, 2.0f, 1.3f, 0.72f, 1.0f});

  // Glitter: berry thread strewn with flakes, each a tiny tilted mirror that flashes when it
  // faces the light. Flakes are a few pixels wide on screen, so they survive the smaller copies.
  looks.push_back({"thread_glitter",
                   [berry](float u, float v) {
                     const float fibre = Fibres(u, v, 3, 1);
                     const SurfaceSample thread{Scale(berry, 0.42f + 0.3f * fibre), fibre * 0.5f};
                     // One flake at most per cell, at a random place in it, so they never line up.
                     constexpr float CELLS_U = 28.0f, CELLS_V = 5.0f;
                     const int cx = static_cast<int>(u * CELLS_U), cy = static_cast<int>(v * CELLS_V);
                     if (Noise::Hash(cx, cy, 11) < 0.5f) return thread;
                     const float px = 0.3f + 0.4f * Noise::Hash(cx, cy, 15), py = 0.3f + 0.4f * Noise::Hash(cx, cy, 16);
                     // Measured in texels, which are about square on a freshly wound ring.
                     const float fx = (Frac(u * CELLS_U) - px) * (GLITTER_TILE_U / CELLS_U);
                     const float fy = (Frac(v * CELLS_V) - py) * (RING_TILE_V / CELLS_V);
                     if (fx * fx + fy * fy > 3.0f * 3.0f) return thread;
                     const float ax = Noise::Hash(cx, cy, 12) - 0.5f, ay = Noise::Hash(cx, cy, 13) - 0.5f;
                     const float pick = Noise::Hash(cx, cy, 14);
                     const Color tint = pick < 0.3f    ? Color::Hex(0xFFD1F6)
                                        : pick < 0.65f ? Color::Hex(0xFFFFFF)
                                        : pick < 0.85f ? Color::Hex(0xC9F5FF)
                                                       : Color::Hex(0xFFF0B0);
                     return SurfaceSample{tint, 0.5f + (fx * ax + fy * ay) * 0.3f};
                   },
                   [berry](float u, float v) {
                     const int cx = static_cast<int>(u * 4.0f), cy = static_cast<int>(v * 3.0f);
                     const float s = Noise::Hash(cx, cy, 21);
                     const Color base = Scale(berry, 0.72f + 0.28f * std::sin(v * Mathf::PI));
                     return s > 0.78f ? Color::Hex(0xFFEEFB) : base;
                   },
                   Color::White(), 4.0f, 3.0f, 0.55f, 0.0f, GLITTER_TILE_U});

  // Silver: a cool metal two-ply.
  looks.push_back({"thread_silver",
                   [](float u, float v) {
                     const float phase = Frac(v * 4.0f + u * 2.0f);
                     const float h = std::sin(Frac(phase * 2.0f) * Mathf::PI);
                     const float shade = phase < 0.5f ? 0.95f : 0.78f;
                     return SurfaceSample{
                         Color(shade * (0.85f + 0.15f * h), shade * (0.85f + 0.15f * h), shade * (0.85f + 0.15f * h)),
                         h};
                   },
                   [silver](float u, float v) { return ShinyLine(u, v, silver); }, silver, 3.0f, 1.2f, 0.78f, 1.0f});
  return looks;
}

/// One tile of the line, its edges fading out like the template thread's.
Image LineImage(const std::function<Color(float, float)>& f) {
  Image img(LINE_TILE, LINE_TILE);
  for (int y = 0; y < LINE_TILE; ++y)
    for (int x = 0; x < LINE_TILE; ++x) {
      const float v = (static_cast<float>(y) + 0.5f) / LINE_TILE;
      Color c = f((static_cast<float>(x) + 0.5f) / LINE_TILE, v);
      c.a *= CoilContent::ThreadEdgeAlpha(v);
      img.SetPixel(x, y, c);
    }
  return img;
}

ThreadSkin MakeSkin(const ThreadLook& look) {
  const SurfaceMaps maps = PaintSurface(look.tileU, RING_TILE_V, look.ring, look.bumpiness);
  ThreadSkin skin;
  skin.id = look.id;
  ThreadMaterialInfo& m = skin.materials;
  m._materialId = look.id;
  m._coilActiveMaterial = SkinParts::Surface(maps, look.tint, look.specular, look.glossiness, look.metallic);
  m._coilActiveMaterial->name = std::string(look.id) + " (wound)";
  // The plain look shares the pictures; a separate material, so a wound ring is told apart.
  m._coilMaterial = std::make_shared<Material>(*m._coilActiveMaterial);
  m._coilMaterial->name = std::string(look.id) + " (coil)";
  auto line = std::make_shared<Material>("Line");
  line->name = std::string(look.id) + " (line)";
  line->SetBlendMode(BlendMode::AlphaBlend);
  line->SetColor("_Color", look.tint);
  line->SetTexture("_MainTex", DetailTexture(LineImage(look.line)));
  m._threadMaterial = line;
  return skin;
}

}  // namespace

namespace ThreadSkins {

const std::vector<ThreadSkin>& All() {
  static const std::vector<ThreadSkin> skins = [] {
    std::vector<ThreadSkin> out;
    for (const ThreadLook& look : Looks()) out.push_back(MakeSkin(look));
    return out;
  }();
  return skins;
}

Prefab Sample(const ThreadMaterialInfo& materials) {
  std::shared_ptr<Material> wound = materials._coilActiveMaterial;
  return Prefab{
      "ThreadSample", [wound](GameObject& root) {
        // The turns of the sample are as wide as a coil's rings, so the skin reads at its
        // true scale.
        const float ringWidth = CoilContent::Layout().spacing;
        static auto woundMesh = LatheMesh({{-0.42f, 0.0f},
                                           {-0.42f, 0.2f, true},
                                           {-0.4f, 0.3f},
                                           {-0.3f, 0.37f},
                                           {0.0f, 0.4f},
                                           {0.3f, 0.37f},
                                           {0.4f, 0.3f},
                                           {0.42f, 0.2f, true},
                                           {0.42f, 0.0f}},
                                          {48, 6.0f, 1.0f / ringWidth});
        static auto flangeMesh = LatheMesh({{-0.03f, 0.0f},
                                            {-0.03f, 0.44f, true},
                                            {-0.015f, 0.46f},
                                            {0.015f, 0.46f},
                                            {0.03f, 0.44f, true},
                                            {0.03f, 0.0f}},
                                           {48});
        // One thread thick and one unit long, stretched along each stretch of the loose end.
        static auto strand = LatheMesh({{0, 0}, {0, 0.022f, true}, {1, 0.022f, true}, {1, 0}}, {12, 1.0f, 8.0f});
        static auto wood = SkinParts::Lacquer(Color::Hex(0xE6C49A), 0.2f, 0.4f);
        SkinParts::AddPart(root.transform(), "Thread", woundMesh, wound);
        SkinParts::AddPart(root.transform(), "FlangeLeft", flangeMesh, wood, {-0.45f, 0, 0});
        SkinParts::AddPart(root.transform(), "FlangeRight", flangeMesh, wood, {0.45f, 0, 0});
        // The loose end, leaving the top of the winding and hanging down in front.
        const Vector3 path[] = {{0.1f, 0.4f, 0.05f}, {0.2f, 0.3f, 0.42f}, {0.27f, -0.15f, 0.5f}, {0.3f, -0.45f, 0.45f}};
        for (std::size_t i = 0; i + 1 < std::size(path); ++i) {
          GameObject* go = SkinParts::AddPart(root.transform(), "LooseEnd", strand, wound, path[i]);
          const Vector3 d = path[i + 1] - path[i];
          go->transform()->SetLocalRotation(glm::rotation(Vector3(1, 0, 0), glm::normalize(d)));
          go->transform()->SetLocalScale({glm::length(d), 1, 1});
        }
      }};
}

}  // namespace ThreadSkins
}  // namespace sw
