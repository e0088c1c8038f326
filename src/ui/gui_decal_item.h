#pragma once
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/pointer_event_data.h"

#include <string>

namespace sw {

class Camera;
class Decoration;
class Text;
class UIImage;
struct GeneralDecorationInfo;

/// One decal button: shows its kind's icon and how many more it gives, and hands a new decoration
/// of its kind to a finger that drags out of it. Hides itself when it has given its last one.
class GUIDecalItem : public Component, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
 public:
  /// How far (screen pixels) a finger must move from where it went down before a decoration
  /// comes out, so a tap never makes one.
  static constexpr float DRAG_THRESHOLD = 50.0f;
  /// The icon's opacity while the decoration it handed out is held: it has left the card.
  static constexpr float OUT_ALPHA = 0.35f;

  /// False when an item hides itself.
  static inline Event<bool> OnItemActivityChanged;

  Ref<UIImage> _image;
  Ref<GameObject> _tutorialObject;
  /// Shows the count; may be absent.
  Ref<Text> _countLabel;

  void Initialize(const GeneralDecorationInfo& info, int count);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

  GameObject* TutorialObject() const { return _tutorialObject.Get(); }
  const std::string& KindId() const { return _kindId; }
  int TargetCount() const { return _targetCount; }
  bool IsDragging() const { return _isDragging; }
  /// The decoration this item handed out and a finger still drags, or null.
  Decoration* HeldDecoration() const { return _decoration.Get(); }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void Decoration_OnPlaced(Decoration* decoration);
  void ShowCount();
  void ShowIcon();
  void LetGo();

  Ref<Decoration> _decoration;
  Vector2 _startTouchPosition{0};
  std::string _kindId;
  int _targetCount = 0;
  Ref<Camera> _gameCamera;
  bool _isDragging = false;
  /// A press reached this item and has not been released: drags without one are not ours.
  bool _pressed = false;
};

}  // namespace sw
