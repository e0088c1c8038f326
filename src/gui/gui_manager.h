#pragma once
#include "gui/gui_screen.h"
#include "platform/core/event.h"
#include "platform/core/scene_singleton.h"

#include <vector>

namespace sw {

/// Decides which full-screen panel is visible (at most one), remembers one step back, and owns the
/// transition cover that hides scene changes.
class GUIManager : public SceneSingleton<GUIManager> {
 public:
  static inline Event<ScreenTypes> OnCurrentChanged;

  void ShowScreen(ScreenTypes screenType, std::shared_ptr<IData> data = nullptr);
  void Back();
  /// The player's back action (Escape, a phone's back button): presses the active screen's back
  /// button when it is on screen and nothing is changing; true when it did.
  bool HandleBackPressed();
  /// Calls do not nest: the first false hides the cover whatever came before.
  void SetTransaction(bool active);

  GUIScreen* ActiveScreen() const { return _activeScreen.Get(); }
  GUIScreen* LastScreen() const { return _lastScreen.Get(); }
  bool IsTransactionShown() const;
  GUIScreen* FindScreen(ScreenTypes type) const;

  // Authored in the layout.
  std::vector<Ref<GUIScreen>> _screens;
  Ref<GameObject> _transactionImage;

 protected:
  void OnEnable() override;

 private:
  Ref<GUIScreen> _activeScreen;
  Ref<GUIScreen> _lastScreen;
  bool _hidAllOnce = false;
};

}  // namespace sw
