#pragma once
// The popup that tells the player why a rewarded video was not shown, or where a shared picture
// went. Lives in "General" for the whole run, on an object that stays active; the popup itself is a
// child it shows.
#include "platform/anim/animator.h"
#include "platform/core/object.h"
#include "platform/core/scene_singleton.h"
#include "platform/core/task.h"
#include "platform/ui/text.h"
#include "services/rewarded_failed_type.h"

#include <string>

namespace sw {

/// Where the popup stands: over the upper middle of the screen that asked (a video's screen keeps
/// its buttons below it), or in the top band beside the back button, over the title, where it
/// hides nothing the player just touched (the gallery's spools and their labels).
enum class PopupPlace { Middle, TopBand };

class GUISystemMesssageController : public SceneSingleton<GUISystemMesssageController> {
 public:
  static constexpr float DISPLAY_SECONDS = 2.0f;
  static constexpr const char* NO_VIDEO_TEXT = "NO VIDEO AVAILABLE";
  static constexpr const char* NO_INTERNET_TEXT = "NO INTERNET CONNECTION";
  /// Lines the popup's label has room for.
  static constexpr int MAX_LINES = 3;

  /// A place as authored: the point of the screen the popup hangs from (0-1 on each side) and the
  /// popup's centre from there, in canvas units.
  struct Spot {
    Vector2 anchor{0.5f, 0.5f};
    Vector2 offset{0, 0};
  };

  // Authored in the layout: the popup's animator (triggers "Spawn" and "Fade") and its label.
  Ref<Animator> _animator;
  Ref<Text> _message;
  Spot _middle;
  Spot _topBand;

  /// Shows the text for two seconds; a message that comes while another is up is dropped.
  void ShowPopup(const std::string& message, PopupPlace place = PopupPlace::Middle);
  /// The same for a message that ends in a file's path: laid out so a line ends only after a '/',
  /// never inside a name, with the folders in the middle given up to "…" when it is too long
  /// (platform/text/path_lines.h). LastMessage() is lead + path as one line.
  void ShowPathPopup(const std::string& lead, const std::string& path, PopupPlace place);
  bool IsBusy() const { return _isBusy; }
  /// The text the popup shows (or last showed), and how many messages it has shown.
  const std::string& LastMessage() const { return _lastMessage; }
  int ShownCount() const { return _shownCount; }
  /// The popup is on screen: shown and not yet faded out.
  bool IsVisible() const;
  /// Where the popup stands for the message it shows (or last showed).
  PopupPlace Place() const { return _place; }
  const Spot& CurrentSpot() const { return _place == PopupPlace::TopBand ? _topBand : _middle; }
  /// The popup's text for a failure.
  static std::string MessageFor(RewardedFailedType type);

 protected:
  void Awake() override;

 private:
  Task DisplayTask();
  GameObject* Popup() const;
  /// Shows `shown` on the label; false (and nothing shown) while another message is up.
  bool Show(const std::string& message, const std::string& shown, PopupPlace place);

  bool _isBusy = false;
  std::string _lastMessage;
  int _shownCount = 0;
  PopupPlace _place = PopupPlace::Middle;
};

}  // namespace sw
