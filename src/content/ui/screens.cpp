/*
 * Runs one fixed table of builder functions over a canvas, so the table's order sets both the
 * creation order and the order of the returned list. The cover is built separately and is not in
 * that list.
 */
#include "content/ui/screens.h"

#include "content/ui/ui_kit.h"
#include "platform/ui/rect_transform.h"

namespace sw {

const std::vector<ScreenBuilder>& ScreenBuilders() {
  static const std::vector<ScreenBuilder> builders = {BuildMainScreen,    BuildGameScreen, BuildSettingsScreen,
                                                      BuildGalleryScreen, BuildShopScreen, BuildRateUsScreen,
                                                      BuildResultScreen};
  return builders;
}

std::vector<GUIScreen*> BuildScreens(Transform* canvas) {
  std::vector<GUIScreen*> screens;
  for (ScreenBuilder build : ScreenBuilders()) screens.push_back(build(canvas));
  return screens;
}

GameObject* BuildTransitionCover(Transform* canvas) {
  UIImage* cover = UiKit::Image(canvas, "TransitionCover", Color::White(), UiKit::BackgroundSprite());
  UiKit::Rect(cover)->Stretch();
  cover->raycastTarget = true;
  Text* t = UiKit::Label(cover->transform(), "CoverTitle", "Spoolwright", 150, Palette::TEXT_DARK);
  UiKit::Rect(t)->Place({0.5f, 0.5f}, {1300, 220}, {0, 0});
  // Handed over inactive, so it neither shows nor catches touches until the caller activates the
  // returned object.
  cover->gameObject()->SetActive(false);
  return cover->gameObject();
}

}  // namespace sw
