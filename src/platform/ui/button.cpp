/*
 * Drives a button's tint, press squash and click events from pointer input. Pointer down stores
 * the scale and shrinks it; EndPress restores it on release, on disabling or when interaction is
 * lost. ApplyLook derives the tint from the current state, so it can be called at any time.
 */
#include "platform/ui/button.h"

#include "platform/ui/canvas_group.h"

namespace sw {

Graphic* Button::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<UIImage>();
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(transform()); }

void Button::SetInteractable(bool value) {
  interactable = value;
  if (!IsInteractable()) EndPress();
  ApplyLook();
}

void Button::ApplyLook() {
  Graphic* target = Target();
  // A target swapped since the last look gets its plain colour back.
  if (Graphic* old = tinted_.Get(); old && old != target) old->tint = Color::White();
  // Remembers what was tinted, so the next call can reset it if the target changes.
  tinted_ = target ? target->SelfRef(target) : Ref<Graphic>();
  if (!target) return;
  if (!IsInteractable())
    target->tint = DISABLED_TINT;
  else
    target->tint = pressed_ ? PRESSED_TINT : Color::White();
}

void Button::EndPress() {
  if (!pressed_) return;
  pressed_ = false;
  // Only undo our own squash: an animation that took over the scale meanwhile keeps it.
  if (transform()->localScale() == pressedScale_) transform()->SetLocalScale(scaleBeforePress_);
}

// A second press while held is ignored, or the squashed scale would be saved as the one to
// restore.
void Button::OnPointerDown(PointerEventData&) {
  if (!IsInteractable() || pressed_) return;
  pressed_ = true;
  scaleBeforePress_ = transform()->localScale();
  pressedScale_ = scaleBeforePress_ * Vector3(PRESSED_SCALE, PRESSED_SCALE, 1.0f);
  transform()->SetLocalScale(pressedScale_);
  ApplyLook();
}

void Button::OnPointerUp(PointerEventData&) {
  EndPress();
  ApplyLook();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Raise();
  OnAnyPressed.Raise();
}

void Button::OnEnable() { ApplyLook(); }

void Button::OnDisable() {
  EndPress();
  ApplyLook();
}

// Checked each frame because interactability also depends on canvas groups, not just
// SetInteractable.
void Button::LateUpdate() {
  if (pressed_ && !IsInteractable()) EndPress();
  ApplyLook();
}

}  // namespace sw
