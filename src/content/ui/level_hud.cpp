/*
 * Builds three independent groups on the game screen: the stage chips, the framed target picture
 * with its next button, and the chest keys. Each group pairs an animator, whose states are small
 * functions of the progress t, with a controller component that receives handles to the parts it
 * drives. The animator callbacks hold Ref handles and test them on each call, because they run
 * long after the builders have returned. What passes between the picture's animator and its Frame
 * is one named event, raised halfway through the swap.
 */
#include "content/ui/level_hud.h"

#include "content/primitives.h"
#include "content/ui/screen_layout.h"
#include "content/ui/ui_kit.h"
#include "core/utils/frame.h"
#include "model/game_events.h"
#include "platform/anim/animator.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/rect_transform.h"
#include "ui/gui_key_controller.h"
#include "ui/gui_level_stage.h"
#include "ui/gui_level_state_controller.h"

#include <array>
#include <cmath>

namespace sw {

namespace {

// Vertical offsets here count from the parent's top edge, so more negative means lower.
constexpr float STAGES_Y = -335.0f;
constexpr float STAGE_SIZE = 104.0f;
constexpr float STAGE_GAP = 150.0f;
// At the left between the top bar and the thread's rail, beside the stage row.
constexpr float CARD_SIZE = 400.0f;
constexpr float CARD_X = 90.0f;
constexpr float CARD_Y = -300.0f;
/// The card sprite's face sits inside its shadow and lip.
constexpr float PICTURE_INSET = 44.0f;
constexpr float KEYS_Y = -330.0f;
constexpr Vector2 KEYS_SIZE{330, 130};
// Counted outwards from the right edge: 520 is more than the pill's width of 330, so no part of it
// stays in view.
constexpr float KEYS_HIDDEN_X = 520.0f;

// Starts fast and slows towards the end: 0 gives 0, 0.5 gives 0.75 and 1 gives 1.
float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }

// The texture is made on the first call and kept in a static, so the chips share one sprite and
// take their colour from the image tint.
std::shared_ptr<Sprite> DiscSprite() {
  static std::shared_ptr<Sprite> sprite = [] {
    auto s = std::make_shared<Sprite>();
    s->texture = SmoothTexture(Art::Circle(128, Color::White()));
    s->rect = {0, 0, 128, 128};
    return s;
  }();
  return sprite;
}

/// One stage chip: a disc with the stage's number, a tick once it is done. "Selected" pops it up
/// in the primary colour, "Ready" turns it teal with a tick, "Idle" leaves it small and pale.
GUILevelStage* BuildStage(Transform* parent, LevelState state, float x) {
  const std::string name = "Stage" + std::string(LevelStateName(state));
  GameObject* root = CreateUIObject(name, parent);
  UiKit::Rect(root)->Place({0.5f, 1.0f}, {STAGE_SIZE, STAGE_SIZE}, {x, STAGES_Y});
  UIImage* disc = UiKit::Image(root->transform(), "Disc", Color::White(), DiscSprite());
  disc->raycastTarget = false;
  UiKit::Rect(disc)->Stretch();
  // The printed number is the enum's own value, so renumbering LevelState changes what the chips
  // show.
  const int number = static_cast<int>(state);
  Text* label = UiKit::Label(root->transform(), "Number", std::to_string(number), 60, Palette::TEXT_MUTED);
  UiKit::Rect(label)->Stretch(0, 6, 0, 0);
  UIImage* tick = UiKit::Image(root->transform(), "Tick", Color::White(), UiKit::IconSprite(IconId::Check));
  tick->raycastTarget = false;
  UiKit::Rect(tick)->Place({0.5f, 0.5f}, {STAGE_SIZE * 0.62f, STAGE_SIZE * 0.62f});

  auto* anim = root->AddComponent<Animator>();
  Ref<Transform> r = root->transform()->SelfRef(root->transform());
  Ref<UIImage> d = disc->SelfRef(disc);
  Ref<Text> l = label->SelfRef(label);
  Ref<GameObject> k = tick->gameObject()->ref();
  // Every state sets scale, both colours and the number-or-tick choice on each call. That way a
  // chip can go from one state to another with nothing left over from the look before.
  auto look = [r, d, l, k](float scale, Color face, Color text, bool done) {
    if (Transform* t = r.Get()) t->SetLocalScale({scale, scale, 1});
    if (UIImage* i = d.Get()) i->color = face;
    if (Text* n = l.Get()) {
      n->color = text;
      n->gameObject()->SetActive(!done);
    }
    if (GameObject* g = k.Get()) g->SetActive(done);
  };
  // Shrinks from 0.9 to 0.8 and passes 0.825 at half time.
  anim->AddState({"Idle",
                  0.2f,
                  false,
                  [look](Animator&, float t) {
                    look(Mathf::Lerp(0.9f, 0.8f, EaseOut(t)), Color::Hex(0xFFFFFF, 0.85f), Palette::TEXT_MUTED, false);
                  },
                  "",
                  {}});
  // Dividing by sin(2.2) makes the curve end at exactly 0.8 + 0.3 = 1.1. On the way it peaks near
  // 1.17 at about t = 0.46, where the sine reaches 1. Ready starts from the same 1.1, so finishing
  // a selected stage causes no jump in size.
  anim->AddState({"Selected",
                  0.35f,
                  false,
                  [look](Animator&, float t) {
                    // A little overshoot, so the stage that starts catches the eye.
                    float s = 0.8f + 0.3f * std::sin(EaseOut(t) * 2.2f) / std::sin(2.2f);
                    look(s, Palette::PRIMARY, Palette::TEXT_LIGHT, false);
                  },
                  "",
                  {}});
  anim->AddState({"Ready",
                  0.25f,
                  false,
                  [look](Animator&, float t) {
                    look(Mathf::Lerp(1.1f, 0.9f, EaseOut(t)), Palette::SECONDARY, Palette::TEXT_LIGHT, true);
                  },
                  "",
                  {}});
  // The state names double as transition names, so a rename has to be made here, in AddState and
  // wherever the chip's animator is driven.
  for (const char* s : {"Idle", "Selected", "Ready"}) anim->AddTransition(s, "", s);
  anim->SetDefaultState("Idle");

  auto* stage = root->AddComponent<GUILevelStage>();
  stage->_targetLevelState = state;
  stage->_animator = anim->SelfRef(anim);
  return stage;
}

void BuildStages(Transform* parent) {
  // The track behind the chips, so the three read as one road.
  UIImage* track = UiKit::Image(parent, "StageTrack", Color::Hex(0xFFFFFF, 0.7f));
  track->raycastTarget = false;
  // The track is 2 * 150 = 300 wide and so runs from the centre of the first chip to the centre of
  // the last. Its y is -335 - 52 + 6 = -381: half a chip down, then back up by half of its own
  // height of 12, which puts its middle level with the chips' middles.
  UiKit::Rect(track)->Place({0.5f, 1.0f}, {2 * STAGE_GAP, 12}, {0, STAGES_Y - STAGE_SIZE * 0.5f + 6});
  constexpr std::array<LevelState, 3> STAGES = {LevelState::Twist, LevelState::Color, LevelState::Decoration};
  // The array order is the order on screen: the indices 0, 1 and 2 give x = -150, 0 and 150.
  for (std::size_t i = 0; i < STAGES.size(); ++i)
    BuildStage(parent, STAGES[i], (static_cast<float>(i) - 1.0f) * STAGE_GAP);
}

// The Frame, the animator and the controller all sit on the card. The animator shrinks the card,
// its event tells the Frame to act, and the controller holds handles to the picture, the button,
// the animator and the Frame.
void BuildTargetFrame(Transform* parent) {
  UIImage* card = UiKit::Card(parent, "TargetFrame", {CARD_SIZE, CARD_SIZE});
  card->raycastTarget = false;
  UiKit::Rect(card)->Place({0.0f, 1.0f}, {CARD_SIZE, CARD_SIZE}, {CARD_X, CARD_Y});
  GameObject* pictureObj = CreateUIObject("TargetPicture", card->transform());
  // The +10 and -10 cancel out, so the picture stays square at 400 - 88 = 312 a side and is only
  // shifted within the card.
  UiKit::Rect(pictureObj)->Stretch(PICTURE_INSET, PICTURE_INSET + 10, PICTURE_INSET, PICTURE_INSET - 10);
  auto* picture = pictureObj->AddComponent<RawImage>();
  picture->raycastTarget = false;
  auto* frame = card->gameObject()->AddComponent<Frame>();

  // "Out": the card shrinks away, is swapped while out of sight, and pops back.
  auto* anim = card->gameObject()->AddComponent<Animator>();
  Ref<Transform> c = card->transform()->SelfRef(card->transform());
  // This state has no callback and never touches the scale, so Out has to leave the card at full
  // size before it hands over.
  anim->AddState({"Shown", 1.0f, true, nullptr, "", {}});
  anim->AddState({"Out",
                  0.6f,
                  false,
                  [c](Animator&, float t) {
                    // The scale is 1 at t = 0, 0.25 at 0.25, 0 at 0.5, 0.81 at 0.75 and about 1 at
                    // the end. The "Disappear" event below uses the same 0.5, so moving one
                    // without the other would swap the picture while it can be seen.
                    float s = t < 0.5f ? 1.0f - EaseOut(t * 2)
                                       : EaseOut((t - 0.5f) * 2) * (1.0f + 0.08f * std::sin((t - 0.5f) * 6.28f));
                    if (Transform* tr = c.Get()) tr->SetLocalScale({s, s, 1});
                  },
                  "Shown",
                  {{0.5f, "Disappear"}}});
  anim->AddTransition("Out", "", "Out");
  anim->SetDefaultState("Shown");
  Ref<Frame> f = frame->SelfRef(frame);
  anim->ListenUntilDestroyed(anim->OnAnimationEvent, [f](const std::string& e) {
    if (e == "Disappear")
      if (Frame* fr = f.Get()) fr->HandleEvent();
  });

  // A child of the HUD's parent and not of the card, so it keeps its size while the card shrinks.
  // Its place is worked out from the card's constants, x = 90 + 400 - 85 = 405 and y = -300 - 400
  // + 140 = -560, and follows them if the card is moved.
  Button* next = UiKit::IconButton(parent, "NextButton", IconId::ArrowRight, 130, ButtonStyle::Primary);
  // On the card's lower right corner, above the rail.
  UiKit::Rect(next)->Place({0.0f, 1.0f}, {130, 130}, {CARD_X + CARD_SIZE - 85, CARD_Y - CARD_SIZE + 140});
  next->ListenUntilDestroyed(next->onClick, [] { GameEvents::OnLevelFinished.Raise(); });
  // Shown a while after each stage change, never before the first.
  next->gameObject()->SetActive(false);

  auto* controller = card->gameObject()->AddComponent<GUILevelStateController>();
  controller->_rawImage = picture->SelfRef(picture);
  controller->_nextButton = next->gameObject()->ref();
  controller->_delayBeforeNextBtnAppear = 3.0f;
  controller->_frameAnimator = anim->SelfRef(anim);
  controller->_frame = f;
}

// The controller gets the coloured keys from left to right and the animator that slides the whole
// pill in and out.
void BuildKeys(Transform* parent) {
  UIImage* pill = UiKit::Card(parent, "ChestKeys", KEYS_SIZE);
  pill->raycastTarget = false;
  RectTransform* rect = UiKit::Rect(pill);
  rect->Place({1.0f, 1.0f}, KEYS_SIZE, {KEYS_HIDDEN_X, KEYS_Y});
  auto* keys = pill->gameObject()->AddComponent<GUIKeyController>();
  for (int i = 0; i < 3; ++i) {
    // The keys are centred at x = -110, 0 and 110.
    const Vector2 at{-110.0f + 110.0f * static_cast<float>(i), 4};
    UIImage* slot = UiKit::Image(pill->transform(), "KeySlot" + std::to_string(i), Color(0.23f, 0.16f, 0.33f, 0.18f),
                                 UiKit::IconSprite(IconId::Key));
    slot->raycastTarget = false;
    UiKit::Rect(slot)->Place({0.5f, 0.5f}, {92, 92}, at);
    // The coloured key covers a faint slot at the same point, so hiding the key leaves the empty
    // slot in view.
    UIImage* key =
        UiKit::Image(pill->transform(), "Key" + std::to_string(i), Color::White(), UiKit::ColorIconSprite(IconId::Key));
    key->raycastTarget = false;
    UiKit::Rect(key)->Place({0.5f, 0.5f}, {104, 104}, at);
    keys->_keyObjects.push_back(key->gameObject()->ref());
  }
  keys->_showDuration = 1.6f;

  auto* anim = pill->gameObject()->AddComponent<Animator>();
  Ref<RectTransform> r = rect->SelfRef(rect);
  // Writes y as well as x, so KEYS_Y has to stay the one height used both for placing and for
  // sliding.
  auto slide = [r](float x) {
    if (RectTransform* t = r.Get()) t->SetAnchoredPosition({x, KEYS_Y});
  };
  constexpr float SHOWN_X = -ScreenLayout::SIDE_MARGIN + 40;
  // Loops and keeps writing the off-screen position, which matches where the pill was first
  // placed.
  anim->AddState({"Hidden", 1.0f, true, [slide](Animator&, float) { slide(KEYS_HIDDEN_X); }, "", {}});
  anim->AddState({"In",
                  0.45f,
                  false,
                  [slide](Animator&, float t) { slide(Mathf::Lerp(KEYS_HIDDEN_X, SHOWN_X, EaseOut(t))); },
                  "",
                  {}});
  // Uses t * t to start slowly and speed up: at half time the pill has gone a quarter of the way.
  // It then passes to Hidden, while In names no state to follow it.
  anim->AddState({"Out",
                  0.4f,
                  false,
                  [slide](Animator&, float t) { slide(Mathf::Lerp(SHOWN_X, KEYS_HIDDEN_X, t * t)); },
                  "Hidden",
                  {}});
  anim->AddTransition("In", "", "In");
  anim->AddTransition("Out", "", "Out");
  anim->SetDefaultState("Hidden");
  keys->_animator = anim->SelfRef(anim);
}

}  // namespace

void BuildLevelHud(Transform* screenRoot) {
  BuildStages(screenRoot);
  BuildTargetFrame(screenRoot);
  BuildKeys(screenRoot);
}

}  // namespace sw
