/*
 * Keeps a toggle's graphic in step with its state, whether a click, a caller or enabling triggers
 * the update.
 */
#include "platform/ui/button.h"

#include "platform/ui/canvas_group.h"

namespace sw {

void Toggle::ShowGraphic() {
  if (GameObject* g = graphic.Get()) g->SetActive(isOn_);
}

void Toggle::SetIsOn(bool v) {
  if (isOn_ == v) return;
  // State and graphic are updated before the event, so listeners see the new value.
  isOn_ = v;
  ShowGraphic();
  onValueChanged.Raise(v);
}

void Toggle::SetIsOnWithoutNotify(bool v) {
  isOn_ = v;
  ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !interactable || !CanvasGroup::AllowsInteraction(transform())) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() { ShowGraphic(); }

}  // namespace sw
