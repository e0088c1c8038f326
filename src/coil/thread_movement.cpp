/*
 * Turns the finger's x into two targets, one for the guide's own transform and one for the thread
 * source, and draws the thread to a ring under the guide. Touches and drags set the targets,
 * Update moves both transforms towards them while touched, and each ray cast redraws the thread's
 * end and advances the sweep. Initialize must run first, since it finds the span from the coil's
 * rings, measures its screen borders and subscribes the handlers.
 */
#include "coil/thread_movement.h"

#include "coil/coil.h"
#include "coil/coil_rotation.h"
#include "coil/deform_element.h"
#include "coil/thread_object.h"
#include "coil/thread_raycaster.h"
#include "core/game_controller.h"
#include "model/game_screen_events.h"
#include "platform/components/camera.h"
#include "platform/core/time.h"

#include <algorithm>

namespace sw {

Transform* ThreadMovement::ThreadSource() const {
  ThreadObject* t = _thread.Get();
  return t ? t->transform() : nullptr;
}

void ThreadMovement::Initialize() {
  Deinitialize();
  if (ThreadRaycaster* r = GetComponent<ThreadRaycaster>()) _threadRaycaster = r->SelfRef(r);
  GameController* gc = GameController::Instance();
  Coil* coil = gc ? gc->GetCoil() : nullptr;
  if (coil)
    if (CoilRotation* rot = coil->GetComponent<CoilRotation>()) _coilRotation = rot->SelfRef(rot);
  if (Transform* src = ThreadSource()) _threadTarget = src->position();
  _aimTarget = transform()->position();
  _isInitialized = true;

  std::vector<DeformElement*> rings = coil ? coil->ActiveElements() : std::vector<DeformElement*>{};
  // Unavailable rings don't count towards the span, so it may be narrower than the coil.
  rings.erase(std::remove_if(rings.begin(), rings.end(), [](DeformElement* e) { return !e->IsAvailable(); }),
              rings.end());
  std::stable_sort(rings.begin(), rings.end(), [](DeformElement* a, DeformElement* b) {
    return a->transform()->position().x < b->transform()->position().x;
  });
  // Only x comes from the rings, while y and z keep their authored values. With no ring left, the
  // authored ends stand as they are.
  if (!rings.empty()) {
    _leftPosition.x = rings.front()->transform()->position().x;
    _rightPosition.x = rings.back()->transform()->position().x;
  }
  MeasureControlBorders();
  // The span's screen edges move with the screen's size and the camera that follows it; the
  // camera moves on the same event, so the next touch measures again rather than this handler.
  _resizeSub = Screen::OnSizeChanged.Subscribe([this](int, int) { _bordersStale = true; });
  if (ThreadRaycaster* r = _threadRaycaster.Get())
    _raySub = r->OnElementsRaycasted.Subscribe(
        [this](std::vector<DeformElement*>& rs) { ThreadRaycaster_OnElementsRaycasted(rs); });
  _dragSub = GameScreenEvents::OnDragged.Subscribe([this](PointerEventData& e) { GameScreen_OnDragged(e); });
  _touchSub = GameScreenEvents::OnTouchActivityChanged.Subscribe(
      [this](PointerEventData& e, bool touched) { GameScreen_OnTouchActivityChanged(e, touched); });
}

void ThreadMovement::MeasureControlBorders() {
  // Cleared even when there is no camera; the borders then keep their earlier values.
  _bordersStale = false;
  if (Camera* cam = _gameCamera.Get()) {
    _leftControlBorder = cam->WorldToScreenPoint(_leftPosition).x;
    _rightControlBorder = cam->WorldToScreenPoint(_rightPosition).x;
  }
}

void ThreadMovement::Deinitialize() {
  _isInitialized = false;
  _resizeSub.Reset();
  _raySub.Reset();
  _dragSub.Reset();
  _touchSub.Reset();
}

float ThreadMovement::FingerFactor(float pointerX) {
  float span = _rightControlBorder - _leftControlBorder;
  if (span == 0) return 0;
  // With borders at 100 and 500, a pointer at 300 gives 0.5 and one at 50 is clamped to 0.
  return Mathf::Clamp01((pointerX - _leftControlBorder) / span);
}

int ThreadMovement::EndRingIndex(float currentFactor, int n) {
  // The cast drops the fraction, so the last ring is reached only at factor 1: with n = 5, 0.9
  // gives 3.6 and so ring 3.
  return static_cast<int>(Mathf::Lerp(0.0f, static_cast<float>(n - 1), Mathf::Clamp01(currentFactor)));
}

void ThreadMovement::AimAt(float pointerX) {
  if (_bordersStale) MeasureControlBorders();
  float f = FingerFactor(pointerX);
  // One factor serves both spans, so guide and thread source aim at the same fraction of their own
  // paths.
  _aimTarget = Mathf::Lerp(_leftPosition, _rightPosition, f);
  _threadTarget = Mathf::Lerp(_leftThreadPosition, _rightThreadPosition, f);
}

void ThreadMovement::GameScreen_OnTouchActivityChanged(PointerEventData& e, bool isTouched) {
  if (isTouched) {
    _isTouched = true;
    AimAt(e.position.x);
    return;
  }
  _isTouched = false;
  // Freeze both where they are until the next touch.
  if (Transform* src = ThreadSource()) _threadTarget = src->position();
  _aimTarget = transform()->position();
}

// The touch flag isn't checked here, but Update moves nothing until a touch begins, and that touch
// aims afresh.
void ThreadMovement::GameScreen_OnDragged(PointerEventData& e) { AimAt(e.position.x); }

void ThreadMovement::Update() {
  if (!_isInitialized || !_isTouched) return;
  float dt = Time::deltaTime();
  // Each glide keeps its own velocity between frames; sharing one would mix the two motions.
  if (Transform* src = ThreadSource())
    src->SetPosition(Mathf::SmoothDamp(src->position(), _threadTarget, _refVelocity, 0.0f, dt));
  transform()->SetPosition(
      Mathf::SmoothDamp(transform()->position(), _aimTarget, _refAimVelocity, AIM_SMOOTH_TIME, dt));
}

void ThreadMovement::ThreadRaycaster_OnElementsRaycasted(std::vector<DeformElement*>& rings) {
  const int n = static_cast<int>(rings.size());
  // Leaving here also skips the sweep step below, so the sweep pauses while no ring is under the
  // guide.
  if (n == 0) return;
  int i = EndRingIndex(_currentFactor, n);
  if (i >= n) return;
  DeformElement* ring = rings[static_cast<std::size_t>(i)];
  // The height is the ring's radius, so this is its top: a centre at y = 1 with height 0.5 gives y
  // = 1.5.
  Vector3 end = ring->transform()->position() + Vector3(0, 1, 0) * ring->Height();
  if (ThreadObject* thread = _thread.Get()) {
    thread->CreateThread(end);
    CoilRotation* rot = _coilRotation.Get();
    thread->UpdateThread(rot ? rot->RotationSpeedFactor() : 0.0f);
  }
  _currentFactor += _factorChangeSpeed * Time::deltaTime();
  // Clamping along with the turn makes the next step lead back inside. At speed 5 and a 0.02 s
  // frame, 0.95 becomes 1.05, is set to 1, and the next step gives 0.9.
  if (_currentFactor > 1) {
    _currentFactor = 1;
    _factorChangeSpeed = -_factorChangeSpeed;
  } else if (_currentFactor < 0) {
    _currentFactor = 0;
    _factorChangeSpeed = -_factorChangeSpeed;
  }
}

}  // namespace sw
