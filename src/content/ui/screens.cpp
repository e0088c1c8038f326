#include "content/ui/screens.h"

#include "content/ui/hold_hint.h"
#include "content/ui/ui_kit.h"
#include "gui/gui_manager.h"
#include "meta/gallery_screen.h"
#include "meta/shop_screen.h"
#include "platform/ui/rect_transform.h"
#include "ui/game_screen.h"
#include "ui/gui_tutorial_controller.h"
#include "ui/main_screen.h"
#include "ui/restart_button.h"
#include "ui/settings_screen.h"

namespace sw {

namespace {

// Safe margins of the layout, in canvas units: the top bar sits below a phone's status area.
constexpr float TOP_BAR_Y = -190.0f;
constexpr float SIDE_MARGIN = 150.0f;

}  // namespace

GUIScreen* BuildMainScreen(Transform* canvas) {
  GameObject* root = UiKit::ScreenRoot(canvas, "MainScreen");
  auto* screen = root->AddComponent<MainScreen>();

  Text* title = UiKit::Label(root->transform(), "Title", "Spoolwright", 150, Palette::TEXT_DARK);
  UiKit::Rect(title)->Place({0.5f, 1.0f}, {1300, 200}, {0, -330});
  title->shadowColor = Color(1, 1, 1, 0.6f);

  Text* level = UiKit::Label(root->transform(), "LevelLabel", "LEVEL 1", 96, Palette::TEXT_MUTED);
  UiKit::Rect(level)->Place({0.5f, 1.0f}, {1000, 140}, {0, -500});
  screen->_levelLabel = level->SelfRef(level);

  Button* settings = UiKit::IconButton(root->transform(), "SettingsButton", IconId::Settings, 150);
  UiKit::Rect(settings)->Place({1.0f, 1.0f}, {150, 150}, {-SIDE_MARGIN, TOP_BAR_Y});
  screen->_settingsButton = settings->SelfRef(settings);

  Button* play = UiKit::TextButton(root->transform(), "PlayButton", "PLAY", {760, 250});
  UiKit::Rect(play)->Place({0.5f, 0.0f}, {760, 250}, {0, 560});
  screen->_playButton = play->SelfRef(play);

  Button* shop = UiKit::IconButton(root->transform(), "ShopButton", IconId::Shop, 200, ButtonStyle::Secondary, "SHOP");
  UiKit::Rect(shop)->Place({0.5f, 0.0f}, {200, 200}, {-330, 250});
  screen->_shopButton = shop->SelfRef(shop);

  Button* gallery =
      UiKit::IconButton(root->transform(), "GalleryButton", IconId::Gallery, 200, ButtonStyle::Secondary, "GALLERY");
  UiKit::Rect(gallery)->Place({0.5f, 0.0f}, {200, 200}, {330, 250});
  screen->_galleryButton = gallery->SelfRef(gallery);
  return screen;
}

GUIScreen* BuildGameScreen(Transform* canvas) {
  GameObject* root = UiKit::ScreenRoot(canvas, "GameScreen");
  // The screen itself is the touch surface: an invisible full-screen target behind its controls.
  UIImage* surface = root->AddComponent<UIImage>();
  surface->color = Color::Clear();
  auto* screen = root->AddComponent<GameScreen>();
  screen->_delayBeforeFinishBtnAppear = 2.0f;

  Text* level = UiKit::Label(root->transform(), "LevelLabel", "LEVEL 1", 90, Palette::TEXT_DARK);
  UiKit::Rect(level)->Place({0.5f, 1.0f}, {800, 150}, {0, TOP_BAR_Y});
  level->shadowColor = Color(1, 1, 1, 0.55f);
  screen->_levelLabel = level->SelfRef(level);

  Button* home = UiKit::IconButton(root->transform(), "HomeButton", IconId::Home, 150);
  UiKit::Rect(home)->Place({0.0f, 1.0f}, {150, 150}, {SIDE_MARGIN, TOP_BAR_Y});
  home->ListenUntilDestroyed(home->onClick, [] {
    if (GUIManager* g = GUIManager::Instance()) g->ShowScreen(ScreenTypes::Main);
  });
  screen->_homeButton = home->SelfRef(home);

  Button* restart = UiKit::IconButton(root->transform(), "RestartButton", IconId::Restart, 150);
  UiKit::Rect(restart)->Place({1.0f, 1.0f}, {150, 150}, {-SIDE_MARGIN, TOP_BAR_Y});
  auto* restartAction = restart->gameObject()->AddComponent<RestartButton>();
  restartAction->ListenUntilDestroyed(restart->onClick, [restartAction] { restartAction->OnClicked(); });

  Button* finish = UiKit::TextButton(root->transform(), "FinishButton", "DONE", {620, 220}, ButtonStyle::Primary);
  UiKit::Rect(finish)->Place({0.5f, 0.0f}, {620, 220}, {0, 330});
  screen->_finishBtn = finish->SelfRef(finish);

  GameObject* hint = BuildHoldHint(root->transform());
  auto* tutorial = root->AddComponent<GUITutorialController>();
  tutorial->_tutorialObject = hint->ref();
  tutorial->_delayBeforeShow = 1.5f;
  return screen;
}

namespace {

/// A card screen with a title, a message and a close button (screens whose content comes later).
GameObject* CardScreen(Transform* canvas, const std::string& name, const std::string& title, const std::string& message,
                       Button** close) {
  GameObject* root = UiKit::ScreenRoot(canvas, name);
  UIImage* bg = UiKit::Image(root->transform(), "Background", Color::White(), UiKit::BackgroundSprite());
  UiKit::Rect(bg)->Stretch();
  UIImage* card = UiKit::Card(root->transform(), "Card", {1160, 1100});
  UiKit::Rect(card)->Place({0.5f, 0.5f}, {1160, 1100}, {0, 60});
  Text* t = UiKit::Label(card->transform(), "Title", title, 110, Palette::TEXT_DARK);
  UiKit::Rect(t)->Place({0.5f, 1.0f}, {1000, 160}, {0, -150});
  Text* m = UiKit::Label(card->transform(), "Message", message, 62, Palette::TEXT_MUTED);
  UiKit::Rect(m)->Place({0.5f, 0.5f}, {960, 420}, {0, 20});
  *close = UiKit::TextButton(card->transform(), "CloseButton", "CLOSE", {560, 200}, ButtonStyle::Secondary);
  UiKit::Rect(*close)->Place({0.5f, 0.0f}, {560, 200}, {0, 190});
  return root;
}

}  // namespace

GUIScreen* BuildSettingsScreen(Transform* canvas) {
  Button* close = nullptr;
  GameObject* root =
      CardScreen(canvas, "SettingsScreen", "SETTINGS", "Sound and vibration switches live here.", &close);
  auto* screen = root->AddComponent<SettingsScreen>();
  screen->_closeButton = close->SelfRef(close);
  return screen;
}

GUIScreen* BuildGalleryScreen(Transform* canvas) {
  Button* back = nullptr;
  GameObject* root =
      CardScreen(canvas, "GalleryScreen", "GALLERY", "Every spool you finish gets its place in these rooms.", &back);
  back->gameObject()->SetName("BackButton");
  auto* screen = root->AddComponent<GalleryScreen>();
  screen->_backButton = back->SelfRef(back);
  return screen;
}

GUIScreen* BuildShopScreen(Transform* canvas) {
  Button* close = nullptr;
  GameObject* root =
      CardScreen(canvas, "ShopScreen", "SHOP", "New spools, threads and brushes are on their way.", &close);
  auto* screen = root->AddComponent<ShopScreen>();
  screen->_closeButton = close->SelfRef(close);
  return screen;
}

std::vector<GUIScreen*> BuildScreens(Transform* canvas) {
  return {BuildMainScreen(canvas), BuildGameScreen(canvas), BuildSettingsScreen(canvas), BuildGalleryScreen(canvas),
          BuildShopScreen(canvas)};
}

GameObject* BuildTransitionCover(Transform* canvas) {
  UIImage* cover = UiKit::Image(canvas, "TransitionCover", Color::White(), UiKit::BackgroundSprite());
  UiKit::Rect(cover)->Stretch();
  cover->raycastTarget = true;
  Text* t = UiKit::Label(cover->transform(), "CoverTitle", "Spoolwright", 150, Palette::TEXT_DARK);
  UiKit::Rect(t)->Place({0.5f, 0.5f}, {1300, 220}, {0, 0});
  cover->gameObject()->SetActive(false);
  return cover->gameObject();
}

}  // namespace sw
