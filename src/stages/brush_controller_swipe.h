#pragma once
#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/ui/pointer_event_data.h"
#include "stages/brush_controller_base.h"

#include <vector>

namespace sw {

/// The finger's x steers the brush along the coil, the brush glides after it, lowers onto the coil
/// after each touch-down and then paints the rings around it and along its path.
class BrushControllerSwipe : public BrushControllerBase {
 public:
  BrushControllerSwipe() { _brushControlType = BrushControlType::Swipe; }

  // Authored in the template. A finger at the right border aims at _leftPosition, so the
  // template puts _leftPosition at the right-hand end of the coil.
  Vector3 _rightPosition{-1, 1.2f, 0};
  Vector3 _leftPosition{1, 1.2f, 0};
  /// Seconds from touch-down until the brush has lowered onto the coil and paints.
  float _delayBeforeRecolor = 0.15f;
  /// Smoothing time of the brush following the finger.
  float _inertiaDuration = 0.12f;
  /// Where the brush waits (local to the moved transform) while the finger is up.
  Vector3 _endOffset{0, 0.6f, 0};

  void Initialize(ThreadRaycaster* threadRaycaster, Brush* brush, Transform* movementTransform) override;
  void Deinitialize() override;

  bool IsActive() const { return _isActive; }
  bool IsReady() const { return _isReady; }
  bool IsTouched() const { return _isTouched; }
  const Vector3& BrushTarget() const { return _brushTarget; }
  /// Where a pointer at screen x steers the brush.
  Vector3 TargetFor(float pointerX) const;

 protected:
  void Update() override;

 private:
  void GameScreen_OnTouchActivityChanged(PointerEventData& eventData, bool touched);
  void GameScreen_OnDragged(PointerEventData& eventData);
  void ThreadRaycaster_OnElementsRaycasted(std::vector<DeformElement*>& rings);
  void SetTargets(const Vector2& pointer);
  Task LowerBrush();
  Transform* BrushLocal() const;

  Ref<Transform> _brushTransform;
  TaskHandle _touchDownTask;
  bool _isActive = false;
  bool _isReady = false;
  bool _isTouched = false;
  Ref<Brush> _brush;
  Ref<Coil> _coil;
  Ref<ThreadRaycaster> _threadRaycaster;
  Vector3 _refVelocity{0};
  Vector3 _brushTarget{0};
  Vector3 _lastPosition{0};
  EventSubscription _raySub, _touchSub, _dragSub;
};

}  // namespace sw
