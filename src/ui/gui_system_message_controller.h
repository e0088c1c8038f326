#pragma once
// The popup that tells the player why a rewarded video was not shown. Lives in "General" for the
// whole run, on an object that stays active; the popup itself is a child it shows.
#include "platform/anim/animator.h"
#include "platform/core/object.h"
#include "platform/core/scene_singleton.h"
#include "platform/core/task.h"
#include "platform/ui/text.h"
#include "services/rewarded_failed_type.h"

#include <string>

namespace sw {

class GUISystemMesssageController : public SceneSingleton<GUISystemMesssageController> {
 public:
  static constexpr float DISPLAY_SECONDS = 2.0f;
  static constexpr const char* NO_VIDEO_TEXT = "NO VIDEO AVAILABLE";
  static constexpr const char* NO_INTERNET_TEXT = "NO INTERNET CONNECTION";

  // Authored in the layout: the popup's animator (triggers "Spawn" and "Fade") and its label.
  Ref<Animator> _animator;
  Ref<Text> _message;

  /// Shows the text for two seconds; a message that comes while another is up is dropped.
  void ShowPopup(const std::string& message);
  bool IsBusy() const { return _isBusy; }
  /// The text the popup shows (or last showed), and how many messages it has shown.
  const std::string& LastMessage() const { return _lastMessage; }
  int ShownCount() const { return _shownCount; }
  /// The popup is on screen: shown and not yet faded out.
  bool IsVisible() const;
  /// The popup's text for a failure.
  static std::string MessageFor(RewardedFailedType type);

 protected:
  void Awake() override;

 private:
  Task DisplayTask();
  GameObject* Popup() const;

  bool _isBusy = false;
  std::string _lastMessage;
  int _shownCount = 0;
};

}  // namespace sw
