#pragma once
#include "platform/core/event.h"
#include "platform/ui/pointer_event_data.h"
#include "stages/brush_controller_base.h"

namespace sw {

class Camera;

/// The brush sits under the finger, lifted a little so the finger does not hide it, and paints
/// what it touches and every ring its path crosses between two events.
class BrushControllerDrag : public BrushControllerBase {
 public:
  /// Height in pixels of the screen the finger offset was authored for.
  static constexpr float TARGET_RESOLUTION = 2560.0f;

  BrushControllerDrag() { _brushControlType = BrushControlType::Drag; }

  // Authored in the template (only the y of the bounds and of the offset are used).
  Vector3 _minWorldPosition{0, -1, 0};
  Vector3 _maxWorldPosition{0, 3, 0};
  /// Where the brush waits while no finger is down (world).
  Vector3 _defaultPosition{0, 2, 0};
  /// Pixels of the reference screen the brush sits above the finger.
  Vector3 _fingerOffset{0, 250, 0};

  void Initialize(ThreadRaycaster* threadRaycaster, Brush* brush, Transform* movementTransform) override;
  void Deinitialize() override;

  /// The screen offset made from _fingerOffset for the screen height at initialisation.
  const Vector3& FINGER_OFFSET() const { return _fingerOffsetPixels; }
  bool IsDragging() const { return _isDragging; }

 private:
  void GameScreen_OnTouchActivityChanged(PointerEventData& eventData, bool touched);
  void GameScreen_OnDragged(PointerEventData& eventData);
  void SetPosition(const Vector2& pointer);

  Ref<Coil> _coil;
  Ref<Camera> _gameCamera;
  Ref<Transform> _movementTransform;
  Ref<Brush> _brush;
  Vector3 _fingerOffsetPixels{0};
  Vector3 _lastPosition{0};
  bool _isDragging = false;
  EventSubscription _touchSub, _dragSub;
};

}  // namespace sw
