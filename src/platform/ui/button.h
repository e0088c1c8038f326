#pragma once
#include "platform/core/event.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_event_data.h"

namespace sw {

/// A pressable control. Press feedback: the target graphic darkens and the object squashes slightly.
class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  static constexpr Color PRESSED_TINT{0.85f, 0.85f, 0.85f, 1.0f};
  static constexpr Color DISABLED_TINT{0.6f, 0.6f, 0.6f, 0.6f};
  static constexpr float PRESSED_SCALE = 0.95f;

  Event<> onClick;
  /// Any button's press, after its own onClick: the game's tap sound listens here.
  static inline Event<> OnAnyPressed;
  bool interactable = true;
  /// The graphic tinted on press (defaults to the UIImage on the same object).
  Ref<Graphic> targetGraphic;
  /// Raises onClick as if the player had tapped it (the harness goes through the event system instead).
  void Press();

  bool IsPressed() const { return pressed_; }
  /// interactable, and no CanvasGroup above says otherwise.
  bool IsInteractable() const;
  /// Sets interactable and shows it at once (a plain write to the field shows by the next LateUpdate).
  void SetInteractable(bool value);

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Keeps the look in step with interactable, which game code may flip directly.
  void LateUpdate() override;

 private:
  Graphic* Target() const;
  void ApplyLook();
  void EndPress();

  bool pressed_ = false;
  Vector3 scaleBeforePress_{1};
  Vector3 pressedScale_{1};
  Ref<Graphic> tinted_;
};

class Toggle : public Component, public IPointerClickHandler {
 public:
  Event<bool> onValueChanged;
  bool interactable = true;
  /// Shown while on (e.g. a knob or check mark).
  Ref<GameObject> graphic;

  bool isOn() const { return isOn_; }
  /// Raises onValueChanged when the value changes.
  void SetIsOn(bool v);
  /// Sets without the event (initial state from settings).
  void SetIsOnWithoutNotify(bool v);

  void OnPointerClick(PointerEventData& e) override;

 protected:
  void OnEnable() override;

 private:
  void ShowGraphic();

  bool isOn_ = true;
};

}  // namespace sw
