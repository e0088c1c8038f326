/*
 * Lays out the main menu and hands its level label and four buttons to the MainScreen component as
 * handles. No click callback is attached here, so a new button needs both a handle on MainScreen
 * and handling there.
 */
#include "content/ui/screens.h"

#include "content/ui/screen_layout.h"
#include "content/ui/ui_kit.h"
#include "platform/ui/rect_transform.h"
#include "ui/main_screen.h"

namespace sw {

GUIScreen* BuildMainScreen(Transform* canvas) {
  GameObject* root = UiKit::ScreenRoot(canvas, "MainScreen");
  auto* screen = root->AddComponent<MainScreen>();

  Text* title = UiKit::Label(root->transform(), "Title", "Spoolwright", 150, Palette::TEXT_DARK);
  // Offsets from a top anchor are negative and run downwards: the title starts at -330 and is 200
  // high, so it ends at -530, and the label box at -500 overlaps it by 30.
  UiKit::Rect(title)->Place({0.5f, 1.0f}, {1300, 200}, {0, -330});
  title->shadowColor = Color(1, 1, 1, 0.6f);

  Text* level = UiKit::Label(root->transform(), "LevelLabel", "LEVEL 1", 96, Palette::TEXT_MUTED);
  UiKit::Rect(level)->Place({0.5f, 1.0f}, {1000, 140}, {0, -500});
  screen->_levelLabel = level->SelfRef(level);

  Button* settings = UiKit::IconButton(root->transform(), "SettingsButton", IconId::Settings, 150);
  // Anchored to the right edge, so the margin is negated to move the button inwards.
  UiKit::Rect(settings)->Place({1.0f, 1.0f}, {150, 150}, {-ScreenLayout::SIDE_MARGIN, ScreenLayout::TOP_BAR_Y});
  screen->_settingsButton = settings->SelfRef(settings);

  Button* play = UiKit::TextButton(root->transform(), "PlayButton", "PLAY", {760, 250});
  UiKit::Rect(play)->Place({0.5f, 0.0f}, {760, 250}, {0, 560});
  screen->_playButton = play->SelfRef(play);

  Button* shop = UiKit::IconButton(root->transform(), "ShopButton", IconId::Shop, 200, ButtonStyle::Secondary, "SHOP");
  // Shop and gallery mirror each other at x = -330 and 330. Both reach up to 250 + 200 = 450,
  // which leaves 110 below the play button at 560.
  UiKit::Rect(shop)->Place({0.5f, 0.0f}, {200, 200}, {-330, 250});
  screen->_shopButton = shop->SelfRef(shop);

  Button* gallery =
      UiKit::IconButton(root->transform(), "GalleryButton", IconId::Gallery, 200, ButtonStyle::Secondary, "GALLERY");
  UiKit::Rect(gallery)->Place({0.5f, 0.0f}, {200, 200}, {330, 250});
  screen->_galleryButton = gallery->SelfRef(gallery);
  return screen;
}

}  // namespace sw
