#pragma once
#include "coil/icoil_component.h"
#include "model/level_state.h"
#include "platform/anim/animation_curve.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/task.h"
#include "platform/ui/pointer_event_data.h"

namespace sw {

/// Spins the coil up along one curve while a finger is held and down along another when it lifts.
/// The speed, as a factor in [0, 1], sets how fast thread is laid on.
class CoilRotation : public Component, public ICoilComponent {
 public:
  Event<float> OnRotateSpeedFactorChanged;

  float _maxRotationSpeed = 540.0f;
  AnimationCurve _increaseSpeedCurve;
  float _increaseDuration = 0.6f;
  AnimationCurve _decreaseSpeedCurve;
  float _decreaseDuration = 0.8f;

  void Initialize() override;
  void Deinitialize() override;

  float RotationSpeedFactor() const { return _rotationSpeedFactor; }
  float CurrentRotationSpeed() const { return _currentRotationSpeed; }
  bool IsAccelerating() const { return _isAccelerate; }
  /// The curve time whose value matches the present speed fraction (0 when none does).
  float MatchingStartTime(const AnimationCurve& curve) const;

 protected:
  void Update() override;
  void OnDestroy() override { Deinitialize(); }
  /// The hum stops with the coil, whatever stops it.
  void OnDisable() override;

 private:
  void GameScreen_OnTouchActivityChanged(PointerEventData& eventData, bool isTouched);
  void Level_OnLevelStateChanged(LevelState state);
  void Replan();
  Task SpeedChangeTask(float startTime, float duration, const AnimationCurve* curve);

  float _currentRotationSpeed = 0;
  bool _isInitialized = false;
  bool _isAccelerate = false;
  LevelState _levelState = LevelState::None;
  TaskHandle _speedTask;
  float _rotationSpeedFactor = 0;
  EventSubscription _touchSub, _stateSub;
};

}  // namespace sw
