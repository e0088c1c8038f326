/*
 * Builds the play screen in one pass: the root object carries the touch surface and the GameScreen
 * component, and the controls are added below it as children. GameScreen and the tutorial
 * controller receive handles to the objects they work with, while the home and restart buttons get
 * their click callbacks here. The HUD, colour palette, decal row and hints come from their own
 * builders. The caller gets the GameScreen component, not the root object.
 */
#include "content/ui/screens.h"

#include "content/tuning/tuning.h"
#include "content/ui/color_palette.h"
#include "content/ui/decoration_palette_layout.h"
#include "content/ui/hold_hint.h"
#include "content/ui/level_hud.h"
#include "content/ui/screen_layout.h"
#include "content/ui/ui_kit.h"
#include "content/ui/ui_tuning.h"
#include "gui/gui_manager.h"
#include "platform/ui/rect_transform.h"
#include "ui/game_screen.h"
#include "ui/gui_tutorial_controller.h"
#include "ui/restart_button.h"

namespace sw {

GUIScreen* BuildGameScreen(Transform* canvas) {
  GameObject* root = UiKit::ScreenRoot(canvas, "GameScreen");
  // The screen itself is the touch surface: an invisible full-screen target behind its controls.
  UIImage* surface = root->AddComponent<UIImage>();
  surface->color = Color::Clear();
  auto* screen = root->AddComponent<GameScreen>();
  screen->_delayBeforeFinishBtnAppear = Tuning::Get<UiTuning>().finishButtonDelay;

  Text* level = UiKit::Label(root->transform(), "LevelLabel", "LEVEL 1", 90, Palette::TEXT_DARK);
  UiKit::Rect(level)->Place({0.5f, 1.0f}, {800, 150}, {0, ScreenLayout::TOP_BAR_Y});
  level->shadowColor = Color(1, 1, 1, 0.55f);
  screen->_levelLabel = level->SelfRef(level);

  Button* home = UiKit::IconButton(root->transform(), "HomeButton", IconId::Home, 150);
  UiKit::Rect(home)->Place({0.0f, 1.0f}, {150, 150}, {ScreenLayout::SIDE_MARGIN, ScreenLayout::TOP_BAR_Y});
  // The manager is looked up at the moment of the press, so a press with no GUIManager instance
  // does nothing.
  home->ListenUntilDestroyed(home->onClick, [] {
    if (GUIManager* g = GUIManager::Instance()) g->ShowScreen(ScreenTypes::Main);
  });
  screen->_homeButton = home->SelfRef(home);

  Button* restart = UiKit::IconButton(root->transform(), "RestartButton", IconId::Restart, 150);
  UiKit::Rect(restart)->Place({1.0f, 1.0f}, {150, 150}, {-ScreenLayout::SIDE_MARGIN, ScreenLayout::TOP_BAR_Y});
  auto* restartAction = restart->gameObject()->AddComponent<RestartButton>();
  // The subscription goes through restartAction itself, so it ends with the component whose raw
  // pointer the lambda captures.
  restartAction->ListenUntilDestroyed(restart->onClick, [restartAction] { restartAction->OnClicked(); });

  Button* finish = UiKit::TextButton(root->transform(), "FinishButton", "DONE", {620, 220}, ButtonStyle::Primary);
  UiKit::Rect(finish)->Place({0.5f, 0.0f}, {620, 220}, {0, 330});
  screen->_finishBtn = finish->SelfRef(finish);

  BuildLevelHud(root->transform());
  BuildColorPalette(root->transform());

  GameObject* hint = BuildHoldHint(root->transform());
  auto* tutorial = root->AddComponent<GUITutorialController>();
  tutorial->_tutorialObject = hint->ref();
  tutorial->_delayBeforeShow = Tuning::Get<UiTuning>().holdHintDelay;

  // The decal row has to exist first, because the hints take its controller; nesting the calls
  // fixes that order.
  BuildStageHints(root->transform(), BuildDecalPalette(root->transform()));
  return screen;
}

}  // namespace sw
