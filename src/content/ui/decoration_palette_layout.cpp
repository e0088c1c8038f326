/*
 * Builds the column of decoration cards and the hints that teach painting and decorating.
 * BuildDecalPalette makes the band and its cards and gives the controller the row, the band and
 * the spacing. BuildStageHints takes that controller for the decoration hint, so the palette is
 * built first. Both hand animations compute their whole pose from the time t and keep no state
 * between frames, so they can start or loop at any moment.
 */
#include "content/ui/decoration_palette_layout.h"

#include "content/primitives.h"
#include "content/stages/decoration_tuning.h"
#include "content/tuning/tuning.h"
#include "content/ui/ui_kit.h"
#include "platform/anim/animator.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/rect_transform.h"
#include "ui/gui_decal_item.h"
#include "ui/gui_decals_controller.h"
#include "ui/gui_stage_tutorials.h"

#include <cmath>
#include <string>

namespace sw {

namespace {

// Sets both how many cards are built and how tall the band is.
constexpr int ITEM_COUNT = 5;
constexpr float CARD = 176.0f;
constexpr float ICON = 150.0f;
// Centre to centre, so cards of 176 leave a gap of 14.
constexpr float SPACING = 190.0f;
constexpr float PADDING = 32.0f;
/// The column stands at the screen's right edge beside the finished coil, which stands upright in
/// the middle: clear of the finish button below it and the top bar above it.
constexpr float COLUMN_X = -128.0f;
constexpr float COLUMN_Y = 940.0f;
constexpr float PI = 3.14159265f;

// One white disc serves the badges of all the cards; each image tints it.
std::shared_ptr<Sprite> DiscSprite() {
  static const std::shared_ptr<Sprite> sprite = [] {
    std::shared_ptr<Texture2D> tex = SmoothTexture(Art::Circle(96, Color::White()));
    auto s = std::make_shared<Sprite>();
    s->rect = Rect{0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())};
    s->texture = std::move(tex);
    return s;
  }();
  return sprite;
}

/// The hand that shows a drag: it presses on the card, slides left towards the coil and lifts.
GameObject* BuildDragHint(Transform* parent, float travel) {
  // A child of the card, centred on it, so the offsets below count from the card's middle.
  GameObject* hint = CreateUIObject("DragHint", parent);
  UiKit::Rect(hint)->Place({0.5f, 0.5f}, {CARD, CARD});
  UIImage* trail = UiKit::Image(hint->transform(), "Trail", Color(1, 1, 1, 0.0f));
  trail->raycastTarget = false;
  UiKit::Rect(trail)->Place({0.5f, 0.5f}, {travel, 18}, {-travel * 0.5f, 0});
  UIImage* hand = UiKit::Image(hint->transform(), "Hand", Color::White(), UiKit::ColorIconSprite(IconId::Hand));
  hand->raycastTarget = false;
  UiKit::Rect(hand)->Place({0.5f, 0.5f}, {190, 190}, {40, -70});
  auto* anim = hint->AddComponent<Animator>();
  Ref<Transform> handRef = hand->transform()->SelfRef(hand->transform());
  Ref<UIImage> trailRef = trail->SelfRef(trail);
  anim->AddState({"Drag",
                  1.6f,
                  true,
                  [handRef, trailRef, travel](Animator&, float t) {
                    // The cast holds because the hand is a UI object, whose transform is a
                    // RectTransform. If the hand is gone, the trail is left alone too.
                    auto* h = static_cast<RectTransform*>(handRef.Get());
                    if (!h) return;
                    // 0-0.2 press, 0.2-0.75 slide up, 0.75-1 lift and fade back.
                    const float press = std::min(1.0f, t / 0.2f);
                    // With a travel of 330, t = 0.475 gives slide 0.5 and eased 0.5: the hand is
                    // at X 40 - 165 = -125. The clamp holds the hand at the start during the press
                    // and at the far end during the lift.
                    const float slide = std::clamp((t - 0.2f) / 0.55f, 0.0f, 1.0f);
                    const float eased = 0.5f - 0.5f * std::cos(slide * PI);
                    const float lift = std::clamp((t - 0.75f) / 0.25f, 0.0f, 1.0f);
                    // The hand shrinks to 0.9 by t = 0.2, stays there through the slide and is
                    // back at 1 when t reaches 1.
                    const float s = 1.0f - 0.1f * press + 0.1f * lift;
                    h->SetLocalScale({s, s, 1});
                    // The position is absolute, so 40 and -70 repeat the offset given to Place
                    // above; change them together.
                    h->SetAnchoredPosition({40 - travel * eased, -70});
                    if (UIImage* tr = trailRef.Get()) {
                      auto* r = static_cast<RectTransform*>(tr->transform());
                      r->SetSizeDelta({travel * eased, 18});
                      // Shifting by half the width pins the trail's right end to the card's
                      // middle: a width of 165 centred at -82.5 covers -165 to 0.
                      r->SetAnchoredPosition({-travel * eased * 0.5f, 0});
                      // Hidden until the slide begins, then 0.55 opaque, fading with the lift: at
                      // t = 0.875 the alpha is 0.275. The hand itself doesn't fade.
                      tr->color = Color(1, 1, 1, 0.55f * (1 - lift) * (slide > 0 ? 1.0f : 0.0f));
                    }
                  },
                  "",
                  {}});
  anim->SetDefaultState("Drag");
  hint->SetActive(false);
  return hint;
}

GUIDecalItem* BuildItem(Transform* row, int i) {
  UIImage* card = UiKit::Card(row, "DecalItem" + std::to_string(i), {CARD, CARD});
  auto* item = card->gameObject()->AddComponent<GUIDecalItem>();
  UIImage* icon = UiKit::Image(card->transform(), "Icon", Color::White());
  icon->raycastTarget = false;
  icon->preserveAspect = true;
  UiKit::Rect(icon)->Place({0.5f, 0.5f}, {ICON, ICON}, {0, 4});
  item->_image = icon->SelfRef(icon);

  // The count badge at the card's top right: coral, so "how many are left" reads at a glance.
  UIImage* badge = UiKit::Image(card->transform(), "CountBadge", Palette::PRIMARY, DiscSprite());
  badge->raycastTarget = false;
  // Anchored to the card's top right corner and pulled in by 8 on both axes.
  UiKit::Rect(badge)->Place({1.0f, 1.0f}, {74, 74}, {-8, -8});
  Text* count = UiKit::Label(badge->transform(), "Count", "0", 46, Palette::TEXT_LIGHT);
  UiKit::Rect(count)->Place({0.5f, 0.5f}, {74, 74}, {0, 2});
  item->_countLabel = count->SelfRef(count);

  // The hint starts inactive, and the item holds the reference through which it can be shown.
  GameObject* hint = BuildDragHint(card->transform(), 330);
  item->_tutorialObject = hint->ref();
  return item;
}

}  // namespace

