#include "ui/settings_screen.h"

#include "ui/gui_manager.h"

namespace sw {

void SettingsScreen::OnEnable() {
  if (Button* b = _closeButton.Get())
    _closeSub = b->onClick.Subscribe([] {
      if (GUIManager* g = GUIManager::Instance()) g->ShowScreen(ScreenTypes::Main);
    });
}

void SettingsScreen::OnDisable() {
  if (Button* b = _closeButton.Get()) b->onClick.Unsubscribe(_closeSub);
}

}  // namespace sw
