/*
 * Assembles the paint brushes from lathe-turned meshes: three go through one common path driven by
 * a table of profiles, and the roller is put together by hand. For each new instance the root
 * first gets its Brush component and leaning model, then the tip, whose step looks that Brush up,
 * then the other parts, and last the layer change that covers the finished tree. Meshes and source
 * materials are kept in function-local statics and shared between instances. The tip's material is
 * the exception, being copied for every instance.
 */
#include "content/skins/brush_models.h"

#include "content/primitives.h"
#include "content/skins/skin_parts.h"
#include "content/skins/surface_maps.h"
#include "platform/components/renderers.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "stages/brush.h"

#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace sw {

namespace {

using SkinParts::AddPart;

/// Bristles: fine hairs running the length of the tip, each a little lighter or darker.
SurfaceMaps Bristles() {
  return PaintSurface(
      128, 16,
      [](float u, float) {
        // The second coordinate is fixed, so the tone changes with u alone and each hair is an
        // unbroken streak along v. A hair value of 0 gives shade 0.84 and a value of 1 gives 1.0.
        const float hair = Noise::Tileable(u, 0.5f, 96, 51);
        const float shade = 0.84f + 0.16f * hair;
        return SurfaceSample{Color(shade, shade, shade), hair};
      },
      2.0f);
}

/// A paint roller's pile: short fibres every which way.
SurfaceMaps Pile() {
  return PaintSurface(
      128, 64,
      [](float u, float v) {
        // Fine and coarse noise are mixed with weights that add up to 1, so the blend stays within
        // the range of its two inputs.
        const float fuzz = 0.6f * Noise::Tileable(u, v, 64, 61) + 0.4f * Noise::Tileable(u, v, 16, 62);
        const float shade = 0.8f + 0.2f * fuzz;
        return SurfaceSample{Color(shade, shade, shade), fuzz};
      },
      3.0f);
}

/// The paint-carrying material every brush starts from: off-white, so the paint reads true.
std::shared_ptr<Material> TipMaterial(const SurfaceMaps& maps) {
  return SkinParts::Surface(maps, Color::Hex(0xF6F0E6), 0.15f, 0.35f);
}

/// Each instance paints with its own colour, so it gets its own copy of the tip material, and the
/// brush paints with that material's colour.
GameObject* AddTip(GameObject& root, Transform* parent, const std::shared_ptr<Mesh>& mesh,
                   const std::shared_ptr<Material>& tip, const Vector3& position = Vector3(0)) {
  // The renderer and the Brush must hold this same copy: recolouring it then shows on this tip and
  // leaves the shared source material as it was.
  auto paint = std::make_shared<Material>(*tip);
  GameObject* go = AddPart(parent, BrushModels::TIP, mesh, paint, position);
  // Needs the Brush to be on the root already, so Model has to run before this.
  root.GetComponent<Brush>()->_colorMaterial = paint;
  return go;
}

/// The brush and its model: the painting end at the root's origin, the model leaning right and
/// towards the camera so the tip and the handle both show while it paints.
Transform* Model(GameObject& root) {
  root.AddComponent<Brush>();
  GameObject* model = GameObject::Create("Model", root.transform());
  // The lean is put on the child, so the root keeps a rotation of its own and the model pivots
  // about the root's origin, where the painting end lies.
  model->transform()->SetLocalEulerAngles({32, 0, -25});
  return model->transform();
}

/// The turned parts of a brush lie along the lathe's X axis; this stands them up along +Y.
Transform* Upright(Transform* model) {
  GameObject* body = GameObject::Create("Body", model);
  // A quarter turn about Z carries +X to +Y: a profile point at x = 1.105 ends up 1.105 above the
  // origin, before the model's lean is applied.
  body->transform()->SetLocalEulerAngles({0, 0, 90});
  return body->transform();
}

/// A brush is never a ring: every part stays out of the paint rays.
void OutOfRays(GameObject& root) {
  // Has to be the last step of a build, because the walk reaches just the children that exist when
  // it runs.
  const int layer = LayerMask::NameToLayer("Ignore Raycast");
  root.SetLayer(layer);
  for (Transform* t : root.GetComponentsInChildren<Transform>(true)) t->gameObject()->SetLayer(layer);
}

// One design: outlines of (distance along the axis, radius) that start and end at radius 0 so the
// solids are closed, and the materials for them. An empty cap outline means the brush has no cap,
// and its cap material may then stay null.
struct TurnedBrush {
  std::vector<LathePoint> tip, ferrule, handle, cap;
  std::shared_ptr<Material> ferruleMaterial, handleMaterial, capMaterial;
};

void BuildTurned(GameObject& root, const TurnedBrush& b, const std::shared_ptr<Mesh>& tip,
                 const std::shared_ptr<Mesh>& ferrule, const std::shared_ptr<Mesh>& handle,
                 const std::shared_ptr<Mesh>& cap, const std::shared_ptr<Material>& tipMaterial) {
  Transform* body = Upright(Model(root));
  AddTip(root, body, tip, tipMaterial);
  AddPart(body, "Ferrule", ferrule, b.ferruleMaterial);
  AddPart(body, "Handle", handle, b.handleMaterial);
  // The cap mesh is null when the design's cap outline was empty.
  if (cap) AddPart(body, "Cap", cap, b.capMaterial);
}

// The design function serves both as the recipe and as the key under which its finished parts are
// stored.
Prefab Turned(const char* name, TurnedBrush (*design)()) {
  return Prefab{name, [design](GameObject& root) {
                  // One set of meshes and materials per design, made on first use.
                  struct Parts {
                    TurnedBrush d;
                    std::shared_ptr<Mesh> tip, ferrule, handle, cap;
                    std::shared_ptr<Material> tipMaterial;
                  };
                  // The lambda is a single type however often Turned is called, so this static is
                  // common to all the turned brushes. Without the key, the first design built
                  // would be handed out for the others too.
                  static std::vector<std::pair<TurnedBrush (*)(), Parts>> made;
                  Parts* parts = nullptr;
                  for (auto& [key, p] : made)
                    if (key == design) parts = &p;
                  if (!parts) {
                    Parts p;
                    p.d = design();
                    const LatheOptions opts{48, 1.0f, 4.0f};
                    p.tip = LatheMesh(p.d.tip, opts);
                    p.ferrule = LatheMesh(p.d.ferrule, opts);
                    p.handle = LatheMesh(p.d.handle, opts);
                    if (!p.d.cap.empty()) p.cap = LatheMesh(p.d.cap, opts);
                    p.tipMaterial = TipMaterial(Bristles());
                    made.emplace_back(design, std::move(p));
                    // Taken from the vector after the insert, since p has been moved from and
                    // growth may relocate the entries. For the same reason the pointer is looked
                    // up again in each call and not kept.
                    parts = &made.back().second;
                  }
                  BuildTurned(root, parts->d, parts->tip, parts->ferrule, parts->handle, parts->cap,
                              parts->tipMaterial);
                  OutOfRays(root);
                }};
}

// Neighbouring parts overlap so that no gap shows. The tip runs to 0.24 while the ferrule starts
// at 0.2 with the larger radius, 0.093 against 0.088, and the handle starts at 0.355, just inside
// the ferrule's end at 0.36.
TurnedBrush ClassicDesign() {
  TurnedBrush b;
  b.tip = {{0, 0}, {0.015f, 0.03f}, {0.05f, 0.06f}, {0.12f, 0.082f}, {0.2f, 0.088f}, {0.24f, 0.086f}, {0.24f, 0}};
  b.ferrule = {{0.2f, 0},       {0.2f, 0.093f, true}, {0.26f, 0.093f},      {0.27f, 0.085f},
               {0.28f, 0.093f}, {0.34f, 0.089f},      {0.36f, 0.08f, true}, {0.36f, 0}};
  b.handle = {{0.355f, 0},     {0.355f, 0.072f, true}, {0.5f, 0.078f}, {0.8f, 0.066f},
              {1.02f, 0.052f}, {1.08f, 0.05f},         {1.1f, 0.035f}, {1.105f, 0}};
  b.ferruleMaterial = SkinParts::Metal(Color::Hex(0xCBD3DC), 0.7f);
  b.handleMaterial = SkinParts::Lacquer(Color::Hex(0xE0464E), 0.55f, 0.65f);
  return b;
}

// Fatter and shorter than the classic: the tip swells to a radius of 0.135 and the handle ends at
// 0.875. The joints overlap in the same way, with the tip ending at 0.24 inside a ferrule that
// begins at 0.22.
TurnedBrush RoundDesign() {
  TurnedBrush b;
  b.tip = {{0, 0}, {0.02f, 0.05f}, {0.07f, 0.11f}, {0.14f, 0.135f}, {0.2f, 0.13f}, {0.24f, 0.115f}, {0.24f, 0}};
  b.ferrule = {{0.22f, 0}, {0.22f, 0.122f, true}, {0.3f, 0.112f}, {0.34f, 0.1f, true}, {0.34f, 0}};
  b.handle = {{0.335f, 0},    {0.335f, 0.085f, true}, {0.45f, 0.092f}, {0.7f, 0.076f},
              {0.82f, 0.07f}, {0.86f, 0.052f},        {0.875f, 0}};
  b.ferruleMaterial = SkinParts::Metal(Color::Hex(0xF0C256), 0.7f);
  b.handleMaterial = SkinParts::Lacquer(Color::Hex(0x2FB8AC), 0.55f, 0.65f);
  return b;
}

// The slim one, with a tip radius of at most 0.056, and the one design that fills in a cap. The
// cap starts at 1.165, slightly before the handle's end at 1.17, and is wider there, 0.042 against
// 0.038.
TurnedBrush GoldenDesign() {
  TurnedBrush b;
  b.tip = {{0, 0}, {0.03f, 0.025f}, {0.1f, 0.045f}, {0.2f, 0.056f}, {0.27f, 0.056f}, {0.27f, 0}};
  b.ferrule = {{0.24f, 0}, {0.24f, 0.062f, true}, {0.42f, 0.062f}, {0.44f, 0.07f}, {0.46f, 0.062f, true}, {0.46f, 0}};
  b.handle = {{0.455f, 0}, {0.455f, 0.052f, true}, {0.7f, 0.06f}, {1.1f, 0.042f}, {1.17f, 0.038f, true}, {1.17f, 0}};
  b.cap = {{1.165f, 0}, {1.165f, 0.042f, true}, {1.2f, 0.042f}, {1.225f, 0.028f}, {1.235f, 0}};
  b.ferruleMaterial = SkinParts::Metal(Color::Hex(0xF0C256), 0.8f);
  b.handleMaterial = SkinParts::Lacquer(Color::Hex(0x2A2233), 0.9f, 0.8f);
  // The same material object, not a copy, so a change to one shows on both.
  b.capMaterial = b.ferruleMaterial;
  return b;
}

/// A straight length of wire from a to b (lathe meshes run along X).
void Wire(Transform* parent, const std::shared_ptr<Mesh>& unitWire, const std::shared_ptr<Material>& m, Vector3 a,
          Vector3 b) {
  GameObject* go = AddPart(parent, "Wire", unitWire, m, a);
  const Vector3 d = b - a;
  // The unit wire starts at x = 0, so placing it at a and turning +X towards b is enough. The two
  // points must differ, as a zero-length direction cannot be normalised.
  go->transform()->SetLocalRotation(glm::rotation(Vector3(1, 0, 0), glm::normalize(d)));
  // Stretching X alone keeps the thickness. From (0.3, 0.42) to (0.02, 0.58) the scale is about
  // 0.322.
  go->transform()->SetLocalScale({glm::length(d), 1, 1});
}

Prefab Roller() {
  return Prefab{
      "BrushRoller", [](GameObject& root) {
        static auto roller = LatheMesh({{-0.26f, 0},
                                        {-0.26f, 0.11f, true},
                                        {-0.25f, 0.128f},
                                        {-0.23f, 0.135f},
                                        {0.23f, 0.135f},
                                        {0.25f, 0.128f},
                                        {0.26f, 0.11f, true},
                                        {0.26f, 0}},
                                       {48, 3.0f, 2.0f});
        static auto tipMaterial = TipMaterial(Pile());
        static auto axleCap = LatheMesh({{0, 0}, {0, 0.05f, true}, {0.03f, 0.045f}, {0.04f, 0}}, {24});
        // A wire one unit long and 0.016 thick, stretched to each bend.
        static auto wire = LatheMesh({{0, 0}, {0, 0.016f, true}, {1, 0.016f, true}, {1, 0}}, {12});
        static auto grip = LatheMesh(
            {{0, 0}, {0, 0.05f, true}, {0.04f, 0.058f}, {0.2f, 0.055f}, {0.34f, 0.058f}, {0.38f, 0.045f}, {0.385f, 0}},
            {32});
        static auto steel = SkinParts::Metal(Color::Hex(0xC3CBD4), 0.65f);
        static auto gripMaterial = SkinParts::Lacquer(Color::Hex(0xFFC94D), 0.5f, 0.6f);
        // Equal to the drum's largest radius, so the drum's lowest point lies at the model's
        // origin, where the brush paints.
        const float axleY = 0.135f;
        Transform* model = Model(root);
        AddTip(root, model, roller, tipMaterial, {0, axleY, 0});
        AddPart(model, "AxleCap", axleCap, steel, {0.26f, axleY, 0});
        // The bends of the frame: out past the drum's end, up beside it, back over its middle and
        // up to the grip. Each wire begins where the previous one ends, so moving a bend moves
        // both of its neighbours.
        const Vector3 a{0.3f, axleY, 0}, b{0.3f, 0.42f, 0}, c{0.02f, 0.58f, 0}, d{0.0f, 0.66f, 0};
        Wire(model, wire, steel, {0.26f, axleY, 0}, a);
        Wire(model, wire, steel, a, b);
        Wire(model, wire, steel, b, c);
        Wire(model, wire, steel, c, d);
        // The roller does not use Upright, because its drum must stay lying along X, so the grip
        // gets its quarter turn here. It reaches from 0.66 up to 1.045.
        AddPart(model, "Grip", grip, gripMaterial, d, {0, 0, 90});
        OutOfRays(root);
      }};
}

}  // namespace

namespace BrushModels {

// The ids must equal those of the catalogue's brush offers, which are matched to models by id.
const std::vector<BrushModel>& All() {
  static const std::vector<BrushModel> brushes = {
      {"brush_classic", Turned("BrushClassic", ClassicDesign)},
      {"brush_round", Turned("BrushRound", RoundDesign)},
      {"brush_roller", Roller()},
      {"brush_golden", Turned("BrushGolden", GoldenDesign)},
  };
  return brushes;
}

}  // namespace BrushModels
}  // namespace sw
