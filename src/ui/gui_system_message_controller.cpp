#include "ui/gui_system_message_controller.h"

#include "services/advertising_manager.h"

namespace sw {

std::string GUISystemMesssageController::MessageFor(RewardedFailedType type) {
  switch (type) {
    case RewardedFailedType::NoVideoAvailable: return NO_VIDEO_TEXT;
    case RewardedFailedType::NoInternet: return NO_INTERNET_TEXT;
    case RewardedFailedType::None: break;
  }
  return "";
}

void GUISystemMesssageController::Awake() {
  ListenUntilDestroyed(AdvertisingManager::OnRewardedShowFailed,
                       [this](RewardedFailedType type) { ShowPopup(MessageFor(type)); });
  if (GameObject* popup = Popup()) popup->SetActive(false);
}

GameObject* GUISystemMesssageController::Popup() const {
  Animator* a = _animator.Get();
  return a ? a->gameObject() : nullptr;
}

bool GUISystemMesssageController::IsVisible() const {
  Animator* a = _animator.Get();
  return a && a->gameObject()->activeInHierarchy() && a->CurrentState() != "Hidden" && !a->CurrentState().empty();
}

void GUISystemMesssageController::ShowPopup(const std::string& message) {
  if (_isBusy) return;
  if (GameObject* popup = Popup()) popup->SetActive(true);
  if (Text* t = _message.Get()) t->SetText(message);
  _lastMessage = message;
  ++_shownCount;
  // Set before the task's first wait, so a second failure in the same frame is dropped too.
  _isBusy = true;
  StartTask(DisplayTask());
}

Task GUISystemMesssageController::DisplayTask() {
  _isBusy = true;
  if (Animator* a = _animator.Get()) a->SetTrigger("Spawn");
  co_await Seconds(DISPLAY_SECONDS);
  if (Animator* a = _animator.Get()) a->SetTrigger("Fade");
  _isBusy = false;
}

}  // namespace sw
