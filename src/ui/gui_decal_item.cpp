/*
 * Turns a press and drag on a palette card into a decoration that follows the finger, and counts
 * down as decorations are placed. OnPointerDown arms the item, OnDrag takes one decoration out
 * past the threshold and moves it, and LetGo puts it down on release or disabling. The count falls
 * only in Decoration_OnPlaced, and only while _decoration still refers to the decoration that was
 * placed.
 */
#include "ui/gui_decal_item.h"

#include "coil/coil.h"
#include "core/game_controller.h"
#include "core/gameplay_controller.h"
#include "platform/components/camera.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"
#include "stages/decoration.h"
#include "stages/decorations_controller.h"
#include "stages/gameplay_stage_decoration.h"

#include <string>

namespace sw {

namespace {

GameplayStageDecoration* DecorationStage() {
  GameplayController* gameplay = GameplayController::Instance();
  return gameplay ? dynamic_cast<GameplayStageDecoration*>(gameplay->GetStageByType(LevelState::Decoration)) : nullptr;
}

}  // namespace

void GUIDecalItem::Awake() {
  // Kept through disabling, so a placement announced while OnDisable lets go can still be counted.
  ListenUntilDestroyed(Decoration::OnDecorationPlaced, [this](Decoration* d) { Decoration_OnPlaced(d); });
}

void GUIDecalItem::Initialize(const GeneralDecorationInfo& info, int count) {
  _kindId = info.Id();
  if (UIImage* image = _image.Get()) image->overrideSprite = info.GuiIcon();
  _targetCount = count;
  _isDragging = false;
  ShowIcon();
  GameController* gc = GameController::Instance();
  Camera* camera = gc ? gc->GameCamera() : nullptr;
  _gameCamera = camera ? camera->SelfRef(camera) : Ref<Camera>();
  ShowCount();
}

void GUIDecalItem::ShowIcon() {
  if (UIImage* image = _image.Get()) image->color.a = _decoration.Get() ? OUT_ALPHA : 1.0f;
}

void GUIDecalItem::ShowCount() {
  if (Text* label = _countLabel.Get()) label->SetText(std::to_string(_targetCount));
}

void GUIDecalItem::OnPointerDown(PointerEventData& eventData) {
  _pressed = true;
  _startTouchPosition = eventData.position;
}

void GUIDecalItem::OnDrag(PointerEventData& eventData) {
  if (!_pressed) return;
  // The distance must exceed the threshold: a move of (30, 40) is exactly 50 long and takes
  // nothing out.
  if (!_decoration.Get() && !_isDragging && _targetCount > 0 &&
      glm::length(eventData.position - _startTouchPosition) > DRAG_THRESHOLD) {
    // Set before creation is tried and cleared on release, so one press makes at most one attempt,
    // even when the catalogue returns nothing.
    _isDragging = true;
    DecorationsController* catalogue = DecorationsController::Instance();
    if (Decoration* d = catalogue ? catalogue->CreateDecorationById(_kindId) : nullptr) {
      _decoration = d->SelfRef(d);
      ShowIcon();
      d->OnTaken();
    }
  }
  Decoration* held = _decoration.Get();
  if (!held) return;
  if (GameplayStageDecoration* stage = DecorationStage()) {
    held->transform()->SetPosition(stage->HeldPosition(eventData.position));
  } else if (Camera* camera = _gameCamera.Get()) {
    GameController* gc = GameController::Instance();
    Coil* coil = gc ? gc->GetCoil() : nullptr;
    const float coilZ = coil ? coil->transform()->position().z : 0.0f;
    held->transform()->SetPosition(Decoration::PositionUnderFinger(*camera, eventData.position, coilZ));
  }
  held->OnDragged();
}

void GUIDecalItem::OnPointerUp(PointerEventData&) {
  _pressed = false;
  LetGo();
  _isDragging = false;
}

void GUIDecalItem::OnDisable() {
  // Hidden with a finger still on it (the stage ended, the screen went): what it holds is put
  // down where it is, never left hanging in the air.
  _pressed = false;
  LetGo();
  _isDragging = false;
}

void GUIDecalItem::LetGo() {
  // OnPlaced comes before the reference is cleared: Decoration_OnPlaced compares against
  // _decoration and would ignore the placement otherwise.
  if (Decoration* held = _decoration.Get()) held->OnPlaced();
  _decoration = {};
  ShowIcon();
}

void GUIDecalItem::Decoration_OnPlaced(Decoration* decoration) {
  if (!decoration || _decoration.Get() != decoration) return;
  _decoration = {};
  --_targetCount;
  ShowCount();
  ShowIcon();
  if (_targetCount <= 0) {
    // Hiding can run OnDisable and so LetGo; _decoration is already empty, so nothing is put down
    // twice. The event follows the hiding because the palette lines up the items still active.
    gameObject()->SetActive(false);
    OnItemActivityChanged.Raise(false);
  }
}

}  // namespace sw
