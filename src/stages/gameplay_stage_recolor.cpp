/*
 * Runs the painting of rings in one active colour at a time. Entering makes the brush first and
 * then the controller, which is initialized with that brush. Picking a colour puts the old rings
 * back to their recorded colours, gathers the rings whose target is the new colour and starts a
 * task that brightens them frame by frame. The ring references and start colours are parallel
 * lists matched by index, so they are filled and emptied together.
 */
#include "stages/gameplay_stage_recolor.h"

#include "coil/deform_element.h"
#include "coil/thread_raycaster.h"
#include "model/store/store_controller.h"
#include "platform/core/assert.h"
#include "platform/core/time.h"
#include "scoring/coil_progress_controller.h"
#include "stages/brush.h"
#include "stages/brush_controller_base.h"

#include <algorithm>

namespace sw {

namespace {
Color AddWhite(const Color& c, float amount) { return {c.r + amount, c.g + amount, c.b + amount, c.a + amount}; }
Color LerpColor(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void GameplayStageRecolor::OnStateEnter() {
  GameplayStageBase::OnStateEnter();
  CreateBrush();
  CreateBrushController();
}

void GameplayStageRecolor::OnStateExit() {
  GameplayStageBase::OnStateExit();
  ClearTargets();
  if (BrushControllerBase* c = _currentBrushController.Get()) {
    c->Deinitialize();
    Destroy(c->gameObject());
  }
  _currentBrushController = {};
  // The brush is only switched off here; the next entry destroys it and makes a new one.
  if (Brush* b = _brush.Get()) b->gameObject()->SetActive(false);
}

void GameplayStageRecolor::OnDestroy() { ClearTargets(); }

namespace {

/// The brush skin the store has selected, or none without a store.
Prefab SelectedBrushSkin() {
  StoreController* store = StoreController::Instance();
  ShopItemBrushSettings* skin = store ? store->SelectedBrush() : nullptr;
  return skin ? skin->Brush() : Prefab{};
}

}  // namespace

void GameplayStageRecolor::CreateBrush() {
  if (Brush* old = _brush.Get()) Destroy(old->gameObject());
  _brush = {};
  Prefab skin = SelectedBrushProvider ? SelectedBrushProvider() : SelectedBrushSkin();
  const Prefab& tmpl = skin ? skin : _defaultBrushTemplate;
  Transform* parent = _brushParentTransform.Get();
  Brush* brush = Instantiate<Brush>(tmpl, parent);
  SW_ASSERT(brush, "The brush template '{}' makes no Brush", tmpl.name);
  if (!brush) return;
  brush->transform()->SetLocalPosition(Vector3(0));
  brush->transform()->SetLocalScale(Vector3(1));
  _brush = brush->SelfRef(brush);
}

void GameplayStageRecolor::CreateBrushController() {
  if (BrushControllerBase* old = _currentBrushController.Get()) Destroy(old->gameObject());
  _currentBrushController = {};
  auto info = std::find_if(_brushControlInfos.begin(), _brushControlInfos.end(),
                           [this](const BrushControlInfo& i) { return i._controlType == _currentType; });
  SW_ASSERT(info != _brushControlInfos.end(), "No brush controller for control type {}",
            static_cast<int>(_currentType));
  if (info == _brushControlInfos.end()) return;
  auto* controller = Instantiate<BrushControllerBase>(info->_brushControllerBase, transform());
  SW_ASSERT(controller, "The controller template '{}' makes no brush controller", info->_brushControllerBase.name);
  if (!controller) return;
  controller->transform()->SetLocalScale(Vector3(1));
  controller->transform()->SetLocalPosition(Vector3(0));
  _currentBrushController = controller->SelfRef(controller);
  controller->Initialize(_threadRaycaster.Get(), _brush.Get(), _brushParentTransform.Get());
}

void GameplayStageRecolor::SetActiveColor(const Color& color) {
  SW_ASSERT(_brush.Get(), "SetActiveColor before the colour stage was entered");
  // Must come before SetTargets, which records the rings' current colours as their start colours.
  // Picking the same colour twice would otherwise record a shining ring: a channel of 0.5 shown as
  // 0.6 would become the new start, and the ring would grow brighter with each pick.
  ClearTargets();
  _color = color;
  if (Brush* b = _brush.Get()) b->SetColor(color);
  SetTargets();
}

void GameplayStageRecolor::SetTargets() {
  _targetDeformElements.clear();
  _targetRefs.clear();
  // The measure's rings, gathered live: a ring destroyed since the measure listed them is skipped.
  if (CoilProgressController* progress = _coilProgressController.Get())
    for (DeformElement* ring : progress->GetComponentsInChildren<DeformElement>(true))
      if (ColorsEqual(ring->TargetColor(), _color)) {
        _targetDeformElements.push_back(ring);
        _targetRefs.push_back(ring->SelfRef(ring));
      }
  for (DeformElement* ring : _targetDeformElements) _startColors.push_back(ring->GetColor());
  _shineTask = StartTask(Shine(_targetRefs, _startColors));
}

// The lists are taken by value, so the task keeps its own copies when the members are emptied. The
// loop has no end of its own and runs until the task is stopped.
Task GameplayStageRecolor::Shine(std::vector<Ref<DeformElement>> rings, std::vector<Color> startColors) {
  // Read once, since its sign flips at each turn; the two additions are read again every frame, so
  // a change to them shows in a running shine.
  float speed = _recolorSettings.ColorFactorChangeSpeed();
  float factor = 0;
  while (true) {
    const float low = _recolorSettings.StartAdditionIntencity(), high = _recolorSettings.EndAdditionIntencity();
    for (std::size_t i = 0; i < rings.size(); ++i) {
      DeformElement* ring = rings[i].Get();
      // A ring that already carries its target colour is left alone, or the shine would overwrite
      // the fresh paint.
      if (!ring || ColorsEqual(ring->GetColor(), ring->TargetColor())) continue;
      ring->SetColor(LerpColor(AddWhite(startColors[i], low), AddWhite(startColors[i], high), factor));
    }
    factor += Time::deltaTime() * speed;
    // Clamped before turning back: were the factor left at 1.05, a shorter next step could leave
    // it above 1 and flip the speed again.
    if (factor > 1) {
      factor = 1;
      speed = -speed;
    } else if (factor < 0) {
      factor = 0;
      speed = -speed;
    }
    co_await NextFrame();
  }
}

void GameplayStageRecolor::ClearTargets() {
  for (std::size_t i = 0; i < _targetRefs.size() && i < _startColors.size(); ++i) {
    DeformElement* ring = _targetRefs[i].Get();
    // Only rings still waiting for paint go back to their start colour; painted ones keep what the
    // player gave them.
    if (ring && !ColorsEqual(ring->GetColor(), ring->TargetColor())) ring->SetColor(_startColors[i]);
  }
  StopTask(_shineTask);
  _startColors.clear();
  // Forgotten too, so nothing keeps a pointer to a ring the level may destroy next.
  _targetDeformElements.clear();
  _targetRefs.clear();
}

}  // namespace sw
