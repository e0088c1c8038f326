/*
 * Builds the reward interface: chests with their animation, the chest room and gift screens, and
 * the controller that holds the tuned prizes. The screen builders create objects under the given
 * canvas and hand refs to the parts to the screen component. Later siblings are drawn over earlier
 * ones, so the order of creation is also the layering. Chest states are functions of a progress t
 * from 0 to 1 that pose parts by name, so the names in BuildChest and in the states must match.
 * The pictures are drawn once and shared through Shared().
 */
#include "content/rewards/reward_screens.h"

#include "content/primitives.h"
#include "content/rewards/reward_art.h"
#include "content/rewards/rewards_tuning.h"
#include "content/tuning/tuning.h"
#include "content/ui/screen_layout.h"
#include "content/ui/ui_kit.h"
#include "meta/chest_room_controller.h"
#include "meta/chest_room_screen.h"
#include "meta/gift_screen.h"
#include "platform/anim/animator.h"
#include "platform/core/task.h"
#include "platform/core/time.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/rect_transform.h"

#include <cmath>
#include <functional>
#include <string>

namespace sw {

namespace {

/// "+80". Appended, not concatenated: GCC 12's optimiser warns falsely on "+" + std::string.
std::string CoinsLabel(int amount) {
  std::string label = "+";
  label += std::to_string(amount);
  return label;
}

constexpr float PI = 3.14159265f;

std::shared_ptr<Sprite> Picture(Image image) {
  std::shared_ptr<Texture2D> tex = SmoothTexture(std::move(image));
  auto sprite = std::make_shared<Sprite>();
  // Read the size before the next line moves the texture pointer into the sprite; after that, tex
  // is null.
  sprite->rect = Rect{0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())};
  sprite->texture = std::move(tex);
  return sprite;
}

// Drawn once per process, shared by every chest.
struct Pictures {
  std::shared_ptr<Sprite> body = Picture(RewardArt::ChestBody());
  std::shared_ptr<Sprite> lid = Picture(RewardArt::ChestLid());
  std::shared_ptr<Sprite> inside = Picture(RewardArt::ChestInside());
  std::shared_ptr<Sprite> rays = Picture(RewardArt::Rays(384));
  std::shared_ptr<Sprite> glow = Picture(RewardArt::Glow(128));
  std::shared_ptr<Sprite> sparkle = Picture(RewardArt::Sparkle(64));
  std::shared_ptr<Sprite> background = Picture(RewardArt::RoomBackground(16, 256));
  std::shared_ptr<Sprite> keySlot = Picture(RewardArt::KeySlot(192));
  // The picture is 64 high, so its round ends are 32 wide. Borders of 32 keep them out of the
  // stretched middle when the pill is 9-sliced.
  std::shared_ptr<Sprite> pill = [] {
    std::shared_ptr<Sprite> s = Picture(RewardArt::Pill(128, 64));
    s->border = Vector4(32, 32, 32, 32);
    return s;
  }();
};
// The pictures are drawn on the first call, not at program start, and live until the process ends.
// Every user holds the same sprites, so colour a picture through its UIImage and leave the sprite
// alone.
const Pictures& Shared() {
  static const Pictures pictures;
  return pictures;
}

// Places a picture by its offset from the parent's centre. It ignores raycasts, so a tap on it
// reaches the button it decorates. The prize and gift pictures pass a null sprite, because the
// prize is not known while the screen is being built.
UIImage* Decor(Transform* parent, const std::string& name, std::shared_ptr<Sprite> sprite, Vector2 size, Vector2 offset,
               Color color = Color::White()) {
  UIImage* img = UiKit::Image(parent, name, color, std::move(sprite));
  UiKit::Rect(img)->Place({0.5f, 0.5f}, size, offset);
  img->raycastTarget = false;
  return img;
}

// ---- Easing and poses ---------------------------------------------------------------------------

float Clamp01(float t) { return t < 0 ? 0 : t > 1 ? 1 : t; }
/// t's progress through [a, b], clamped.
float Span(float t, float a, float b) { return Clamp01((t - a) / (b - a)); }
// Runs from 0 to 1 but overshoots on the way, peaking near 1.12 at t = 0.56 before it settles.
// Callers that use it alone as a scale keep it from dropping below 0, where rounding at t = 0
// could mirror the picture.
float EaseOutBack(float t) {
  const float c = 1.9f, u = t - 1;
  return 1 + (c + 1) * u * u * u + c * u * u;
}
// Fast at first, then slowing: half the time covers 0.875 of the way.
float EaseOutCubic(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

// Sets parts of a chest by name on behalf of the state functions. A name that finds nothing is
// skipped, but whatever is found must be a RectTransform, since the cast is not checked.
struct Pose {
  Animator& a;
  RectTransform* Rt(const char* name) { return static_cast<RectTransform*>(a.Bound(name)); }
  void Scale(const char* name, float sx, float sy) {
    if (auto* t = Rt(name)) t->SetLocalScale({sx, sy, 1});
  }
  void Scale(const char* name, float s) { Scale(name, s, s); }
  void Turn(const char* name, float degrees) {
    if (auto* t = Rt(name)) t->SetLocalEulerAngles({0, 0, degrees});
  }
  void At(const char* name, Vector2 p) {
    if (auto* t = Rt(name)) t->SetAnchoredPosition(p);
  }
  // Replaces the alpha of this part's own Graphic and leaves its colour and its children alone.
  // Pivot and Prize are built without a Graphic, so they are hidden by a scale of 0 instead.
  void Alpha(const char* name, float alpha) {
    if (auto* t = Rt(name))
      if (auto* g = t->GetComponent<Graphic>()) g->color.a = alpha;
  }
};

// Where the parts of a chest sit in its cell (canvas units, from the cell's centre).
constexpr Vector2 CELL{420, 340};
// The chest is drawn a little smaller than its pictures.
constexpr float K = 0.88f;
// SEAM_Y is where the lid meets the body: 95 picture pixels above the body's centre, scaled by K,
// gives -75 + 83.6 = 8.6. The prize rises 115 units, from -30 inside the chest to 85 above it.
constexpr float BODY_Y = -75, SEAM_Y = BODY_Y + 95 * K, PRIZE_REST_Y = 85, PRIZE_START_Y = -30;
// The loops over the sparkles count to 4 by hand, so change them together with this list.
constexpr Vector2 SPARKLES[] = {{-125, 130}, {130, 90}, {-100, -10}, {115, 180}};

// Everything hidden or shut: the pose every state starts from.
void ClosedPose(Pose& p) {
  // States set only what differs from this pose, so it must undo whatever an earlier state left
  // behind. The rays and sparkles keep their old scale and turn, which does not show while their
  // alpha is 0.
  p.Scale("Pivot", 1);
  p.Turn("Pivot", 0);
  p.At("Lid", {0, SEAM_Y});
  p.Turn("Lid", 0);
  p.Alpha("Lid", 1);
  p.Alpha("Inside", 0);
  p.Alpha("Rays", 0);
  p.Scale("Prize", 0);
  p.At("Prize", {0, PRIZE_START_Y});
  for (int i = 0; i < 4; ++i) p.Alpha(("Sparkle" + std::to_string(i)).c_str(), 0);
}

// Must equal the last frame of "Open", or the chest jumps when "Opened" takes over. At t = 1 that
// state leaves the rays at alpha 0.95 - 0.2 = 0.75, scale 0.3 + 0.9 - 0.2 = 1 and 50 degrees, with
// the prize at scale 1 and at rest.
void OpenPose(Pose& p, float spin, float bob) {
  ClosedPose(p);
  p.Alpha("Lid", 0);
  p.Alpha("Inside", 1);
  p.Alpha("Rays", 0.75f);
  p.Turn("Rays", spin);
  p.Scale("Rays", 1);
  p.Scale("Prize", 1);
  p.At("Prize", {0, PRIZE_REST_Y + bob});
}

Animator::State MakeState(std::string name, float duration, bool loop, std::function<void(Animator&, float)> apply,
                          std::string next = "") {
  Animator::State state;
  state.name = std::move(name);
  state.duration = duration;
  state.loop = loop;
  state.apply = std::move(apply);
  state.next = std::move(next);
  return state;
}

// "Spawn" runs on into "Idle", and "Open" into "Opened". Durations are in seconds, while the Span
// limits inside the states are fractions of them, so a new duration stretches the whole motion
// evenly.
void AddChestStates(Animator* anim) {
  anim->AddState(MakeState("Inactive", 0.01f, false, [](Animator& a, float) {
    Pose p{a};
    ClosedPose(p);
    p.Scale("Pivot", 0);
  }));
  anim->AddState(MakeState(
      "Spawn", 0.4f, false,
      [](Animator& a, float t) {
        Pose p{a};
        ClosedPose(p);
        p.Scale("Pivot", std::max(0.0f, EaseOutBack(t)));
      },
      "Idle"));
  // Waiting to be opened: a breath, and now and then the lid knocks as if something inside
  // wanted out.
  anim->AddState(MakeState("Idle", 2.2f, true, [](Animator& a, float t) {
    Pose p{a};
    ClosedPose(p);
    // One full sine wave per loop, so the end meets the start. Width and height move in opposite
    // directions: a quarter of the way in, the chest is 1.018 wide and 0.982 tall.
    const float breath = 1 + 0.018f * std::sin(t * 2 * PI);
    p.Scale("Pivot", breath, 2 - breath);
    const float knock = Span(t, 0.78f, 0.96f);
    if (knock > 0 && knock < 1) {
      // Three half swings that die away to 0, so the lid comes back to rest. At knock = 1/6, k is
      // 0.83: the lid tilts about 4 degrees and rises 8 units. The lift uses the absolute value,
      // so the lid never sinks into the body.
      const float k = std::sin(knock * PI * 3) * (1 - knock);
      p.Turn("Lid", 5 * k);
      p.At("Lid", {0, SEAM_Y + 10 * std::abs(k)});
    }
  }));
  // The chest shakes, the lid bursts off, light pours out and the prize rises into it.
  anim->AddState(MakeState(
      "Open", 1.3f, false,
      [](Animator& a, float t) {
        Pose p{a};
        ClosedPose(p);
        const float shake = Span(t, 0.0f, 0.25f);
        if (shake < 1) {
          // Seven half swings, shrinking from 8 degrees towards 3.2. The sine is back at 0 when
          // shake reaches 1, so the chest is already level when the other branch, which sets no
          // turn, takes over.
          p.Turn("Pivot", 8 * std::sin(shake * PI * 7) * (1 - shake * 0.6f));
          p.Scale("Pivot", 1 + 0.07f * shake, 1 - 0.07f * shake);
        } else {
          const float pop = Span(t, 0.25f, 0.42f);
          const float s = 1 + 0.12f * std::sin(pop * PI);
          // Starts from the 1.07 by 0.93 squash where the shake ended and settles at 1 by 1, with
          // a bump of up to 0.12 on both axes. Halfway through, that gives 1.155 by 1.085.
          p.Scale("Pivot", 1.07f - 0.07f * pop + (s - 1), 0.93f + 0.07f * pop + (s - 1));
        }
        // The lid leaves as the shake ends and is fully faded when its flight stops at 0.6. At t =
        // 0.425 it is halfway across, at x = 30, but already 0.875 of the way up, at y = 236.
        const float fly = Span(t, 0.25f, 0.6f);
        p.At("Lid", {60 * fly, SEAM_Y + 260 * EaseOutCubic(fly)});
        p.Turn("Lid", -40 * fly);
        p.Alpha("Lid", 1 - Span(t, 0.4f, 0.6f));
        p.Alpha("Inside", Span(t, 0.24f, 0.3f));
        const float light = Span(t, 0.26f, 0.5f);
        // The light comes up to 0.95 and later eases back. The closing terms here and in the scale
        // below are what bring the rays to OpenPose's values.
        p.Alpha("Rays", 0.95f * light - 0.2f * Span(t, 0.7f, 1.0f));
        p.Scale("Rays", 0.3f + 0.9f * EaseOutBack(light) - 0.2f * Span(t, 0.6f, 1.0f));
        p.Turn("Rays", 50 * t);
        const float rise = Span(t, 0.3f, 0.72f);
        // After the rise the prize swells once more, by 15% at t = 0.86, and is back at 1 by the
        // end.
        p.Scale("Prize", std::max(0.0f, EaseOutBack(rise)) * (1 + 0.15f * std::sin(Span(t, 0.72f, 1) * PI)));
        p.At("Prize", {0, PRIZE_START_Y + (PRIZE_REST_Y - PRIZE_START_Y) * EaseOutCubic(rise)});
        for (int i = 0; i < 4; ++i) {
          // Each sparkle starts 0.06 after the one before. The first runs from 0.38 to 0.85 and
          // the last from 0.56 to 0.97, so all have gone out before "Opened" hides them.
          const float s = Span(t, 0.38f + 0.06f * i, 0.85f + 0.04f * i);
          const std::string name = "Sparkle" + std::to_string(i);
          p.Alpha(name.c_str(), s > 0 && s < 1 ? std::sin(s * PI) : 0);
          p.Scale(name.c_str(), 0.4f + 1.1f * s);
          p.Turn(name.c_str(), 90 * s);
        }
      },
      "Opened"));
  anim->AddState(MakeState("Opened", 8.0f, true, [](Animator& a, float t) {
    Pose p{a};
    // Carries on from the 50 degrees where "Open" stopped. A full turn and two full waves per loop
    // make the repeat seamless; each bob takes 4 seconds.
    OpenPose(p, 50 + 360 * t, 8 * std::sin(t * 4 * PI));
  }));
  // Each trigger bears the name of the state it leads to. "Idle" has none, because "Spawn" leads
  // there by itself.
  for (const char* trigger : {"Inactive", "Spawn", "Open", "Opened"}) anim->AddTransition(trigger, "", trigger);
  anim->SetDefaultState("Inactive");
}

/// The prize's two faces: a skin's icon alone, or another prize's icon with its text.
void BuildPrizeDisplay(Transform* parent, GUIChestRoomBestItem* item, float iconSize) {
  // Both faces are built in the same place, and the item gets refs to each root, so that one can
  // be shown without the other.
  GameObject* major = CreateUIObject("MajorReward", parent);
  UiKit::Rect(major)->Stretch();
  UIImage* majorIcon = Decor(major->transform(), "MajorIcon", nullptr, {iconSize, iconSize}, {0, 0});
  majorIcon->preserveAspect = true;
  GameObject* minor = CreateUIObject("MinorReward", parent);
  UiKit::Rect(minor)->Stretch();
  // The coin with its amount beside it, so the text never sits on the chest's rim.
  UIImage* minorIcon =
      Decor(minor->transform(), "MinorIcon", nullptr, {iconSize * 0.62f, iconSize * 0.62f}, {-iconSize * 0.3f, 0});
  minorIcon->preserveAspect = true;
  Text* text =
      UiKit::Label(minor->transform(), "Description", "", iconSize * 0.32f, Color::White(), TextAnchor::MiddleLeft);
  // The text box starts at the parent's centre, right where the coin ends. For an icon size of 185
  // the coin spans about -113 to 2 and the text 0 to 166.5.
  UiKit::Rect(text)->Place({0.5f, 0.5f}, {iconSize * 0.9f, iconSize * 0.42f}, {iconSize * 0.45f, 0});
  text->shadowColor = Color::Hex(0x3B2A55, 0.7f);
  text->shadowOffset = {0, -4};
  text->raycastTarget = false;
  item->_majorRewardRoot = major->ref();
  item->_majorRewardIcon = majorIcon->SelfRef(majorIcon);
  item->_minorRewardRoot = minor->ref();
  item->_minorRewardIcon = minorIcon->SelfRef(minorIcon);
  item->_description = text->SelfRef(text);
}

// The root holds the tap area, button and animator and stays still; the states move only Pivot and
// the parts below it, so the tap area does not shake or shrink with the chest.
GUIChestRoomItem* BuildChest(Transform* parent, int index, Vector2 at) {
  // The whole cell takes the tap: a transparent picture under the chest catches it.
  UIImage* hit = UiKit::Image(parent, "Chest" + std::to_string(index + 1), Color(1, 1, 1, 0));
  UiKit::Rect(hit)->Place({0.5f, 0.5f}, CELL, at);
  GameObject* root = hit->gameObject();
  auto* chest = root->AddComponent<GUIChestRoomItem>();
  auto* button = root->AddComponent<Button>();
  chest->_openButton = button->SelfRef(button);

  GameObject* pivot = CreateUIObject("Pivot", root->transform());
  UiKit::Rect(pivot)->Place({0.5f, 0.5f}, CELL);
  // A pivot low in the cell makes the chest shake and breathe from its foot instead of its middle.
  UiKit::Rect(pivot)->SetPivot({0.5f, 0.1f});
  Transform* p = pivot->transform();
  const Pictures& art = Shared();
  Decor(p, "Rays", art.rays, {420, 420}, {0, PRIZE_REST_Y});
  // The round glow picture, squashed and tinted dark, serves as the shadow. Its centre lies 88
  // units below the body's, which is half the body's drawn height (200 * 0.88 / 2).
  Decor(p, "Shadow", art.glow, {300, 64}, {0, BODY_Y - 88}, Color::Hex(0x1A1028, 0.55f));
  Decor(p, "Inside", art.inside, Vector2(RewardArt::INSIDE_WIDTH, RewardArt::INSIDE_HEIGHT) * K, {0, SEAM_Y - 14});
  GameObject* prize = CreateUIObject("Prize", p);
  UiKit::Rect(prize)->Place({0.5f, 0.5f}, {220, 220}, {0, PRIZE_START_Y});
  Decor(prize->transform(), "PrizeGlow", art.glow, {280, 280}, {0, 0}, Color::Hex(0xFFF2C0, 0.9f));
  BuildPrizeDisplay(prize->transform(), chest, 185);
  // Drawn after the inside, so it hides the lower part. The inside's bright line ends up at about
  // y = 16.6, just above the top of the body picture at 13.
  Decor(p, "Body", art.body, Vector2(RewardArt::BODY_WIDTH, RewardArt::BODY_HEIGHT) * K, {0, BODY_Y});
  UIImage* lid = Decor(p, "Lid", art.lid, Vector2(RewardArt::LID_WIDTH, RewardArt::LID_HEIGHT) * K, {0, SEAM_Y});
  // The lid tilts about a point just above its lower edge, so a knock rocks it on the rim.
  UiKit::Rect(lid)->SetPivot({0.5f, 0.12f});
  for (int i = 0; i < 4; ++i) Decor(p, "Sparkle" + std::to_string(i), art.sparkle, {70, 70}, SPARKLES[i]);
  // The prize flies out over the body, so it is drawn after it.
  prize->transform()->SetAsLastSibling();

  auto* anim = root->AddComponent<Animator>();
  AddChestStates(anim);
  chest->_animator = anim->SelfRef(anim);
  return chest;
}

// Turns 20 degrees a second whatever the frame rate, a full circle in 18 seconds. It holds a Ref
// and asks it again after each frame, because the object may be destroyed in between; the loop
// then ends.
Task Spin(Ref<RectTransform> rays) {
  float angle = 0;
  while (RectTransform* r = rays.Get()) {
    angle += 20.0f * Time::deltaTime();
    r->SetLocalEulerAngles({0, 0, angle});
    co_await NextFrame();
  }
}

// Turns a picture slowly for as long as it is on screen.
class Spinner : public Component {
 protected:
  // Each enabling starts a new task, which turns the picture from angle 0. The object must have a
  // RectTransform, since the cast is not checked.
  void OnEnable() override {
    StartTask(Spin(static_cast<RectTransform*>(transform())->SelfRef(static_cast<RectTransform*>(transform()))));
  }
};

}  // namespace

// Turns the tuned amounts into prize objects. RewardsTuning::Check asks for at least 8 amounts in
// a combination: one for each of the nine chests except the main prize's.
void BuildChestRoomController() {
  const RewardsTuning& tuning = Tuning::Get<RewardsTuning>();
  auto* controller = GameObject::Create("ChestRoomController")->AddComponent<ChestRoomController>();
  auto coins = [](const std::string& id, int amount) {
    auto prize = std::make_shared<ChestRoomRewardCoins>();
    prize->_id = id;
    prize->_coins = amount;
    prize->_description = CoinsLabel(amount);
    prize->_icon = UiKit::ColorIconSprite(IconId::Coin);
    return prize;
  };
  controller->_majorMinorReward = coins("coins_major", tuning.chestRoom.majorCoins);
  // Ids count from 1 and follow the order in the data file: the third amount of the first
  // combination is "coins_1_3". Reordering the file therefore changes which amount an id stands
  // for.
  for (std::size_t c = 0; c < tuning.chestRoom.combinations.size(); ++c) {
    MinorRewardsInfo info;
    const auto& amounts = tuning.chestRoom.combinations[c].coins;
    for (std::size_t i = 0; i < amounts.size(); ++i)
      info._minorRewards.push_back(coins("coins_" + std::to_string(c + 1) + "_" + std::to_string(i + 1), amounts[i]));
    controller->_minorCombinations.push_back(std::move(info));
  }
}

GUIScreen* BuildChestRoomScreen(Transform* canvas) {
  GameObject* root = UiKit::ScreenRoot(canvas, "ChestRoomScreen");
  auto* screen = root->AddComponent<ChestRoomScreen>();
  Transform* t = root->transform();
  const Pictures& art = Shared();

  UIImage* back = UiKit::Image(t, "Backdrop", Color::White(), art.background);
  UiKit::Rect(back)->Stretch();
  Text* title = UiKit::Label(t, "Title", "TREASURE ROOM", 110, Palette::GOLD_LIGHT);
  // Below the balance, which shares the top bar's row.
  UiKit::Rect(title)->Place({0.5f, 1.0f}, {1200, 160}, {0, ScreenLayout::TOP_BAR_Y - 155});
  title->shadowColor = Color::Hex(0x1A1028, 0.6f);

  // The room's main prize, in a light of its own.
  GameObject* best = CreateUIObject("BestPrize", t);
  UiKit::Rect(best)->Place({0.5f, 1.0f}, {520, 420}, {0, -425});
  UIImage* bestRays = Decor(best->transform(), "BestRays", art.rays, {600, 600}, {0, 10});
  // These rays have no Animator, so a Spinner turns them; a chest's rays are turned by its states.
  bestRays->gameObject()->AddComponent<Spinner>();
  Decor(best->transform(), "BestGlow", art.glow, {380, 380}, {0, 10}, Color::Hex(0xFFF2C0, 0.85f));
  auto* bestItem = best->AddComponent<GUIChestRoomBestItem>();
  GameObject* bestDisplay = CreateUIObject("BestDisplay", best->transform());
  UiKit::Rect(bestDisplay)->Place({0.5f, 0.5f}, {270, 270}, {0, 25});
  BuildPrizeDisplay(bestDisplay->transform(), bestItem, 260);
  Text* bestLabel = UiKit::Label(best->transform(), "BestLabel", "GRAND PRIZE", 58, Color::White());
  UiKit::Rect(bestLabel)->Place({0.5f, 0.0f}, {600, 80}, {0, -20});
  bestLabel->shadowColor = Color::Hex(0x1A1028, 0.6f);
  screen->_bestProfitItem = bestItem->SelfRef(bestItem);

  // Nine chests, three by three, counted left to right from the top.
  GameObject* grid = CreateUIObject("Chests", t);
  UiKit::Rect(grid)->Place({0.5f, 0.5f}, {1260, 1020}, {0, -200});
  for (int i = 0; i < ChestRoomVisit::CHEST_COUNT; ++i) {
    const int col = i % 3, row = i / 3;
    // Cells touch without gaps, as the steps equal CELL. Rows count downward while y grows upward,
    // hence 1 - row: chest index 5 has column 2 and row 1 and sits at (420, 0).
    BuildChest(grid->transform(), i, {(col - 1) * 420.0f, (1 - row) * 340.0f});
  }

  // The keys in hand, over their empty slots.
  GameObject* keys = CreateUIObject("Keys", t);
  UiKit::Rect(keys)->Place({0.5f, 0.0f}, {600, 140}, {0, 500});
  // Each key lies exactly over its slot, and only the keys go to the screen, from left to right.
  // Hiding one uncovers the slot beneath.
  for (int i = 0; i < 3; ++i) {
    const Vector2 at{(i - 1) * 160.0f, 0};
    Decor(keys->transform(), "KeySlot" + std::to_string(i + 1), art.keySlot, {140, 140}, at);
    UIImage* key =
        Decor(keys->transform(), "Key" + std::to_string(i + 1), UiKit::ColorIconSprite(IconId::Key), {140, 140}, at);
    screen->_keys.push_back(key->gameObject()->ref());
  }

  Button* add = UiKit::TextButton(t, "AddKeysButton", "+3 KEYS", {700, 220});
  UiKit::Rect(add)->Place({0.5f, 0.0f}, {700, 220}, {0, 250});
  UIImage* video = Decor(add->transform(), "VideoIcon", UiKit::IconSprite(IconId::Play), {90, 90}, {-250, 12});
  video->color = Color::White();
  screen->_addKeysButton = add->SelfRef(add);
  Button* no = UiKit::TextButton(t, "NoButton", "NO, THANKS", {520, 150}, ButtonStyle::Ghost);
  UiKit::Rect(no)->Place({0.5f, 0.0f}, {520, 150}, {0, 90});
  screen->_noButton = no->SelfRef(no);
  // Has the same place and size as the add-keys button, so the two are meant to take turns; the
  // screen gets refs to both.
  Button* cont = UiKit::TextButton(t, "ContinueButton", "CONTINUE", {700, 220}, ButtonStyle::Secondary);
  UiKit::Rect(cont)->Place({0.5f, 0.0f}, {700, 220}, {0, 250});
  screen->_continueButton = cont->SelfRef(cont);
  return screen;
}

GUIScreen* BuildGiftScreen(Transform* canvas) {
  const RewardsTuning& tuning = Tuning::Get<RewardsTuning>();
  GameObject* root = UiKit::ScreenRoot(canvas, "GiftScreen");
  auto* screen = root->AddComponent<GiftScreen>();
  Transform* t = root->transform();
  screen->_duration = tuning.gift.duration;
  screen->_progressPerResult = tuning.gift.progressPerResult;
  // The coins given in place of a skin once every chest-only skin is owned.
  auto replacement = std::make_shared<ChestRoomRewardCoins>();
  replacement->_id = "coins_gift";
  replacement->_coins = tuning.gift.replacementCoins;
  replacement->_description = CoinsLabel(tuning.gift.replacementCoins);
  replacement->_icon = UiKit::ColorIconSprite(IconId::Coin);
  screen->_rewardReplacement = replacement;

  UIImage* back = UiKit::Image(t, "Backdrop", Color::White(), UiKit::BackgroundSprite());
  UiKit::Rect(back)->Stretch();
  Text* title = UiKit::Label(t, "Title", "YOUR GIFT", 120, Palette::TEXT_DARK);
  // Below the balance, which shares the top bar's row.
  UiKit::Rect(title)->Place({0.5f, 1.0f}, {1200, 170}, {0, ScreenLayout::TOP_BAR_Y - 155});

  UIImage* card = UiKit::Card(t, "GiftCard", {1100, 1240});
  UiKit::Rect(card)->Place({0.5f, 0.5f}, {1100, 1240}, {0, 120});
  const Pictures& art = Shared();
  UIImage* rays = Decor(card->transform(), "GiftRays", art.rays, {1000, 1000}, {0, 140}, Color(1, 0.85f, 0.45f, 0.9f));
  rays->gameObject()->AddComponent<Spinner>();
  Decor(card->transform(), "GiftGlow", art.glow, {700, 700}, {0, 140}, Color::Hex(0xFFF2C0, 0.9f));
  // The earned part shows the gift in colour; the part still to earn is its dark shape over it.
  UIImage* full = Decor(card->transform(), "GiftPicture", nullptr, {640, 640}, {0, 140});
  full->preserveAspect = true;
  // Same size, place and aspect rule as the picture beneath, so the dark shape lines up with it
  // exactly.
  UIImage* cover = Decor(card->transform(), "GiftCover", nullptr, {640, 640}, {0, 140}, Color::Hex(0x3B2A55, 0.88f));
  cover->preserveAspect = true;
  cover->type = UIImage::Type::Filled;
  // A wedge from twelve o'clock: whatever the picture's shape, the part still to earn shows.
  cover->fillMethod = UIImage::FillMethod::Radial360;
  cover->fillOrigin = 2;
  // The cover runs counter-clockwise, so the colour appears clockwise as it shrinks. At a fill of
  // 0.75 the quarter from twelve to three o'clock is bare.
  cover->fillClockwise = false;
  screen->_backImage = full->SelfRef(full);
  screen->_fillImage = cover->SelfRef(cover);

  UIImage* track = UiKit::Image(card->transform(), "GiftBar", Palette::PANEL_LIP, Shared().pill);
  UiKit::Rect(track)->Place({0.5f, 0.0f}, {800, 60}, {0, 300});
  track->raycastTarget = false;
  // A child stretched over the track, so it follows the track's size and is drawn on top of it.
  UIImage* bar = UiKit::Image(track->transform(), "GiftBarFill", Palette::PRIMARY, Shared().pill);
  UiKit::Rect(bar)->Stretch();
  bar->raycastTarget = false;
  screen->_progressBar = bar->SelfRef(bar);
  Text* percent = UiKit::Label(card->transform(), "GiftPercent", "0%", 150, Palette::PRIMARY);
  UiKit::Rect(percent)->Place({0.5f, 0.0f}, {800, 200}, {0, 90});
  percent->shadowColor = Color::Hex(0x3B2A55, 0.25f);
  screen->_percentLabel = percent->SelfRef(percent);

  Button* cont = UiKit::TextButton(t, "ContinueButton", "CONTINUE", {700, 220}, ButtonStyle::Secondary);
  UiKit::Rect(cont)->Place({0.5f, 0.0f}, {700, 220}, {0, 330});
  screen->_continueButton = cont->SelfRef(cont);
  // Shares its place with the continue button and, being created later, is drawn over it if both
  // are showing.
  Button* yes = UiKit::TextButton(t, "YesButton", "GET IT", {700, 220});
  UiKit::Rect(yes)->Place({0.5f, 0.0f}, {700, 220}, {0, 330});
  Decor(yes->transform(), "VideoIcon", UiKit::IconSprite(IconId::Play), {90, 90}, {-240, 12});
  screen->_yesButton = yes->SelfRef(yes);
  Button* no = UiKit::TextButton(t, "NoButton", "NO, THANKS", {520, 150}, ButtonStyle::Ghost);
  UiKit::Rect(no)->Place({0.5f, 0.0f}, {520, 150}, {0, 150});
  screen->_noButton = no->SelfRef(no);
  return screen;
}

}  // namespace sw