GUIDecalsController* BuildDecalPalette(Transform* screen) {
  // Comes to 208 by 982. Five cards in a column take 4 * 190 + 176 = 936 of the height, which
  // leaves 23 at either end.
  const Vector2 size{CARD + PADDING, ITEM_COUNT * SPACING + PADDING};
  GameObject* holder = CreateUIObject("DecalPalette", screen);
  UiKit::Rect(holder)->Place({1.0f, 0.0f}, size, {COLUMN_X, COLUMN_Y});
  auto* controller = holder->AddComponent<GUIDecalsController>();
  GameObject* root = CreateUIObject("DecalRow", holder->transform());
  UiKit::Rect(root)->Place({0.5f, 0.5f}, size);
  // Created before the cards, so that it lies behind them and they get their own presses first.
  UIImage* back = UiKit::Card(root->transform(), "DecalBack", size);
  back->color = Color(1, 1, 1, 0.5f);
  // The band catches stray presses between the cards: they pick up nothing from behind it, and
  // the stage keeps decorations out from under it.
  back->raycastTarget = true;
  // The cards are not positioned here and the returned items are not kept: the controller gets the
  // row that holds them and the step between them.
  for (int i = 0; i < ITEM_COUNT; ++i) BuildItem(root->transform(), i);
  controller->_rootObject = root->ref();
  controller->_back = back->SelfRef(back);
  // Negative Y, so each next card goes below the one before.
  controller->_itemStep = {0, -SPACING};
  controller->_backPadding = PADDING;
  root->SetActive(false);
  return controller;
}

void BuildStageHints(Transform* screen, GUIDecalsController* decals) {
  // Throws if the tuning has not been loaded yet.
  const DecorationTuning& tuning = Tuning::Get<DecorationTuning>();

  // Just above the palette's row (its top, the picked swatch drawn larger, is at 775): the caption
  // stands clear of the swatches it explains, the hand swipes on the coil over it.
  GameObject* paint = CreateUIObject("PaintHint", screen);
  UiKit::Rect(paint)->Place({0.5f, 0.0f}, {900, 520}, {0, 790});
  UIImage* hand = UiKit::Image(paint->transform(), "Hand", Color::White(), UiKit::ColorIconSprite(IconId::Hand));
  hand->raycastTarget = false;
  UiKit::Rect(hand)->Place({0.5f, 1.0f}, {250, 250}, {0, -140});
  Text* caption = UiKit::Label(paint->transform(), "PaintHintLabel", "SWIPE TO PAINT", 80, Palette::TEXT_DARK);
  UiKit::Rect(caption)->Place({0.5f, 0.0f}, {900, 120}, {0, 10});
  caption->shadowColor = Color(1, 1, 1, 0.7f);
  auto* anim = paint->AddComponent<Animator>();
  Ref<Transform> handRef = hand->transform()->SelfRef(hand->transform());
  anim->AddState({"Swipe",
                  1.8f,
                  true,
                  [handRef](Animator&, float t) {
                    auto* h = static_cast<RectTransform*>(handRef.Get());
                    // The hand starts in the middle, reaches 260 at t = 0.25 and -260 at t = 0.75,
                    // and is back at 0 for t = 1, so the loop joins smoothly. The -140 repeats the
                    // height given to Place.
                    if (h) h->SetAnchoredPosition({260 * std::sin(t * 2 * PI), -140});
                  },
                  "",
                  {}});
  anim->SetDefaultState("Swipe");
  paint->SetActive(false);
  // The component sits on the screen rather than on the hint, which starts inactive.
  auto* recolor = screen->gameObject()->AddComponent<GUIRecolorTutorial>();
  recolor->_recolorTutorial = paint->ref();
  recolor->_delayBeforeShow = tuning.recolorHintDelay;
  recolor->_startDelayBeforeShow = tuning.recolorHintStartDelay;

  auto* decoration = screen->gameObject()->AddComponent<GUIDecorationTutorial>();
  // decals may be null; the tutorial then gets an empty reference.
  decoration->_decalsController = decals ? decals->SelfRef(decals) : Ref<GUIDecalsController>();
  decoration->_delayBeforeShow = tuning.decorationHintDelay;
  decoration->_startDelayBeforeShow = tuning.decorationHintStartDelay;
}

}  // namespace sw
