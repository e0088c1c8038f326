#include "ui/settings_screen.h"

#include "gui/gui_manager.h"

namespace sw {

void SettingsScreen::OnEnable() {
  if (Button* b = _closeButton.Get())
    ListenWhileEnabled(b->onClick, [] {
      if (GUIManager* g = GUIManager::Instance()) g->ShowScreen(ScreenTypes::Main);
    });
}

}  // namespace sw
