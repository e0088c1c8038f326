/*
 * Shows the saved key count as a row of icons, set at once on enabling and, on each later change,
 * updated between the row's slide in and slide out.
 */
#include "ui/gui_key_controller.h"

#include "model/saves/saves.h"
#include "platform/anim/animator.h"

namespace sw {

void GUIKeyController::UpdateKeys(int count) {
  for (std::size_t i = 0; i < _keyObjects.size(); ++i)
    if (GameObject* key = _keyObjects[i].Get()) key->SetActive(static_cast<int>(i) < count);
}

int GUIKeyController::VisibleKeys() const {
  int n = 0;
  for (const Ref<GameObject>& key : _keyObjects)
    if (GameObject* k = key.Get(); k && k->activeSelf()) ++n;
  return n;
}

void GUIKeyController::OnEnable() {
  ListenWhileEnabled(Saves::ChestKeysCount().OnValueChanged, [this](int) { StartTask(ShowTask()); });
  UpdateKeys(Saves::ChestKeysCount().Value());
}

Task GUIKeyController::ShowTask() {
  // Each change has its own task; changes in quick succession run side by side.
  if (Animator* a = _animator.Get()) a->SetTrigger("In");
  co_await Seconds(COUNT_DELAY);
  // Read again after the wait, so overlapping tasks show the latest count and not the one that
  // started them.
  UpdateKeys(Saves::ChestKeysCount().Value());
  co_await Seconds(_showDuration);
  if (Animator* a = _animator.Get()) a->SetTrigger("Out");
}

}  // namespace sw
