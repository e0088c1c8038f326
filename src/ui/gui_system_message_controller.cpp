/*
 * Shows one short message at a time in an animated popup, fed by failed rewarded videos and by
 * direct calls. Both public entry points end in Show, which claims _isBusy, writes the label and
 * starts DisplayTask; that task fires "Spawn", waits, fires "Fade" and frees the popup for the
 * next message. Messages are not queued.
 */
#include "ui/gui_system_message_controller.h"

#include "platform/text/path_lines.h"
#include "platform/ui/rect_transform.h"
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
  // The popup is the animator's own object, and it stays off until the first message.
  if (GameObject* popup = Popup()) popup->SetActive(false);
}

GameObject* GUISystemMesssageController::Popup() const {
  Animator* a = _animator.Get();
  return a ? a->gameObject() : nullptr;
}

bool GUISystemMesssageController::IsVisible() const {
  Animator* a = _animator.Get();
  // DisplayTask fades the popup without deactivating its object, so being active does not prove it
  // can be seen; the animator's state has to be read as well.
  return a && a->gameObject()->activeInHierarchy() && a->CurrentState() != "Hidden" && !a->CurrentState().empty();
}

void GUISystemMesssageController::ShowPopup(const std::string& message, PopupPlace place) {
  Show(message, message, place);
}

void GUISystemMesssageController::ShowPathPopup(const std::string& lead, const std::string& path, PopupPlace place) {
  std::string message = lead;
  message += path;
  // Show makes the same test, but testing here spares laying out a message that would be dropped.
  if (_isBusy) return;
  std::string shown = message;
  Text* label = _message.Get();
  if (label) {
    if (std::shared_ptr<Font> font = label->activeFont()) {
      PathLinesLayout layout;
      layout.fontSize = label->fontSize;
      if (auto* rect = label->GetComponent<RectTransform>()) layout.maxWidth = rect->rect().width;
      layout.maxLines = MAX_LINES;
      // Without a label, a font or a width above zero, the plain joined text is shown instead.
      if (layout.maxWidth > 0) shown = LayOutPathLines(*font, layout, lead, path);
    }
  }
  Show(message, shown, place);
}

bool GUISystemMesssageController::Show(const std::string& message, const std::string& shown, PopupPlace place) {
  if (_isBusy) return false;
  _place = place;
  if (GameObject* popup = Popup()) popup->SetActive(true);
  if (Text* t = _message.Get()) t->SetText(shown);
  // The unbroken message is kept here, while the label may hold a version split into lines.
  _lastMessage = message;
  ++_shownCount;
  // Set before the task's first wait, so a second failure in the same frame is dropped too.
  _isBusy = true;
  StartTask(DisplayTask());
  return true;
}

Task GUISystemMesssageController::DisplayTask() {
  _isBusy = true;
  if (Animator* a = _animator.Get()) a->SetTrigger("Spawn");
  co_await Seconds(DISPLAY_SECONDS);
  if (Animator* a = _animator.Get()) a->SetTrigger("Fade");
  // Freed as the fade begins, not when it ends, so a new message can already be accepted during
  // the fade.
  _isBusy = false;
}

}  // namespace sw
