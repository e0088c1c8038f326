#include "content/ui/screens.h"

#include "content/ui/ui_kit.h"
#include "ui/progress_notice.h"

namespace sw {

GameObject* BuildProgressNotice(Transform* canvas) {
  // Under the level label and over every screen and the cover, so it is read whatever shows.
  GameObject* root = UiKit::ScreenRoot(canvas, "ProgressNotice");
  UIImage* card = UiKit::Card(root->transform(), "ProgressNoticeCard", {1200, 300});
  UiKit::Rect(card)->Place({0.5f, 1.0f}, {1200, 300}, {0, -520});
  card->raycastTarget = true;
  Text* text = UiKit::Label(card->transform(), "ProgressNoticeText",
                            "Progress will not be kept: the game cannot write its data folder", 58, Palette::TEXT_DARK);
  UiKit::Rect(text)->Stretch(60, 40, 60, 40);
  auto* notice = root->AddComponent<ProgressNotice>();
  notice->_panel = card->gameObject()->ref();
  card->gameObject()->SetActive(false);
  return root;
}

}  // namespace sw
