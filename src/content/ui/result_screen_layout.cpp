/*
 * Builds the result screen and, separately, the money counter that is laid over several screens.
 * The result card stacks a progress bar with stars, a row with percentage, income and keys, a
 * breakdown by measure, and the claim buttons. Each part has its own component that receives
 * handles to the labels and bars it fills in, and ResultScreen holds handles to those components.
 * The texts set here are starting values. The positions depend on one another through the shared
 * size constants, so a change to one height has to be checked against its neighbours.
 */
#include "content/ui/screens.h"

#include "content/ui/screen_layout.h"
#include "content/ui/ui_kit.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "ui/gui_soft_currency_counter.h"
#include "ui/result_screen.h"

namespace sw {

namespace {

// The height is shared by two stacks, one measured down from the top edge and one up from the
// bottom, so they meet if either grows.
constexpr Vector2 CARD_SIZE{1240, 980};
constexpr float CARD_BOTTOM = 32;
constexpr float BAR_WIDTH = 1000;
constexpr float BAR_HEIGHT = 64;
// The display's own stars: where they sit on the bar and when they light.
constexpr float STAR_FACTORS[] = {0.3f, 0.6f, 0.85f};
constexpr int ADS_REWARD_MULTIPLIER = 3;
constexpr float SHOW_DURATION = 1.5f;
constexpr Vector2 ADS_BUTTON_SIZE{700, 172};
constexpr Vector2 CLAIM_BUTTON_SIZE{420, 112};
constexpr float CLAIM_BUTTON_BOTTOM = 30;
constexpr Vector2 COMPARE_SIZE{340, 112};
// The compare view: the target's form, pale and see-through over the spool.
constexpr Color GHOST_TINT = Color::Hex(0xFFFFFF, 0.5f);
// From the card's top edge down.
constexpr float BREAKDOWN_TOP = 408;
// With the gap, rows are 56 apart. The three measures and the bonus start at -408, -464, -520 and
// -576, and the last ends at -630. The video button's top is 30 + 112 + 10 + 172 = 324 above the
// card's bottom, or -656 from its top, which leaves 26 free.
constexpr float ROW_HEIGHT = 54;
constexpr float ROW_GAP = 2;
constexpr float KEYS_X = 300;
// A row: the measure's name, its bar, its percentage and its weight.
constexpr float NAME_WIDTH = 350;
constexpr float MINI_BAR_WIDTH = 380;
constexpr float MINI_BAR_HEIGHT = 26;
constexpr float PERCENT_WIDTH = 150;
constexpr float WEIGHT_WIDTH = 110;
// The 40 covers the two gaps of 20 that BuildRow puts after the bar and after the percentage,
// making 350 + 380 + 150 + 110 + 40 = 1030.
constexpr float ROW_WIDTH = NAME_WIDTH + MINI_BAR_WIDTH + PERCENT_WIDTH + WEIGHT_WIDTH + 40;

// The flag picks sprite and tint as a pair: a coloured icon is drawn with white so its own colours
// show, a plain one takes a light tint. Callers that want a pale socket pass false and then
// overwrite the colour.
UIImage* Icon(Transform* parent, const std::string& name, IconId icon, Vector2 anchor, float size, Vector2 offset,
              bool color = true) {
  UIImage* img = UiKit::Image(parent, name, color ? Color::White() : Palette::TEXT_LIGHT,
                              color ? UiKit::ColorIconSprite(icon) : UiKit::IconSprite(icon));
  UiKit::Rect(img)->Place(anchor, {size, size}, offset);
  img->raycastTarget = false;
  return img;
}

// Builds one measure's line and returns handles to the parts that change. The id goes into the
// object names and the name is what the player reads.
GUIResultBreakdown::Row BuildRow(Transform* parent, const std::string& id, const std::string& name, float top,
                                 Color barColor, const std::string& askedNothingNote) {
  GameObject* row = CreateUIObject("Breakdown" + id, parent);
  UiKit::Rect(row)->Place({0.5f, 1.0f}, {ROW_WIDTH, ROW_HEIGHT}, {0, top});
  Transform* r = row->transform();
  // A running left edge for the columns: name at 0, bar at 350, percentage at 750 and weight at
  // 920, which ends at the row's full width of 1030.
  float x = 0;
  Text* label = UiKit::Label(r, "Breakdown" + id + "Name", name, 46, Palette::TEXT_DARK, TextAnchor::MiddleLeft);
  UiKit::Rect(label)->Place({0.0f, 0.5f}, {NAME_WIDTH, ROW_HEIGHT}, {x, 0});
  x += NAME_WIDTH;
  UIImage* track = UiKit::Image(r, "Breakdown" + id + "Track", Palette::PANEL_LIP);
  UiKit::Rect(track)->Place({0.0f, 0.5f}, {MINI_BAR_WIDTH, MINI_BAR_HEIGHT}, {x, 0});
  track->raycastTarget = false;
  UIImage* fill = UiKit::Image(track->transform(), "Breakdown" + id + "Fill", barColor);
  RectTransform* fillRect = UiKit::Rect(fill);
  // Both anchors lie on the track's left edge and span its height. The size delta's x is therefore
  // the bar's width, its y of 0 means as tall as the track, and the left pivot makes it grow to
  // the right only.
  fillRect->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
  fillRect->SetPivot({0.0f, 0.5f});
  fillRect->SetAnchoredPosition({0, 0});
  fillRect->SetSizeDelta({0, 0});
  fill->raycastTarget = false;
  Text* note = UiKit::Label(track->transform(), "Breakdown" + id + "Note", "", 34, Palette::TEXT_MUTED);
  // Negative insets let the note reach 16 past the bar above and below, giving its text 26 + 32 =
  // 58 of height. It is a child of the track, created after the fill.
  UiKit::Rect(note)->Stretch(0, -16, 0, -16);
  x += MINI_BAR_WIDTH + 20;
  Text* percent = UiKit::Label(r, "Breakdown" + id + "Percent", "0%", 46, Palette::TEXT_DARK, TextAnchor::MiddleRight);
  UiKit::Rect(percent)->Place({0.0f, 0.5f}, {PERCENT_WIDTH, ROW_HEIGHT}, {x, 0});
  x += PERCENT_WIDTH + 20;
  Text* weight = UiKit::Label(r, "Breakdown" + id + "Weight", "", 40, Palette::TEXT_MUTED, TextAnchor::MiddleRight);
  UiKit::Rect(weight)->Place({0.0f, 0.5f}, {WEIGHT_WIDTH, ROW_HEIGHT}, {x, 0});
  GUIResultBreakdown::Row out;
  out._fill = fillRect->SelfRef(fillRect);
  out._percent = percent->SelfRef(percent);
  out._weight = weight->SelfRef(weight);
  out._note = note->SelfRef(note);
  // Only stored with the row; the note label itself starts empty.
  out._askedNothingNote = askedNothingNote;
  return out;
}

// The component sits on the card while the rows hang under a child root. The root can then be
// switched off without switching off the component that has to bring it back.
Ref<GUIResultBreakdown> BuildBreakdown(Transform* card, float top) {
  GameObject* root = CreateUIObject("Breakdown", card);
  UiKit::Rect(root)->Stretch();
  auto* b = card->gameObject()->AddComponent<GUIResultBreakdown>();
  b->_root = root->ref();
  // Must equal the width of the tracks made in BuildRow, so that a full bar ends where its track
  // ends.
  b->_barWidth = MINI_BAR_WIDTH;
  Transform* t = root->transform();
  const float step = ROW_HEIGHT + ROW_GAP;
  b->_form = BuildRow(t, "Form", "FORM", top, Palette::SECONDARY, "no rings to wind");
  b->_color = BuildRow(t, "Color", "COLOUR", top - step, Palette::PRIMARY, "no rings to paint");
  b->_decor = BuildRow(t, "Decor", "DECORATIONS", top - 2 * step, Palette::GOLD, "none on this level");
  GameObject* bonus = CreateUIObject("BreakdownBonus", t);
  UiKit::Rect(bonus)->Place({0.5f, 1.0f}, {ROW_WIDTH, ROW_HEIGHT}, {0, top - 3 * step});
  Text* bonusName = UiKit::Label(bonus->transform(), "BreakdownBonusName", "BONUS FOR FINISHING", 40,
                                 Palette::TEXT_MUTED, TextAnchor::MiddleLeft);
  UiKit::Rect(bonusName)->Place({0.0f, 0.5f}, {NAME_WIDTH + MINI_BAR_WIDTH, ROW_HEIGHT}, {0, 0});
  Text* bonusLabel =
      UiKit::Label(bonus->transform(), "BreakdownBonusLabel", "+0%", 46, Palette::GOLD_DARK, TextAnchor::MiddleRight);
  // Starts at 350 + 380 + 20 = 750 with the percentage column's width, so the bonus lines up under
  // the percentages above.
  UiKit::Rect(bonusLabel)->Place({0.0f, 0.5f}, {PERCENT_WIDTH, ROW_HEIGHT}, {NAME_WIDTH + MINI_BAR_WIDTH + 20, 0});
  b->_bonusRow = bonus->ref();
  b->_bonusLabel = bonusLabel->SelfRef(bonusLabel);
  // Switched off last, once all the handles have been taken.
  root->SetActive(false);
  return Ref<GUIResultBreakdown>(b->SelfRef(b));
}

}  // namespace

// Creates the objects from back to front and hands each part to its component as soon as it
// exists.
GUIScreen* BuildResultScreen(Transform* canvas) {
  GameObject* root = UiKit::ScreenRoot(canvas, "ResultScreen");
  // The finished spool stays in view above the card; the dim keeps the card's text readable.
  UIImage* dim = UiKit::Image(root->transform(), "Dim", Color::Hex(0x3B2A55, 0.25f));
  UiKit::Rect(dim)->Stretch();
  auto* screen = root->AddComponent<ResultScreen>();
  screen->_adsRewardMultiplier = ADS_REWARD_MULTIPLIER;

  // The compare view's picture lies over the scene and under everything else; it takes no touch.
  auto* ghostImage = CreateUIObject("GhostImage", root->transform())->AddComponent<RawImage>();
  UiKit::Rect(ghostImage)->Stretch();
  ghostImage->color = GHOST_TINT;
  ghostImage->raycastTarget = false;

  Text* title = UiKit::Label(root->transform(), "Title", "LEVEL COMPLETE!", 120, Palette::TEXT_DARK);
  UiKit::Rect(title)->Place({0.5f, 1.0f}, {1300, 180}, {0, ScreenLayout::TOP_BAR_Y - 260});
  title->shadowColor = Color(1, 1, 1, 0.6f);

  UIImage* card = UiKit::Card(root->transform(), "Card", CARD_SIZE);
  UiKit::Rect(card)->Place({0.5f, 0.0f}, CARD_SIZE, {0, CARD_BOTTOM});
  Transform* c = card->transform();

  // The bar: a track and the fill growing from its left end.
  UIImage* track = UiKit::Image(c, "ProgressTrack", Palette::PANEL_LIP);
  UiKit::Rect(track)->Place({0.5f, 1.0f}, {BAR_WIDTH, BAR_HEIGHT}, {0, -215});
  track->raycastTarget = false;
  UIImage* fill = UiKit::Image(track->transform(), "ProgressFill", Palette::GOLD);
  RectTransform* fillRect = UiKit::Rect(fill);
  // Anchored like the small bars, so the width alone shows the progress.
  fillRect->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
  fillRect->SetPivot({0.0f, 0.5f});
  fillRect->SetAnchoredPosition({0, 0});
  fillRect->SetSizeDelta({0, 0});
  fill->raycastTarget = false;

  auto* progress = card->gameObject()->AddComponent<GUIResultProgress>();
  progress->_sliderRectTransform = fillRect->SelfRef(fillRect);
  progress->_minRectSize = 24;
  // The widest the fill gets, so it has to match the track; the smallest width of 24 is set beside
  // it.
  progress->_maxRectSize = BAR_WIDTH;
  progress->_showDuration = SHOW_DURATION;
  for (int i = 0; i < 3; ++i) {
    // Turns a share of the bar into an offset from the card's middle: 0.3 gives -200, 0.6 gives
    // 100 and 0.85 gives 350.
    const float x = STAR_FACTORS[i] * BAR_WIDTH - BAR_WIDTH / 2;
    // An empty socket under each star, so the unlit ones show what is still to win.
    UIImage* socket = Icon(c, "StarSocket" + std::to_string(i), IconId::Star, {0.5f, 1.0f}, 150, {x, -50}, false);
    socket->color = Palette::PANEL_LIP;
    // The lit star is 20 larger than its socket and placed 10 higher, so both have their middle at
    // -125 and the socket is covered.
    UIImage* star = Icon(c, "Star" + std::to_string(i), IconId::Star, {0.5f, 1.0f}, 170, {x, -40});
    // The factor that placed the star is also the one handed over for lighting it, so the star
    // stands where the bar reaches its mark.
    progress->_starInfos.push_back({star->gameObject()->ref(), STAR_FACTORS[i]});
  }
  // One row under the bar: the percentage, the reward of the reached tier, and the keys held.
  Text* percent = UiKit::Label(c, "ProgressLabel", "0%", 104, Palette::TEXT_DARK);
  UiKit::Rect(percent)->Place({0.5f, 1.0f}, {400, 120}, {-330, -286});
  progress->_progressLabel = percent->SelfRef(percent);
  screen->_guiProgress = progress->SelfRef(progress);
  Icon(c, "IncomeCoin", IconId::Coin, {0.5f, 1.0f}, 96, {-70, -298});
  Text* income = UiKit::Label(c, "IncomeLabel", "+0", 92, Palette::GOLD_DARK, TextAnchor::MiddleLeft);
  UiKit::Rect(income)->Place({0.5f, 1.0f}, {250, 120}, {115, -286});
  screen->_incomeLabel = income->SelfRef(income);
  auto* keys = card->gameObject()->AddComponent<GUIResultKeyController>();
  for (int i = 0; i < 3; ++i) {
    // The keys go to the right of the income at x = 300, 388 and 476, and are handed over in that
    // order.
    const Vector2 at{KEYS_X + i * 88.0f, -308};
    UIImage* socket = Icon(c, "KeySocket" + std::to_string(i), IconId::Key, {0.5f, 1.0f}, 66, at, false);
    socket->color = Palette::PANEL_LIP;
    UIImage* key = Icon(c, "Key" + std::to_string(i), IconId::Key, {0.5f, 1.0f}, 74, at);
    keys->_keys.push_back(key->gameObject()->ref());
  }

  // BREAKDOWN_TOP counts downwards as a positive number, while offsets from the top edge are
  // negative, hence the sign.
  screen->_guiBreakdown = BuildBreakdown(c, -BREAKDOWN_TOP);

  // The video claim: the multiplied sum on a big button; the plain claim under it.
  Button* ads = UiKit::TextButton(c, "ClaimAdsButton", "0", ADS_BUTTON_SIZE, ButtonStyle::Primary);
  // Sits 10 above the plain claim button: 30 + 112 + 10 = 152 from the card's bottom.
  UiKit::Rect(ads)->Place({0.5f, 0.0f}, ADS_BUTTON_SIZE, {0, CLAIM_BUTTON_BOTTOM + CLAIM_BUTTON_SIZE.y + 10});
  Text* adsLabel = ads->GetComponentInChildren<Text>();
  // The button's own label shows the sum; the side insets of 150 keep it in the middle, between
  // the video sign and the coin.
  UiKit::Rect(adsLabel)->Stretch(150, 24, 150, 0);
  Icon(ads->transform(), "VideoIcon", IconId::Play, {0.0f, 0.5f}, 96, {60, 12}, false);
  Icon(ads->transform(), "AdsCoin", IconId::Coin, {1.0f, 0.5f}, 88, {-60, 12});
  screen->_claimAdsRewardButton = ads->SelfRef(ads);
  screen->_adsIncomeLabel = adsLabel->SelfRef(adsLabel);
  Button* plain = UiKit::TextButton(c, "ClaimButton", "CLAIM", CLAIM_BUTTON_SIZE, ButtonStyle::Ghost);
  UiKit::Rect(plain)->Place({0.5f, 0.0f}, CLAIM_BUTTON_SIZE, {0, CLAIM_BUTTON_BOTTOM});
  screen->_claimRewardButton = plain->SelfRef(plain);

  // The compare toggle sits above the card's right corner, beside the spool it explains.
  Button* compare =
      UiKit::TextButton(root->transform(), "CompareButton", "COMPARE", COMPARE_SIZE, ButtonStyle::Secondary);
  // On a canvas 1440 wide the card leaves (1440 - 1240) / 2 = 100 on each side, so the button's
  // right edge lines up with the card's. Its y is 32 + 980 + 24 = 1036, just above the card.
  UiKit::Rect(compare)->Place({1.0f, 0.0f}, COMPARE_SIZE, {-(1440 - CARD_SIZE.x) / 2, CARD_BOTTOM + CARD_SIZE.y + 24});
  // Lives on the root and not on the picture, so it stays active while the picture is switched off
  // below.
  auto* ghost = root->AddComponent<ResultGhost>();
  ghost->_image = ghostImage->SelfRef(ghostImage);
  ghost->_toggleButton = compare->SelfRef(compare);
  Text* compareLabel = compare->GetComponentInChildren<Text>();
  ghost->_toggleLabel = compareLabel->SelfRef(compareLabel);
  screen->_ghost = ghost->SelfRef(ghost);
  ghostImage->gameObject()->SetActive(false);
  return screen;
}

// Builds the counter as an outer object with the component and an inner view with everything
// visible. Only the view is switched off, so the component stays active and can show it again.
GameObject* BuildSoftCurrencyCounter(Transform* canvas) {
  GameObject* root = GameObject::CreateWith<RectTransform>("SoftCurrencyCounter", canvas);
  UiKit::Rect(root)->Place({0.0f, 1.0f}, {420, 140}, {ScreenLayout::SIDE_MARGIN, ScreenLayout::TOP_BAR_Y});
  // Hidden until the first screen that deals in money comes up.
  GameObject* view = GameObject::CreateWith<RectTransform>("View", root->transform());
  UiKit::Rect(view)->Stretch();
  UIImage* pill = UiKit::Card(view->transform(), "Pill", {420, 140});
  // Replaces the card's colour with a half-transparent dark one, against which the light label can
  // be read.
  pill->color = Color::Hex(0x3B2A55, 0.55f);
  UiKit::Rect(pill)->Stretch();
  pill->raycastTarget = false;
  Icon(view->transform(), "Coin", IconId::Coin, {0.0f, 0.5f}, 110, {10, 0});
  Text* label =
      UiKit::Label(view->transform(), "SoftCurrencyLabel", "0", 76, Palette::TEXT_LIGHT, TextAnchor::MiddleLeft);
  // The left inset of 140 clears the coin, which ends at 10 + 110 = 120.
  UiKit::Rect(label)->Stretch(140, 0, 20, 0);
  label->raycastTarget = false;
  auto* counter = root->AddComponent<GUISoftCurrencyCounter>();
  counter->_softCurrencyLabel = label->SelfRef(label);
  // The screens that count as dealing in money; a new one has to be added here for the counter to
  // know it.
  counter->_screensWithMoney = {ScreenTypes::Main, ScreenTypes::Result, ScreenTypes::ChestRoom, ScreenTypes::Gift};
  counter->_view = view->ref();
  view->SetActive(false);
  return root;
}

}  // namespace sw
