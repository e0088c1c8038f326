/*
 * Builds the spool bodies that a coil is wound on. Each prefab describes its look in a BodyDesign
 * made once, the first time that body is built, and passes it to one common routine that places
 * the core, two opposite flanges and the marker transforms. Lengths and the core's radius come
 * from the coil layout, so the bodies follow the coil's size, while the flange outlines are fixed
 * numbers. Meshes and materials belong to the static designs and are shared by the instances of a
 * body.
 */
#include "content/skins/spool_bodies.h"

#include "coil/spool_object.h"
#include "content/coil/coil_content.h"
#include "content/primitives.h"
#include "content/skins/skin_parts.h"
#include "content/skins/surface_maps.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

#include <cmath>
#include <functional>

namespace sw {

namespace {

using SkinParts::AddPart;

constexpr float TAU = 6.28318530718f;

// Rounds down and not towards zero, so negative input wraps as well: -0.25 gives 0.75.
float Frac(float x) { return x - std::floor(x); }

/// What differs between bodies. Flange profiles start at the flange's inner face (x = 0, facing
/// the coil) and run outward; the left flange is the right one turned round.
struct BodyDesign {
  // Required, unlike the hub, and used for both sides.
  std::shared_ptr<Mesh> flange;
  std::shared_ptr<Material> flangeMaterial;
  // Distance from the inner face to where the hub is seated. It must agree with the x at which the
  // flange outline has its outer face, so each design sets both from the same constant T.
  float flangeThickness = 0.08f;
  std::shared_ptr<Material> coreMaterial;
  /// Optional: a cap on the flange's outer face.
  std::shared_ptr<Mesh> hub;
  // Read only when a hub mesh is set.
  std::shared_ptr<Material> hubMaterial;
  /// Anything else on a flange's outer face (bolts, a jewel), built once per side under `flange`.
  std::function<void(Transform* flange)> decorate;
};

// One core mesh serves all the bodies, and the layout is read once, when the first is built. Each
// end reaches 0.02 past the flange's inner face, which closes the seam. That is less than the
// thinnest flange, 0.05, so the core does not come out on the other side.
std::shared_ptr<Mesh> CoreMesh() {
  static auto mesh = [] {
    const float h = 0.5f * CoilContent::Layout().span() + 0.02f, c = SpoolBodies::CoreRadius();
    return LatheMesh({{-h, 0}, {-h, c, true}, {h, c, true}, {h, 0}}, {64, 1.0f, 2.0f});
  }();
  return mesh;
}

// Expects a bare root. The design is only read here, so one object can serve any number of
// instances.
void BuildBody(GameObject& root, const BodyDesign& d) {
  const float halfSpan = 0.5f * CoilContent::Layout().span();
  auto* spool = root.AddComponent<SpoolObject>();
  AddPart(root.transform(), "Core", CoreMesh(), d.coreMaterial);
  for (int side = 0; side < 2; ++side) {
    const bool right = side == 1;
    // Half a turn about Y points the left flange's own +X away from the coil. One outline
    // therefore fits both sides, and the hub and decorations hung under the flange are turned with
    // it: a hub at local x = 0.09 lands at -halfSpan - 0.09 on the left.
    GameObject* flange = AddPart(root.transform(), right ? "FlangeRight" : "FlangeLeft", d.flange, d.flangeMaterial,
                                 {right ? halfSpan : -halfSpan, 0, 0}, {0, right ? 0.0f : 180.0f, 0});
    if (d.hub) AddPart(flange->transform(), "Hub", d.hub, d.hubMaterial, {d.flangeThickness, 0, 0});
    if (d.decorate) d.decorate(flange->transform());
  }
  auto marker = [&](const char* name, const Vector3& p) {
    GameObject* go = GameObject::Create(name, root.transform());
    go->transform()->SetLocalPosition(p);
    return go->transform()->SelfRef(go->transform());
  };
  // The end markers frame the target pictures: just outside the rims, so the whole body shows
  // with a little air.
  constexpr float FRAME_MARGIN = 0.17f;
  // The distance follows the coil's span and not the flange's thickness. Beside the thickest rim,
  // 0.12 on the oak body, the marker stands 0.05 further out.
  spool->_minTransform = marker("Min", {-halfSpan - FRAME_MARGIN, 0, 0});
  spool->_maxTransform = marker("Max", {halfSpan + FRAME_MARGIN, 0, 0});
  // Clear of the rims: the largest radius among these bodies is 0.62 scaled by at most 1.05, about
  // 0.651, which is less than 0.7.
  spool->_rackTransform = marker("Rack", {0, -0.7f, 0});
}

// ---- Surfaces -----------------------------------------------------------------------------------

/// Turned wood: growth rings run round the axis, so on a flange's face they show as circles.
SurfaceMaps OakGrain() {
  return PaintSurface(
      64, 256,
      [](float u, float v) {
        // Bends the rings so that they are not perfect circles. The sine makes three whole waves
        // over u, so it meets itself where u goes from 1 back to 0.
        const float wobble = 0.35f * Noise::Tileable(u, v, 6, 31) + 0.08f * std::sin(u * TAU * 3);
        // Fourteen rings over the height of the map. Without wobble, v = 0.05 gives 0.7, seven
        // tenths of the way through the first ring.
        const float ring = Frac(v * 14.0f + wobble);
        // The distance from the ring's middle, scaled to run from 0 there to 1 at its edges. The
        // sixth power keeps the dark line narrow: ring 0.1 gives 0.8 and then about 0.26, while
        // ring 0.25 gives 0.5 and then about 0.016.
        const float late = std::pow(std::fabs(ring - 0.5f) * 2.0f, 6.0f);
        const float pores = Noise::Tileable(u, v, 48, 32) * 0.08f;
        const Color light = Color::Hex(0xE3B47A), dark = Color::Hex(0xB07A45);
        Color c = Mathf::Lerp(light, dark, late * 0.85f + pores);
        // The second value falls from 0.5 to 0.2 where the line is darkest, so the relief follows
        // the colour.
        return SurfaceSample{c, 0.5f - 0.3f * late};
      },
      1.5f);
}

/// Lathe-turned steel: fine concentric tool marks.
SurfaceMaps BrushedSteel() {
  return PaintSurface(
      32, 256,
      [](float u, float v) {
        // u is shrunk to a twentieth, so the first noise hardly changes along it and draws long
        // streaks, and the second breaks them up a little. The weights add up to 1.
        const float streak = Noise::Tileable(u * 0.05f, v, 128, 41) * 0.7f + Noise::Tileable(u, v, 32, 42) * 0.3f;
        const float shade = 0.86f + 0.14f * streak;
        return SurfaceSample{Color(shade, shade, shade), streak};
      },
      1.2f);
}

// ---- Bodies -------------------------------------------------------------------------------------

Prefab Classic() {
  return Prefab{"SpoolClassic", [](GameObject& root) {
                  constexpr float T = 0.09f;
                  // The lambda is called on the spot and runs once, when the first classic spool
                  // is built. Later instances reuse its result.
                  static BodyDesign d = [] {
                    BodyDesign b;
                    // The rim is rounded alike on both edges, as the points near T mirror those
                    // near 0: radius 0.605 comes at 0.008 and again at 0.082.
                    b.flange = LatheMesh({{0, 0},
                                          {0, 0.585f, true},
                                          {0.008f, 0.605f},
                                          {0.025f, 0.618f},
                                          {0.045f, 0.62f},
                                          {T - 0.025f, 0.618f},
                                          {T - 0.008f, 0.605f},
                                          {T, 0.585f, true},
                                          {T, 0}},
                                         {72});
                    b.flangeMaterial = SkinParts::Lacquer(Color::Hex(0xF58F8A), 0.35f, 0.55f);
                    b.flangeThickness = T;
                    b.coreMaterial = CoilContent::BareCoreMaterial();
                    // Drawn from its own x = 0 and moved out to the flange's face by BuildBody.
                    // The outline climbs to 0.055 and then turns back to 0.02, which leaves a
                    // round recess 0.035 deep in the middle.
                    b.hub = LatheMesh({{0, 0},
                                       {0, 0.17f, true},
                                       {0.03f, 0.165f},
                                       {0.05f, 0.14f},
                                       {0.055f, 0.07f, true},
                                       {0.02f, 0.065f, true},
                                       {0.02f, 0}},
                                      {48});
                    b.hubMaterial = SkinParts::Lacquer(Color::Hex(0xF1D7B5), 0.25f, 0.5f);
                    return b;
                  }();
                  BuildBody(root, d);
                }};
}

Prefab Oak() {
  return Prefab{"SpoolOak", [](GameObject& root) {
                  constexpr float T = 0.12f;
                  static BodyDesign d = [] {
                    BodyDesign b;
                    // Painted once and used for both flange and core, which differ by tint and
                    // shine.
                    const SurfaceMaps grain = OakGrain();
                    // The face has a shallow groove, 0.014 deep at radius 0.415, and a raised boss
                    // reaching T + 0.04 = 0.16. The boss is part of this outline, so the design
                    // sets no separate hub.
                    b.flange = LatheMesh({{0, 0},
                                          {0, 0.57f, true},
                                          {0.03f, 0.6f, true},
                                          {T - 0.03f, 0.6f, true},
                                          {T, 0.57f, true},
                                          {T, 0.43f},
                                          {T - 0.014f, 0.415f},
                                          {T, 0.4f},
                                          {T, 0.22f, true},
                                          {T + 0.03f, 0.19f},
                                          {T + 0.04f, 0.12f},
                                          {T + 0.025f, 0.065f, true},
                                          {T - 0.01f, 0.065f, true},
                                          {T - 0.01f, 0}},
                                         {72, 1.0f, 1.6f});
                    b.flangeMaterial = SkinParts::Surface(grain, Color::White(), 0.12f, 0.35f);
                    b.flangeThickness = T;
                    b.coreMaterial = SkinParts::Surface(grain, Color::Hex(0xF2E2CC), 0.08f, 0.3f);
                    return b;
                  }();
                  BuildBody(root, d);
                }};
}

Prefab Toy() {
  return Prefab{"SpoolToy", [](GameObject& root) {
                  constexpr float T = 0.1f;
                  static BodyDesign d = [] {
                    BodyDesign b;
                    // The cosine makes eight whole waves in one turn, so the rim closes without a
                    // step. The factor runs from 0.935 to 1.065, which takes the 0.6 rim from
                    // 0.561 to 0.639.
                    LatheOptions scalloped{96};
                    // Eight soft petals round the rim.
                    scalloped.radiusScale = [](float a) { return 1.0f + 0.065f * std::cos(8.0f * a); };
                    b.flange = LatheMesh({{0, 0},
                                          {0, 0.55f, true},
                                          {0.01f, 0.585f},
                                          {0.035f, 0.6f},
                                          {T - 0.035f, 0.6f},
                                          {T - 0.01f, 0.585f},
                                          {T, 0.55f, true},
                                          {T, 0}},
                                         scalloped);
                    b.flangeMaterial = SkinParts::Lacquer(Color::Hex(0x2FB8AC), 0.6f, 0.7f);
                    b.flangeThickness = T;
                    b.coreMaterial = SkinParts::Lacquer(Color::Hex(0xFFF6EA), 0.3f, 0.6f);
                    // A closed dome 0.08 high. Seated on the face at 0.1, its top reaches 0.18
                    // from the flange's inner side.
                    b.hub = LatheMesh(
                        {{0, 0}, {0, 0.21f, true}, {0.03f, 0.2f}, {0.06f, 0.15f}, {0.075f, 0.08f}, {0.08f, 0}}, {48});
                    b.hubMaterial = SkinParts::Lacquer(Color::Hex(0xFFC94D), 0.6f, 0.7f);
                    return b;
                  }();
                  BuildBody(root, d);
                }};
}

Prefab Steel() {
  return Prefab{"SpoolSteel", [](GameObject& root) {
                  constexpr float T = 0.05f;
                  static BodyDesign d = [] {
                    BodyDesign b;
                    const SurfaceMaps steel = BrushedSteel();
                    // The rim stands out to T + 0.03 = 0.08 round a sunken ring at x = T, between
                    // radii 0.26 and 0.52. The bolts sit on the floor of that ring, so these radii
                    // and the bolt circle have to change together.
                    b.flange = LatheMesh({{0, 0},
                                          {0, 0.59f, true},
                                          {0.01f, 0.6f},
                                          {T + 0.02f, 0.6f},
                                          {T + 0.03f, 0.59f, true},
                                          {T + 0.03f, 0.53f, true},
                                          {T, 0.52f, true},
                                          {T, 0.26f, true},
                                          {T + 0.02f, 0.25f, true},
                                          {T + 0.02f, 0.18f, true},
                                          {T, 0.17f, true},
                                          {T, 0}},
                                         {72, 1.0f, 1.0f});
                    b.flangeMaterial = SkinParts::Surface(steel, Color::Hex(0xD5DCE4), 1.2f, 0.75f, 1.0f);
                    b.flangeThickness = T;
                    b.coreMaterial = SkinParts::Metal(Color::Hex(0x8E99A6), 0.6f);
                    // Static, so that the decorate function can use the bolt without capturing it
                    // and can still reach it after this initialiser has returned.
                    static auto bolt =
                        LatheMesh({{0, 0}, {0, 0.035f, true}, {0.018f, 0.035f}, {0.026f, 0.025f}, {0.026f, 0}}, {6});
                    static auto boltMaterial = SkinParts::Metal(Color::Hex(0xB8C2CC), 0.65f);
                    b.decorate = [](Transform* flange) {
                      for (int i = 0; i < 6; ++i) {
                        // Six equal steps of 60 degrees, started about 15 degrees round. Bolt 1 is
                        // at about 1.307 radians, which puts it near y = 0.099 and z = 0.367. The
                        // bolts are 0.026 high and end at 0.076, just below the rim's 0.08.
                        const float a = TAU * static_cast<float>(i) / 6.0f + 0.26f;
                        AddPart(flange, "Bolt", bolt, boltMaterial, {T, 0.38f * std::cos(a), 0.38f * std::sin(a)});
                      }
                    };
                    return b;
                  }();
                  BuildBody(root, d);
                }};
}

Prefab Royal() {
  return Prefab{"SpoolRoyal", [](GameObject& root) {
                  constexpr float T = 0.08f;
                  static BodyDesign d = [] {
                    BodyDesign b;
                    LatheOptions crown{120};
                    // Multiplying by the absolute value squares the wave but keeps its sign, which
                    // narrows the peaks into points: a cosine of 0.5 gives 1.0125 where the plain
                    // wave would give 1.025. The extremes stay at 0.95 and 1.05, so the 0.62 rim
                    // varies from 0.589 to 0.651.
                    crown.radiusScale = [](float a) {
                      const float c = std::cos(12.0f * a);
                      return 1.0f + 0.05f * c * std::fabs(c);
                    };
                    b.flange = LatheMesh({{0, 0},
                                          {0, 0.58f, true},
                                          {0.02f, 0.61f},
                                          {0.04f, 0.62f},
                                          {0.06f, 0.61f},
                                          {T, 0.58f, true},
                                          {T, 0.33f, true},
                                          {T + 0.02f, 0.31f},
                                          {T + 0.02f, 0.27f},
                                          {T, 0.25f, true},
                                          {T, 0}},
                                         crown);
                    b.flangeMaterial = SkinParts::Metal(Color::Hex(0xF0C256), 0.78f);
                    b.flangeThickness = T;
                    b.coreMaterial = SkinParts::Lacquer(Color::Hex(0x9E1B32), 0.5f, 0.65f);
                    b.hub = LatheMesh({{0, 0}, {0, 0.16f, true}, {0.04f, 0.14f}, {0.065f, 0.09f}, {0.07f, 0}}, {48});
                    // One gold material for both, so recolouring either recolours the other.
                    b.hubMaterial = b.flangeMaterial;
                    // Drawn evenly about x = 0, unlike the hubs, so the position it is given is
                    // its centre.
                    static auto jewel =
                        LatheMesh({{-0.05f, 0}, {-0.035f, 0.035f}, {0, 0.05f}, {0.035f, 0.035f}, {0.05f, 0}}, {8});
                    static auto ruby = SkinParts::Lacquer(Color::Hex(0xD0213F), 1.6f, 0.9f);
                    // The centre is at 0.17 and the jewel spans 0.12 to 0.22. The hub's top is at
                    // 0.15, so the jewel sinks 0.03 into it and does not float.
                    b.decorate = [](Transform* flange) { AddPart(flange, "Jewel", jewel, ruby, {T + 0.09f, 0, 0}); };
                    return b;
                  }();
                  BuildBody(root, d);
                }};
}

}  // namespace

namespace SpoolBodies {

// The core mesh takes its radius from here, so code that must match the visible core should ask
// this and not the layout's bare coreRadius.
float CoreRadius() { return CoilContent::Layout().coreRadius + CoilContent::Layout().coreCover; }

// The list is made once and the same reference returned each time. The catalogue finds a body by
// its id, and where asserts are disabled it falls back to the first entry for an unknown one, so
// the classic's place at the front matters.
const std::vector<SpoolBody>& All() {
  static const std::vector<SpoolBody> bodies = {
      {"spool_classic", Classic()}, {"spool_oak", Oak()},     {"spool_toy", Toy()},
      {"spool_steel", Steel()},     {"spool_royal", Royal()},
  };
  return bodies;
}

}  // namespace SpoolBodies
}  // namespace sw
