/*
 * Lays out a plain message card over a dimmed scene and hands its close button back to the caller.
 */
#include "content/ui/card_screen.h"

#include "content/ui/ui_kit.h"
#include "platform/ui/rect_transform.h"

namespace sw {

// close must not be null, as the button is written through it. No click action is attached here;
// that is left to the caller.
GameObject* CardScreen(Transform* canvas, const std::string& name, const std::string& title, const std::string& message,
                       Button** close) {
  GameObject* root = UiKit::ScreenRoot(canvas, name);
  // The scene stays in view behind the card, dimmed, and the dim catches the touches meant for it.
  UIImage* dim = UiKit::Image(root->transform(), "Dim", Palette::OVERLAY);
  UiKit::Rect(dim)->Stretch();
  UIImage* card = UiKit::Card(root->transform(), "Card", {1160, 1100});
  UiKit::Rect(card)->Place({0.5f, 0.5f}, {1160, 1100}, {0, 60});
  Text* t = UiKit::Label(card->transform(), "Title", title, 110, Palette::TEXT_DARK);
  // The anchor is a fraction of the card, so the title hangs 150 below the top edge while the
  // button stands 190 above the bottom one.
  UiKit::Rect(t)->Place({0.5f, 1.0f}, {1000, 160}, {0, -150});
  Text* m = UiKit::Label(card->transform(), "Message", message, 62, Palette::TEXT_MUTED);
  UiKit::Rect(m)->Place({0.5f, 0.5f}, {960, 420}, {0, 20});
  *close = UiKit::TextButton(card->transform(), "CloseButton", "CLOSE", {560, 200}, ButtonStyle::Secondary);
  UiKit::Rect(*close)->Place({0.5f, 0.0f}, {560, 200}, {0, 190});
  return root;
}

}  // namespace sw
