/*
 * Builds the rating dialog: a dimmed backdrop, a card with stars and text, and two buttons. The
 * RateUsScreen component receives both store addresses and handles to the buttons; no click is
 * handled here and no platform is chosen.
 */
#include "content/ui/screens.h"

#include "content/ui/ui_kit.h"
#include "platform/ui/rect_transform.h"
#include "ui/rate_us_screen.h"

namespace sw {

// The game's own store listings.
constexpr const char* ANDROID_STORE_URL = "https://play.google.com/store/apps/details?id=com.spoolwright.game";
constexpr const char* IOS_STORE_URL = "https://apps.apple.com/app/spoolwright/id6470000000";

GUIScreen* BuildRateUsScreen(Transform* canvas) {
  GameObject* root = UiKit::ScreenRoot(canvas, "RateUsScreen");
  UIImage* dim = UiKit::Image(root->transform(), "Dim", Palette::OVERLAY);
  UiKit::Rect(dim)->Stretch();
  // Held in one constant because the card is created with a size and then placed with one, and the
  // two have to agree.
  const Vector2 size{1160, 1400};
  UIImage* card = UiKit::Card(root->transform(), "Card", size);
  UiKit::Rect(card)->Place({0.5f, 0.5f}, size, {0, 60});
  Transform* c = card->transform();

  Text* title = UiKit::Label(c, "Title", "ENJOYING SPOOLWRIGHT?", 80, Palette::TEXT_DARK);
  UiKit::Rect(title)->Place({0.5f, 1.0f}, {1060, 150}, {0, -130});
  // Five gold stars: what the player is asked for, before a word is read.
  for (int i = 0; i < 5; ++i) {
    UIImage* star = UiKit::Image(c, "Star" + std::to_string(i), Color::White(), UiKit::ColorIconSprite(IconId::Star));
    star->raycastTarget = false;
    // Raises the stars into a shallow arch: lifts of 0, 12, 30, 12 and 0 from left to right.
    const float lift = i == 2 ? 30.0f : (i == 1 || i == 3 ? 12.0f : 0.0f);
    // Subtracting 2 centres the five stars, at x = -370, -185, 0, 185 and 370; at 170 wide each,
    // they stand 15 apart.
    UiKit::Rect(star)->Place({0.5f, 1.0f}, {170, 170}, {(i - 2) * 185.0f, -330 + lift});
  }
  Text* message = UiKit::Label(c, "Message", "Tell us with a rating in the store.\nIt helps more than you think!", 60,
                               Palette::TEXT_MUTED);
  UiKit::Rect(message)->Place({0.5f, 1.0f}, {1000, 220}, {0, -570});

  auto* screen = root->AddComponent<RateUsScreen>();
  screen->_androidUrl = ANDROID_STORE_URL;
  screen->_iosUrl = IOS_STORE_URL;
  Button* rate = UiKit::TextButton(c, "RateUsButton", "RATE US", {640, 220}, ButtonStyle::Primary);
  UiKit::Rect(rate)->Place({0.5f, 0.0f}, {640, 220}, {0, 330});
  screen->_rateUsBtn = rate->SelfRef(rate);
  Button* close = UiKit::TextButton(c, "CloseButton", "NOT NOW", {520, 170}, ButtonStyle::Ghost);
  // The lower button ends at 120 + 170 = 290, which leaves 40 below the one at 330.
  UiKit::Rect(close)->Place({0.5f, 0.0f}, {520, 170}, {0, 120});
  screen->_closeBtn = close->SelfRef(close);
  return screen;
}

}  // namespace sw
