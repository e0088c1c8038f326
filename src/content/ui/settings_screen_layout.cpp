#include "content/ui/screens.h"

#include "content/ui/card_screen.h"
#include "ui/settings_screen.h"

namespace sw {

GUIScreen* BuildSettingsScreen(Transform* canvas) {
  Button* close = nullptr;
  GameObject* root =
      CardScreen(canvas, "SettingsScreen", "SETTINGS", "Sound and vibration switches live here.", &close);
  auto* screen = root->AddComponent<SettingsScreen>();
  screen->_closeButton = close->SelfRef(close);
  return screen;
}

}  // namespace sw
