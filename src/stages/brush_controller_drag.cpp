/*
 * Turns touches and drags into brush positions and paint. Both events end in SetPosition, which
 * places the brush, sweeps from the previous point and then settles it on the surface; lifting the
 * finger parks it and ends the stroke. Initialize has to come first: it takes the references
 * SetPosition needs and subscribes to the events, and Deinitialize ends those subscriptions.
 */
#include "stages/brush_controller_drag.h"

#include "coil/coil.h"
#include "core/game_controller.h"
#include "model/game_screen_events.h"
#include "platform/components/camera.h"
#include "platform/core/time.h"
#include "stages/brush.h"

#include <algorithm>

namespace sw {

void BrushControllerDrag::Initialize(ThreadRaycaster*, Brush* brush, Transform* movementTransform) {
  Deinitialize();
  // Scales by height: an offset of 250 on a screen 1280 pixels high becomes 125.
  _fingerOffsetPixels = {0, _fingerOffset.y * static_cast<float>(Screen::height()) / TARGET_RESOLUTION, 0};
  GameController* gc = GameController::Instance();
  Coil* coil = gc ? gc->GetCoil() : nullptr;
  if (coil) coil->UpdateMeshes();
  _movementTransform = movementTransform ? movementTransform->SelfRef(movementTransform) : Ref<Transform>();
  _brush = brush ? brush->SelfRef(brush) : Ref<Brush>();
  Camera* camera = gc ? gc->GameCamera() : nullptr;
  _gameCamera = camera ? camera->SelfRef(camera) : Ref<Camera>();
  _coil = coil ? coil->SelfRef(coil) : Ref<Coil>();
  if (movementTransform) movementTransform->SetPosition(_defaultPosition);
  _isDragging = false;
  _touchSub = GameScreenEvents::OnTouchActivityChanged.Subscribe(
      [this](PointerEventData& e, bool touched) { GameScreen_OnTouchActivityChanged(e, touched); });
  _dragSub = GameScreenEvents::OnDragged.Subscribe([this](PointerEventData& e) { GameScreen_OnDragged(e); });
}

void BrushControllerDrag::Deinitialize() {
  _touchSub.Reset();
  _dragSub.Reset();
  _isDragging = false;
}

void BrushControllerDrag::GameScreen_OnTouchActivityChanged(PointerEventData& e, bool touched) {
  if (touched) {
    SetPosition(e.position);
    return;
  }
  if (Transform* t = _movementTransform.Get()) t->SetPosition(_defaultPosition);
  // Otherwise the next touch would sweep paint from the end of this stroke to the new spot.
  _isDragging = false;
}

void BrushControllerDrag::GameScreen_OnDragged(PointerEventData& e) { SetPosition(e.position); }

void BrushControllerDrag::SetPosition(const Vector2& pointer) {
  Transform* t = _movementTransform.Get();
  Camera* camera = _gameCamera.Get();
  Coil* coil = _coil.Get();
  if (!t || !camera || !coil) return;
  const float coilZ = coil->transform()->position().z;
  // Depth along the camera's view: the camera looks down -z, the coil lies in front of it.
  const Vector3 screen{pointer.x, pointer.y, camera->transform()->position().z - coilZ};
  Vector3 p = camera->ScreenToWorldPoint(screen + _fingerOffsetPixels);
  p.y = std::clamp(p.y, _minWorldPosition.y, _maxWorldPosition.y);
  t->SetPosition(p);
  const Brush* brush = _brush.Get();
  // The first position of a stroke has no predecessor, so only the ring under the brush is
  // painted.
  if (_isDragging) SweepPath(p, _lastPosition, coilZ, brush);
  // When nothing is hit the brush keeps the coil's depth, which it got from the screen point.
  if (auto contact = SurfaceContact(p)) {
    p.z = contact->point.z;
    t->SetPosition(p);
    Paint(contact->ring, brush);
  }
  _isDragging = true;
  _lastPosition = t->position();
}

}  // namespace sw
