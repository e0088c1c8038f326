#include "content/stages/recolor_stage_builder.h"

#include "coil/coil.h"
#include "coil/thread_controller.h"
#include "coil/thread_raycaster.h"
#include "content/art/colour_symbol_art.h"
#include "content/coil/coil_content.h"
#include "content/decorations/decoration_mesh.h"
#include "content/primitives.h"
#include "platform/components/renderers.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/material.h"
#include "scoring/coil_progress_controller.h"
#include "stages/brush.h"
#include "stages/brush_controller_drag.h"
#include "stages/brush_controller_swipe.h"
#include "stages/gameplay_stage_recolor.h"
#include "stages/ring_symbol_decals.h"

#include <vector>

namespace sw {

namespace {

using DecorationMesh::Lathe;

/// Height of the brush's pivot: the coil's axis, so the contact ray meets the front of every ring
/// however thin it is wound (a bare ring is only the core's radius).
constexpr float PIVOT_HEIGHT = 0.0f;

std::shared_ptr<Material> Lit(const Color& c, const char* name) {
  auto m = std::make_shared<Material>("Standard");
  m->name = name;
  m->SetColor("_Color", c);
  return m;
}

struct BrushMeshes {
  std::shared_ptr<Mesh> bristles, ferrule, handle;
};

/// Lathed about +Z from the tip (z = 0) to the end of the handle.
const BrushMeshes& Meshes() {
  static const BrushMeshes meshes = [] {
    BrushMeshes m;
    const std::vector<Vector2> bristles{{0, 0},          {0.012f, 0.006f}, {0.034f, 0.03f}, {0.05f, 0.075f},
                                        {0.056f, 0.12f}, {0.052f, 0.16f},  {0.046f, 0.18f}, {0, 0.18f}};
    const std::vector<Vector2> ferrule{{0, 0.165f},     {0.05f, 0.165f}, {0.054f, 0.175f}, {0.054f, 0.29f},
                                       {0.046f, 0.31f}, {0.038f, 0.32f}, {0, 0.32f}};
    const std::vector<Vector2> handle{{0, 0.31f},     {0.036f, 0.31f}, {0.03f, 0.42f},  {0.026f, 0.62f},
                                      {0.03f, 0.74f}, {0.032f, 0.78f}, {0.026f, 0.81f}, {0, 0.815f}};
    m.bristles = Lathe(bristles, 28).Build("Brush bristles", 40);
    m.ferrule = Lathe(ferrule, 28).Build("Brush ferrule", 40);
    m.handle = Lathe(handle, 28).Build("Brush handle", 40);
    return m;
  }();
  return meshes;
}

}  // namespace

namespace RecolorContent {

Prefab DefaultBrush() {
  return Prefab{"Brush_Default", [](GameObject& root) {
                  // The brush is never a ring: its parts stay out of every paint ray.
                  const int layer = LayerMask::NameToLayer("Ignore Raycast");
                  root.SetLayer(layer);
                  auto* brush = root.AddComponent<Brush>();
                  // Each brush owns its paint, so two brushes never share a colour.
                  brush->_colorMaterial = Lit(Color::Hex(0xF4F0EA), "Brush paint");
                  static const auto ferrule = Lit(Color::Hex(0xC9CDD6), "Brush ferrule");
                  static const auto handle = Lit(Color::Hex(0xE0A060), "Brush handle");
                  GameObject* model = GameObject::Create("Model", root.transform());
                  model->SetLayer(layer);
                  // Leaning right and towards the camera, so the tip and the bristles both show.
                  model->transform()->SetLocalEulerAngles({-58, 0, -30});
                  model->transform()->SetLocalScale(Vector3(1.3f));
                  auto add = [&](const char* name, const std::shared_ptr<Mesh>& mesh,
                                 const std::shared_ptr<Material>& material) {
                    GameObject* go = GameObject::Create(name, model->transform());
                    go->SetLayer(layer);
                    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
                    go->AddComponent<MeshRenderer>()->sharedMaterial = material;
                  };
                  add("Bristles", Meshes().bristles, brush->_colorMaterial);
                  add("Ferrule", Meshes().ferrule, ferrule);
                  add("Handle", Meshes().handle, handle);
                }};
}

Prefab SwipeController() {
  return Prefab{"BrushControllerSwipe", [](GameObject& root) {
                  auto* c = root.AddComponent<BrushControllerSwipe>();
                  const float halfSpan = 0.5f * CoilContent::Layout().span() - 0.5f * CoilContent::Layout().spacing;
                  // A finger at the right border aims at _leftPosition: it is the right-hand end.
                  c->_leftPosition = {halfSpan, PIVOT_HEIGHT, 0};
                  c->_rightPosition = {-halfSpan, PIVOT_HEIGHT, 0};
                  c->_delayBeforeRecolor = 0.15f;
                  c->_inertiaDuration = 0.12f;
                  c->_endOffset = {0.05f, 0.32f, 0.2f};
                }};
}

Prefab DragController() {
  return Prefab{"BrushControllerDrag", [](GameObject& root) {
                  auto* c = root.AddComponent<BrushControllerDrag>();
                  c->_minWorldPosition = {0, -0.45f, 0};
                  c->_maxWorldPosition = {0, 0.9f, 0};
                  c->_defaultPosition = {0.5f * CoilContent::Layout().span() + 0.35f, 0.5f, 0.4f};
                  c->_fingerOffset = {0, 250, 0};
                }};
}

}  // namespace RecolorContent

GameplayStageRecolor* AttachRecolorStage(Transform* stages, Coil& coil, const TwistStageParts& twist) {
  ThreadRaycaster* raycaster = twist.controller ? twist.controller->GetComponent<ThreadRaycaster>() : nullptr;
  GameObject* pivot = GameObject::Create("BrushPivot");
  pivot->transform()->SetPosition({0, PIVOT_HEIGHT, 0});
  GameObject* stageObj = GameObject::Create("StageRecolor", stages);
  auto* stage = stageObj->AddComponent<GameplayStageRecolor>();
  stage->_brushParentTransform = pivot->transform()->SelfRef(pivot->transform());
  if (auto* progress = coil.GetComponent<CoilProgressController>())
    stage->_coilProgressController = progress->SelfRef(progress);
  stage->_threadRaycaster = raycaster ? raycaster->SelfRef(raycaster) : Ref<ThreadRaycaster>();
  stage->_currentType = BrushControlType::Swipe;
  stage->_brushControlInfos = {{BrushControlType::Swipe, RecolorContent::SwipeController()},
                               {BrushControlType::Drag, RecolorContent::DragController()}};
  stage->_defaultBrushTemplate = RecolorContent::DefaultBrush();

  // The colour symbols on the shining rings: a decal over every four rings, nearly as wide.
  auto* decals = stageObj->AddComponent<RingSymbolDecals>();
  decals->_stage = stage->SelfRef(stage);
  for (int s = 0; s < COLOUR_SYMBOL_COUNT; ++s)
    for (int shade = 0; shade < COLOUR_SHADE_COUNT; ++shade) {
      const ColourMark mark{static_cast<ColourSymbol>(s), static_cast<ColourShade>(shade)};
      decals->_materials[static_cast<std::size_t>(ColourMarkIndex(mark))] = ColourSymbolArt::GlyphMaterial(mark);
    }
  static std::shared_ptr<Mesh> quad = QuadMesh(1, 1);
  decals->_quad = quad;
  decals->_ringSpacing = CoilContent::Layout().spacing;
  decals->_ringsPerSymbol = 4;
  decals->_symbolSize = 3.4f * CoilContent::Layout().spacing;
  decals->_alpha = 0.55f;
  // Every run wears at most one decal per ring, so a coil never needs more than its rings.
  decals->_poolSize = CoilContent::Layout().ringCount;
  return stage;
}

}  // namespace sw
