/*
 * Spins the coil while the screen is touched and lets it run down after release. A touch change
 * makes Replan start a task that follows the rising or falling curve and writes the speed; Update
 * reads that speed each frame to turn the coil and set the winding sound. Both work only between
 * Initialize and Deinitialize.
 */
#include "coil/coil_rotation.h"

#include "core/game_controller.h"
#include "core/level.h"
#include "core/utils/animation_curve_extentions.h"
#include "model/game_screen_events.h"
#include "platform/core/time.h"
#include "services/sound_effects.h"

namespace sw {

void CoilRotation::Initialize() {
  _currentRotationSpeed = 0;
  _rotationSpeedFactor = 0;
  _isInitialized = true;
  // The event reports only later changes, so the present state is read from the level here.
  _levelState = LevelState::None;
  if (GameController* gc = GameController::Instance())
    if (Level* level = gc->CurrentLevel()) _levelState = level->CurrentLevelState();
  _touchSub = GameScreenEvents::OnTouchActivityChanged.Subscribe(
      [this](PointerEventData& e, bool touched) { GameScreen_OnTouchActivityChanged(e, touched); });
  _stateSub = Level::OnLevelStateChanged.Subscribe([this](LevelState s) { Level_OnLevelStateChanged(s); });
}

void CoilRotation::Deinitialize() {
  // A coil that was never initialized must not silence the sound another coil is making.
  if (_isInitialized) SoundEffects::SetWindingSpeed(0);
  _isInitialized = false;
  if (_speedTask) StopTask(_speedTask);
  _touchSub.Reset();
  _stateSub.Reset();
}

void CoilRotation::Level_OnLevelStateChanged(LevelState state) { _levelState = state; }

void CoilRotation::GameScreen_OnTouchActivityChanged(PointerEventData&, bool isTouched) {
  _isAccelerate = isTouched;
  Replan();
}

// Finds where on the curve the present speed lies, so that a change of direction carries on from
// it without a jump.
float CoilRotation::MatchingStartTime(const AnimationCurve& curve) const {
  float fraction = _maxRotationSpeed != 0 ? _currentRotationSpeed / _maxRotationSpeed : 0.0f;
  return AnimationCurveExtentions::GetTimeByValue(curve, fraction, 0.005f);
}

void CoilRotation::Replan() {
  const AnimationCurve* curve = _isAccelerate ? &_increaseSpeedCurve : &_decreaseSpeedCurve;
  float duration = _isAccelerate ? _increaseDuration : _decreaseDuration;
  float t0 = MatchingStartTime(*curve);
  // Stopped first, so two tasks never write the speed at once.
  if (_speedTask) StopTask(_speedTask);
  if (!isActiveAndEnabled()) return;
  // The curve runs over 0 to 1: with a duration of 2 seconds and a match at 0.25, the task starts
  // at 0.5 seconds and has 1.5 left.
  _speedTask = StartTask(SpeedChangeTask(duration * t0, duration, curve));
}

Task CoilRotation::SpeedChangeTask(float startTime, float duration, const AnimationCurve* curve) {
  // The curve lives in this component, which owns (and outlives) the task.
  float time = startTime;
  while (time < duration) {
    time += Time::deltaTime();
    float a = curve->Evaluate(duration > 0 ? time / duration : 1.0f);
    _currentRotationSpeed = Mathf::Lerp(0.0f, _maxRotationSpeed, Mathf::Clamp01(a));
    _rotationSpeedFactor = _maxRotationSpeed != 0 ? _currentRotationSpeed / _maxRotationSpeed : 0.0f;
    OnRotateSpeedFactorChanged.Raise(_rotationSpeedFactor);
    co_await NextFrame();
  }
  // Clears the handle of the finished task, so Replan does not try to stop it.
  _speedTask = {};
}

// Update does not run while disabled, so the sound would otherwise stay at its last speed.
void CoilRotation::OnDisable() {
  if (_isInitialized) SoundEffects::SetWindingSpeed(0);
}

void CoilRotation::Update() {
  if (!_isInitialized) return;
  // The coil rests while it is decorated: no spin, no hum.
  const bool turning = _levelState != LevelState::Decoration;
  SoundEffects::SetWindingSpeed(turning ? _rotationSpeedFactor : 0.0f);
  if (!turning) return;
  transform()->Rotate({1, 0, 0}, _currentRotationSpeed * Time::deltaTime(), Space::Self);
}

}  // namespace sw
