/*
 * Steers the brush by the finger's x and paints by two routes. Touch and drag events set a target;
 * Update glides the brush there, moves the raycaster along and sweeps the path, while the
 * raycaster's own event paints the rings it reports. Both routes wait for _isReady, which
 * LowerBrush sets once the brush is down and lifting the finger clears. Initialize has to run
 * first, and Deinitialize ends the subscriptions and the lowering.
 */
#include "stages/brush_controller_swipe.h"

#include "coil/coil.h"
#include "coil/deform_element.h"
#include "coil/thread_movement.h"
#include "coil/thread_raycaster.h"
#include "core/game_controller.h"
#include "model/game_screen_events.h"
#include "platform/core/time.h"
#include "stages/brush.h"

namespace sw {

Transform* BrushControllerSwipe::BrushLocal() const {
  Brush* b = _brush.Get();
  return b ? b->transform() : nullptr;
}

void BrushControllerSwipe::Initialize(ThreadRaycaster* threadRaycaster, Brush* brush, Transform* movementTransform) {
  Deinitialize();
  _brush = brush ? brush->SelfRef(brush) : Ref<Brush>();
  _threadRaycaster = threadRaycaster ? threadRaycaster->SelfRef(threadRaycaster) : Ref<ThreadRaycaster>();
  GameController* gc = GameController::Instance();
  Coil* coil = gc ? gc->GetCoil() : nullptr;
  _coil = coil ? coil->SelfRef(coil) : Ref<Coil>();
  if (coil) coil->UpdateMeshes();
  if (threadRaycaster)
    _raySub = threadRaycaster->OnElementsRaycasted.Subscribe(
        [this](std::vector<DeformElement*>& rings) { ThreadRaycaster_OnElementsRaycasted(rings); });
  _touchSub = GameScreenEvents::OnTouchActivityChanged.Subscribe(
      [this](PointerEventData& e, bool touched) { GameScreen_OnTouchActivityChanged(e, touched); });
  _dragSub = GameScreenEvents::OnDragged.Subscribe([this](PointerEventData& e) { GameScreen_OnDragged(e); });
  _brushTransform = movementTransform ? movementTransform->SelfRef(movementTransform) : Ref<Transform>();
  if (movementTransform) {
    _brushTarget = movementTransform->position();
    _lastPosition = _brushTarget;
  }
  if (Transform* b = BrushLocal()) b->SetLocalPosition(_endOffset);
  _isActive = true;
}

void BrushControllerSwipe::Deinitialize() {
  _isActive = false;
  _isReady = false;
  _isTouched = false;
  StopTask(_touchDownTask);
  _raySub.Reset();
  _touchSub.Reset();
  _dragSub.Reset();
}

// Clamped, so a finger beyond a border aims at that end. With the right border at 100 and the left
// at 900, x = 300 gives t = 0.25, which for the default positions is a world x of 0.5. Equal
// borders give _leftPosition instead of a division by zero.
Vector3 BrushControllerSwipe::TargetFor(float pointerX) const {
  const float span = ThreadMovement::_leftControlBorder - ThreadMovement::_rightControlBorder;
  const float t = span == 0 ? 0.0f : Mathf::Clamp01((pointerX - ThreadMovement::_rightControlBorder) / span);
  return Mathf::Lerp(_leftPosition, _rightPosition, t);
}

void BrushControllerSwipe::SetTargets(const Vector2& pointer) { _brushTarget = TargetFor(pointer.x); }

void BrushControllerSwipe::GameScreen_OnTouchActivityChanged(PointerEventData& e, bool touched) {
  _isTouched = touched;
  if (!_isActive) return;
  if (touched) {
    StopTask(_touchDownTask);
    _touchDownTask = StartTask(LowerBrush());
    SetTargets(e.position);
    return;
  }
  _isReady = false;
  // A lift during the delay must end the lowering, or it would still set _isReady with no finger
  // down.
  StopTask(_touchDownTask);
  if (Transform* b = BrushLocal()) b->SetLocalPosition(_endOffset);
}

void BrushControllerSwipe::GameScreen_OnDragged(PointerEventData& e) {
  if (_isActive && _isTouched) SetTargets(e.position);
}

// With the defaults, 0.05 s into the lowering the brush is a third of the way down, at a local y
// of 0.4. A delay of 0 skips the loop, and with it the division.
Task BrushControllerSwipe::LowerBrush() {
  float time = 0;
  while (time < _delayBeforeRecolor) {
    if (Transform* b = BrushLocal())
      b->SetLocalPosition(Mathf::Lerp(_endOffset, Vector3(0), time / _delayBeforeRecolor));
    time += Time::deltaTime();
    co_await NextFrame();
  }
  _isReady = true;
  if (Transform* b = BrushLocal()) b->SetLocalPosition(Vector3(0));
}

void BrushControllerSwipe::Update() {
  Transform* t = _brushTransform.Get();
  if (!_isActive || !_isTouched || !t) return;
  Vector3 p = Mathf::SmoothDamp(t->position(), _brushTarget, _refVelocity, _inertiaDuration, Time::deltaTime());
  t->SetPosition(p);
  // Only x follows, so the raycaster keeps its own height and depth.
  if (ThreadRaycaster* r = _threadRaycaster.Get()) {
    Vector3 rp = r->transform()->position();
    rp.x = p.x;
    r->transform()->SetPosition(rp);
  }
  Coil* coil = _coil.Get();
  if (_isReady && coil) SweepPath(p, _lastPosition, coil->transform()->position().z, _brush.Get());
  if (auto contact = SurfaceContact(p)) {
    p.z = contact->point.z;
    t->SetPosition(p);
  }
  // Recorded while the brush is still lowering too, so the first sweep doesn't paint the whole
  // glide before it.
  _lastPosition = t->position();
}

void BrushControllerSwipe::ThreadRaycaster_OnElementsRaycasted(std::vector<DeformElement*>& rings) {
  if (!_isActive || !_isReady) return;
  const Brush* brush = _brush.Get();
  for (DeformElement* ring : rings) Paint(ring, brush);
}

}  // namespace sw
