#pragma once
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/pointer_event_data.h"

#include <vector>

namespace sw {

class Camera;
class CoilRotation;
class DeformElement;
class ThreadObject;
class ThreadRaycaster;

/// Leads the thread along the coil: the finger's x picks a point on the coil, the guide (and so the
/// winding point) glides after it, and the thread's end sweeps across the rings under the guide.
class ThreadMovement : public Component {
 public:
  Vector3 _rightPosition{1, 1.2f, 0};
  Vector3 _leftPosition{-1, 1.2f, 0};
  Vector3 _rightThreadPosition{1, 3, -1};
  Vector3 _leftThreadPosition{-1, 3, -1};
  Ref<ThreadObject> _thread;
  float _factorChangeSpeed = 5.0f;
  Ref<Camera> _gameCamera;
  static constexpr float AIM_SMOOTH_TIME = 0.4f;

  /// Screen x (pixels) of the two ends of the windable span.
  static inline float _leftControlBorder = 0;
  static inline float _rightControlBorder = 0;

  void Initialize();
  void Deinitialize();

  /// 0 at the left border, 1 at the right; clamped; 0 when the borders meet.
  static float FingerFactor(float pointerX);
  /// The index of the ring the thread ends on for n rings under the guide.
  static int EndRingIndex(float currentFactor, int n);

  bool IsInitialized() const { return _isInitialized; }
  bool IsTouched() const { return _isTouched; }
  Vector3 AimTarget() const { return _aimTarget; }
  Vector3 ThreadTarget() const { return _threadTarget; }
  float CurrentFactor() const { return _currentFactor; }

 protected:
  void Update() override;
  void OnDestroy() override { Deinitialize(); }

 private:
  void GameScreen_OnTouchActivityChanged(PointerEventData& eventData, bool isTouched);
  void GameScreen_OnDragged(PointerEventData& eventData);
  void ThreadRaycaster_OnElementsRaycasted(std::vector<DeformElement*>& rings);
  void AimAt(float pointerX);
  /// Screen x of the span's two ends through the game camera, as the screen is now.
  void MeasureControlBorders();
  Transform* ThreadSource() const;

  bool _isInitialized = false;
  bool _isTouched = false;
  Vector3 _refVelocity{0};
  Vector3 _refAimVelocity{0};
  Vector3 _aimTarget{0};
  Vector3 _threadTarget{0};
  Ref<ThreadRaycaster> _threadRaycaster;
  Ref<CoilRotation> _coilRotation;
  float _currentFactor = 0;
  bool _bordersStale = false;
  EventSubscription _raySub, _dragSub, _touchSub, _resizeSub;
};

}  // namespace sw
