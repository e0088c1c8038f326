#include "content/ui/screens.h"

#include "content/ui/screen_layout.h"
#include "content/ui/ui_kit.h"
#include "platform/ui/rect_transform.h"
#include "ui/gui_soft_currency_counter.h"
#include "ui/result_screen.h"

namespace sw {

namespace {

constexpr Vector2 CARD_SIZE{1240, 960};
constexpr float BAR_WIDTH = 1000;
constexpr float BAR_HEIGHT = 64;
// The display's own stars: where they sit on the bar and when they light.
constexpr float STAR_FACTORS[] = {0.3f, 0.6f, 0.85f};
constexpr int ADS_REWARD_MULTIPLIER = 3;
constexpr float SHOW_DURATION = 1.5f;

UIImage* Icon(Transform* parent, const std::string& name, IconId icon, Vector2 anchor, float size, Vector2 offset,
              bool color = true) {
  UIImage* img = UiKit::Image(parent, name, color ? Color::White() : Palette::TEXT_LIGHT,
                              color ? UiKit::ColorIconSprite(icon) : UiKit::IconSprite(icon));
  UiKit::Rect(img)->Place(anchor, {size, size}, offset);
  img->raycastTarget = false;
  return img;
}

}  // namespace

GUIScreen* BuildResultScreen(Transform* canvas) {
  GameObject* root = UiKit::ScreenRoot(canvas, "ResultScreen");
  // The finished spool stays in view above the card; the dim keeps the card's text readable.
  UIImage* dim = UiKit::Image(root->transform(), "Dim", Color::Hex(0x3B2A55, 0.25f));
  UiKit::Rect(dim)->Stretch();
  auto* screen = root->AddComponent<ResultScreen>();
  screen->_adsRewardMultiplier = ADS_REWARD_MULTIPLIER;

  Text* title = UiKit::Label(root->transform(), "Title", "LEVEL COMPLETE!", 120, Palette::TEXT_DARK);
  UiKit::Rect(title)->Place({0.5f, 1.0f}, {1300, 180}, {0, ScreenLayout::TOP_BAR_Y - 260});
  title->shadowColor = Color(1, 1, 1, 0.6f);

  UIImage* card = UiKit::Card(root->transform(), "Card", CARD_SIZE);
  UiKit::Rect(card)->Place({0.5f, 0.0f}, CARD_SIZE, {0, 50});
  Transform* c = card->transform();

  // The bar: a track and the fill growing from its left end.
  UIImage* track = UiKit::Image(c, "ProgressTrack", Palette::PANEL_LIP);
  UiKit::Rect(track)->Place({0.5f, 1.0f}, {BAR_WIDTH, BAR_HEIGHT}, {0, -215});
  track->raycastTarget = false;
  UIImage* fill = UiKit::Image(track->transform(), "ProgressFill", Palette::GOLD);
  RectTransform* fillRect = UiKit::Rect(fill);
  fillRect->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
  fillRect->SetPivot({0.0f, 0.5f});
  fillRect->SetAnchoredPosition({0, 0});
  fillRect->SetSizeDelta({0, 0});
  fill->raycastTarget = false;

  auto* progress = card->gameObject()->AddComponent<GUIResultProgress>();
  progress->_sliderRectTransform = fillRect->SelfRef(fillRect);
  progress->_minRectSize = 24;
  progress->_maxRectSize = BAR_WIDTH;
  progress->_showDuration = SHOW_DURATION;
  for (int i = 0; i < 3; ++i) {
    const float x = STAR_FACTORS[i] * BAR_WIDTH - BAR_WIDTH / 2;
    // An empty socket under each star, so the unlit ones show what is still to win.
    UIImage* socket = Icon(c, "StarSocket" + std::to_string(i), IconId::Star, {0.5f, 1.0f}, 150, {x, -50}, false);
    socket->color = Palette::PANEL_LIP;
    UIImage* star = Icon(c, "Star" + std::to_string(i), IconId::Star, {0.5f, 1.0f}, 170, {x, -40});
    progress->_starInfos.push_back({star->gameObject()->ref(), STAR_FACTORS[i]});
  }
  Text* percent = UiKit::Label(c, "ProgressLabel", "0%", 110, Palette::TEXT_DARK);
  UiKit::Rect(percent)->Place({0.5f, 1.0f}, {600, 130}, {-280, -300});
  progress->_progressLabel = percent->SelfRef(percent);
  screen->_guiProgress = progress->SelfRef(progress);

  // The reward of the reached tier, and the keys held.
  Icon(c, "IncomeCoin", IconId::Coin, {0.5f, 1.0f}, 110, {-120, -500});
  Text* income = UiKit::Label(c, "IncomeLabel", "+0", 96, Palette::GOLD_DARK, TextAnchor::MiddleLeft);
  UiKit::Rect(income)->Place({0.5f, 1.0f}, {300, 130}, {240, -300});
  screen->_incomeLabel = income->SelfRef(income);
  Icon(c, "IncomeCoin", IconId::Coin, {0.5f, 1.0f}, 100, {30, -315});
  auto* keys = card->gameObject()->AddComponent<GUIResultKeyController>();
  for (int i = 0; i < 3; ++i) {
    const Vector2 at{(i - 1) * 120.0f, -425};
    UIImage* socket = Icon(c, "KeySocket" + std::to_string(i), IconId::Key, {0.5f, 1.0f}, 90, at, false);
    socket->color = Palette::PANEL_LIP;
    UIImage* key = Icon(c, "Key" + std::to_string(i), IconId::Key, {0.5f, 1.0f}, 100, at);
    keys->_keys.push_back(key->gameObject()->ref());
  }

  // The video claim: the multiplied sum on a big button; the plain claim under it.
  Button* ads = UiKit::TextButton(c, "ClaimAdsButton", "0", {760, 220}, ButtonStyle::Primary);
  UiKit::Rect(ads)->Place({0.5f, 0.0f}, {760, 220}, {0, 205});
  Text* adsLabel = ads->GetComponentInChildren<Text>();
  UiKit::Rect(adsLabel)->Stretch(150, 28, 150, 0);
  Icon(ads->transform(), "VideoIcon", IconId::Play, {0.0f, 0.5f}, 110, {60, 14}, false);
  Icon(ads->transform(), "AdsCoin", IconId::Coin, {1.0f, 0.5f}, 100, {-60, 14});
  screen->_claimAdsRewardButton = ads->SelfRef(ads);
  screen->_adsIncomeLabel = adsLabel->SelfRef(adsLabel);
  Button* plain = UiKit::TextButton(c, "ClaimButton", "CLAIM", {460, 150}, ButtonStyle::Ghost);
  UiKit::Rect(plain)->Place({0.5f, 0.0f}, {460, 140}, {0, 50});
  screen->_claimRewardButton = plain->SelfRef(plain);
  return screen;
}

GameObject* BuildSoftCurrencyCounter(Transform* canvas) {
  GameObject* root = GameObject::CreateWith<RectTransform>("SoftCurrencyCounter", canvas);
  UiKit::Rect(root)->Place({0.0f, 1.0f}, {420, 140}, {ScreenLayout::SIDE_MARGIN, ScreenLayout::TOP_BAR_Y});
  // Hidden until the first screen that deals in money comes up.
  GameObject* view = GameObject::CreateWith<RectTransform>("View", root->transform());
  UiKit::Rect(view)->Stretch();
  UIImage* pill = UiKit::Card(view->transform(), "Pill", {420, 140});
  pill->color = Color::Hex(0x3B2A55, 0.55f);
  UiKit::Rect(pill)->Stretch();
  pill->raycastTarget = false;
  Icon(view->transform(), "Coin", IconId::Coin, {0.0f, 0.5f}, 110, {10, 0});
  Text* label =
      UiKit::Label(view->transform(), "SoftCurrencyLabel", "0", 76, Palette::TEXT_LIGHT, TextAnchor::MiddleLeft);
  UiKit::Rect(label)->Stretch(140, 0, 20, 0);
  label->raycastTarget = false;
  auto* counter = root->AddComponent<GUISoftCurrencyCounter>();
  counter->_softCurrencyLabel = label->SelfRef(label);
  counter->_screensWithMoney = {ScreenTypes::Main, ScreenTypes::Result, ScreenTypes::ChestRoom, ScreenTypes::Gift};
  counter->_view = view->ref();
  view->SetActive(false);
  return root;
}

}  // namespace sw
