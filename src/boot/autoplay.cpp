#include "boot/autoplay.h"

#include "coil/coil.h"
#include "coil/deform_element.h"
#include "coil/thread_controller.h"
#include "coil/thread_raycaster.h"
#include "core/game_controller.h"
#include "core/gameplay_controller.h"
#include "core/level.h"
#include "gui/gui_manager.h"
#include "platform/components/camera.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_query.h"
#include "scoring/coil_progress_controller.h"
#include "stages/brush_controller_swipe.h"
#include "stages/decoration.h"
#include "stages/gameplay_stage_recolor.h"
#include "ui/gui_color_item.h"
#include "ui/gui_colors_controller.h"
#include "ui/gui_decal_item.h"
#include "ui/gui_decals_controller.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace sw {

namespace {

/// Ring height left unwound when the bot moves on, at full skill.
constexpr float WIND_TOLERANCE = 0.004f;
/// At skill 0 the bot moves on this far short of a ring's rise.
constexpr float SLOPPY_STOP = 0.6f;
/// At skill 0 the bot's aim wanders this many rings either side.
constexpr float SLOPPY_AIM_RINGS = 2.5f;
/// How long the bot waits for a button it expects (the finish button after its hold time).
constexpr int BUTTON_WAIT_FRAMES = 60 * 10;
/// A touch shorter than the brush's lowering moves it without painting.
constexpr int GLIDE_FRAMES = 5;
/// A touch long enough for the brush to lower and paint where it stands.
constexpr int DAB_FRAMES = 14;
constexpr int MAX_GLIDES = 14;
constexpr const char* FINISH_BUTTON = "FinishButton";

GameController* Game() { return GameController::Instance(); }
Level* CurrentLevel() {
  GameController* gc = Game();
  return gc ? gc->CurrentLevel() : nullptr;
}
CoilProgressController* Progress() {
  GameController* gc = Game();
  Coil* coil = gc ? gc->GetCoil() : nullptr;
  return coil ? coil->GetComponent<CoilProgressController>() : nullptr;
}
Camera* GameCamera() {
  GameController* gc = Game();
  return gc ? gc->GameCamera() : nullptr;
}
GameplayStageRecolor* ColorStage() {
  GameplayController* gameplay = GameplayController::Instance();
  return gameplay ? dynamic_cast<GameplayStageRecolor*>(gameplay->GetStageByType(LevelState::Color)) : nullptr;
}
GUIColorsController* Palette() {
  GUIManager* gui = GUIManager::Instance();
  GUIScreen* screen = gui ? gui->FindScreen(ScreenTypes::Game) : nullptr;
  return screen ? screen->GetComponentInChildren<GUIColorsController>(true) : nullptr;
}
GUIDecalsController* DecalColumn() {
  GUIManager* gui = GUIManager::Instance();
  GUIScreen* screen = gui ? gui->FindScreen(ScreenTypes::Game) : nullptr;
  return screen ? screen->GetComponentInChildren<GUIDecalsController>(true) : nullptr;
}
bool ButtonShown(const std::string& name) {
  const std::vector<std::string> names = UIQuery::ActiveButtonNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}
float ScreenX(Camera& cam, const Vector3& world) { return cam.WorldToScreenPoint(world).x; }

}  // namespace

Autoplay::Autoplay(FrameFn frame, AutoplaySettings settings)
    : skill_(Mathf::Clamp01(settings.skill)), rng_(settings.seed), frame_(std::move(frame)) {}

std::optional<Autoplay::Target> Autoplay::ParseTarget(std::string_view text) {
  if (text == "all") return Target{};
  for (LevelState s : {LevelState::Twist, LevelState::Color, LevelState::Decoration})
    if (text == LevelStateName(s)) return Target{s};
  return std::nullopt;
}

bool Autoplay::Frame() {
  ++frames_;
  return frame_();
}

bool Autoplay::Wait(int frames) {
  for (int i = 0; i < frames; ++i)
    if (!Frame()) return false;
  return true;
}

bool Autoplay::Send(int action, float x, float y) {
  EventSystem::Enqueue({static_cast<PointerAction>(action), 0, {x, y}});
  return Frame();
}

bool Autoplay::Tap(const std::string& button, std::string& error) {
  std::optional<Vector2> at = UIQuery::ButtonScreenCenter(button);
  if (!at) return error = "no " + button + " on screen", false;
  return Send(static_cast<int>(PointerAction::Down), at->x, at->y) &&
         Send(static_cast<int>(PointerAction::Up), at->x, at->y);
}

bool Autoplay::Play(std::optional<LevelState> stage, std::string& error) {
  Level* level = CurrentLevel();
  if (!level) return error = "no level is being played", false;
  if (stage) {
    if (level->CurrentLevelState() != *stage)
      return error = std::string("the level is in ") + std::string(LevelStateName(level->CurrentLevelState())) +
                     ", not " + std::string(LevelStateName(*stage)),
             false;
    return PlayOne(*stage, error);
  }
  while (level->CurrentLevelState() != LevelState::Result)
    if (!PlayOne(level->CurrentLevelState(), error)) return false;
  // The finish reads the progress once the level's finish sequence runs (after the rate-us prompt,
  // when it comes); the bot has played the level when the result is there.
  for (std::int64_t i = 0; i < MAX_STAGE_FRAMES && !level->ResultInfo(); ++i)
    if (!Frame()) return error = "the window was closed", false;
  if (!level->ResultInfo()) return error = "the level's result was never built", false;
  return true;
}

bool Autoplay::PlayOne(LevelState stage, std::string& error) {
  switch (stage) {
    case LevelState::Twist:
      if (!Wind(error)) return false;
      break;
    case LevelState::Color:
      if (!Paint(error)) return false;
      break;
    case LevelState::Decoration:
      if (!Decorate(error)) return false;
      break;
    case LevelState::None:
    case LevelState::Result: return error = "there is no stage to play", false;
  }
  return PressFinish(error);
}

bool Autoplay::PressFinish(std::string& error) {
  Level* level = CurrentLevel();
  if (!level) return error = "no level is being played", false;
  const LevelState before = level->CurrentLevelState();
  for (int i = 0; i < BUTTON_WAIT_FRAMES && !ButtonShown(FINISH_BUTTON); ++i)
    if (!Frame()) return error = "the window was closed", false;
  if (!Tap(FINISH_BUTTON, error)) return false;
  for (int i = 0; i < 30 && level->CurrentLevelState() == before; ++i)
    if (!Frame()) return error = "the window was closed", false;
  if (level->CurrentLevelState() == before)
    return error = std::string("the finish button left the level in ") + std::string(LevelStateName(before)), false;
  return true;
}

// Winding: the thread raises every ring near the guide, and the guide glides after the finger.
// Like a careful player the bot sweeps the guide along the coil and back, a few times, each sweep
// raising every ring a share closer to its target: on each place it waits while a ring within
// the guide's reach is still short of this sweep's mark, and moves on as soon as none is, or as
// soon as one there is past its target. Rings so come up together, and the shallow ones at the
// ends are wound while their neighbours still need thread. A sloppy player stops short and aims
// off.
bool Autoplay::Wind(std::string& error) {
  CoilProgressController* progress = Progress();
  Camera* cam = GameCamera();
  GameController* gc = Game();
  Coil* coil = gc ? gc->GetCoil() : nullptr;
  ThreadController* thread = gc ? gc->GetThreadController() : nullptr;
  ThreadRaycaster* guide = thread ? thread->GetComponent<ThreadRaycaster>() : nullptr;
  if (!progress || !cam || !coil || !guide) return error = "no coil to wind", false;
  std::vector<DeformElement*> rings;
  for (DeformElement* r : progress->DeformElements())
    if (r->IsAvailable()) rings.push_back(r);
  const auto DOWN = static_cast<int>(PointerAction::Down), MOVE = static_cast<int>(PointerAction::Move),
             UP = static_cast<int>(PointerAction::Up);
  const float y = cam->WorldToScreenPoint(coil->transform()->position()).y;
  float fingerX = cam->WorldToScreenPoint(coil->transform()->position()).x;
  auto closed = [&] { return error = "the window was closed", false; };
  if (!Send(DOWN, fingerX, y)) return closed();
  std::int64_t frames = 0;
  auto holdUntilFinish = [&] {
    for (int i = 0; i < BUTTON_WAIT_FRAMES && !ButtonShown(FINISH_BUTTON); ++i)
      if (!Send(MOVE, fingerX, y)) return false;
    return Send(UP, fingerX, y);
  };
  if (rings.size() < 2) return holdUntilFinish() || closed();

  auto ringX = [&](std::size_t i) { return rings[i]->transform()->position().x; };
  const float spacing = std::fabs(ringX(1) - ringX(0));
  // A ring is within the guide's reach when its slice comes within the probe's radius.
  const float reach = guide->_activeRadius + 0.5f * spacing;
  // The finger steers the guide between the first and the last ring it may wind, at the guide's
  // own height: the screen x of those two ends, as the player sees them.
  const Vector3 at = guide->transform()->position();
  const float x0 = ringX(0), x1 = ringX(rings.size() - 1);
  const float s0 = ScreenX(*cam, {x0, at.y, at.z}), s1 = ScreenX(*cam, {x1, at.y, at.z});
  auto fingerFor = [&](float worldX) { return s0 + (worldX - x0) * (s1 - s0) / (x1 - x0); };

  std::uniform_real_distribution<float> wobble(-1.0f, 1.0f);
  const float stopShort = WIND_TOLERANCE + (1.0f - skill_) * SLOPPY_STOP;
  // How far past its target (as a share of its rise) a ring may be wound by its neighbours' turn.
  constexpr float OVER_LIMIT = 0.02f;
  // The guide goes on winding while it glides away, so a ring is left this much short.
  constexpr float LEAD = 0.025f;
  auto need = [&](std::size_t i) {
    DeformElement* r = rings[i];
    const float rise = std::max(r->TargetHeight() - r->StartHeight(), 1e-4f);
    return (r->TargetHeight() - r->Height() - LEAD) / rise;
  };
  // Whether the guide at x should stay for this sweep's mark.
  auto wantsMore = [&](float x, float mark) {
    bool short_ = false;
    for (std::size_t i = 0; i < rings.size(); ++i) {
      if (std::fabs(ringX(i) - x) >= reach) continue;
      if (need(i) < -OVER_LIMIT) return false;
      short_ = short_ || need(i) > mark;
    }
    return short_;
  };
  std::vector<float> places;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    places.push_back(ringX(i));
    if (i + 1 < rings.size()) places.push_back(0.5f * (ringX(i) + ringX(i + 1)));
  }
  // Each sweep's mark: the share of its rise a ring may still lack when the guide moves on.
  const float marks[] = {0.55f, 0.3f, 0.15f, 0.07f, 0.03f, 0.0f};
  bool forward = true;
  for (float share : marks) {
    const float mark = std::max(share, 0.0f) + stopShort;
    if (share > 0 && mark <= stopShort) continue;
    for (std::size_t k = 0; k < places.size(); ++k) {
      const float place = places[forward ? k : places.size() - 1 - k];
      const float offset = wobble(rng_) * (1.0f - skill_) * SLOPPY_AIM_RINGS * spacing;
      fingerX = fingerFor(place + offset);
      // The guide trails the finger: it waits while the rings where the guide is want more.
      do {
        if (!Send(MOVE, fingerX, y)) return closed();
        if (++frames > MAX_STAGE_FRAMES) return Send(UP, fingerX, y) || closed();
      } while (wantsMore(guide->transform()->position().x, mark) ||
               (std::fabs(guide->transform()->position().x - place) > spacing && wantsMore(place, mark)));
    }
    forward = !forward;
    if (stopShort >= mark) break;
  }
  return holdUntilFinish() || closed();
}

// Painting with the swipe brush: a short touch glides the brush without painting (it paints only
// once lowered), so the bot glides it over a band's first ring, holds to lower it, draws it along
// the band and lifts it. The brush covers a ring and its two neighbours, so it runs from the
// band's second ring to its last but one; what spills over is painted again afterwards where
// that gains more rings than it spoils.
bool Autoplay::Paint(std::string& error) {
  CoilProgressController* progress = Progress();
  Camera* cam = GameCamera();
  Coil* coil = Game() ? Game()->GetCoil() : nullptr;
  GameplayStageRecolor* stage = ColorStage();
  GUIColorsController* palette = Palette();
  if (!progress || !cam || !coil || !stage || !stage->IsActive())
    return error = "the colour stage is not being played", false;
  auto* swipe = dynamic_cast<BrushControllerSwipe*>(stage->CurrentBrushController());
  Transform* pivot = stage->_brushParentTransform.Get();
  if (!swipe || !pivot) return error = "the bot paints with the swipe brush only", false;
  if (!palette) return error = "no colour palette on the game screen", false;
  std::vector<GUIColorItem*> items = palette->ShownItems();
  const std::vector<DeformElement*>& rings = progress->DeformElements();
  const std::size_t n = rings.size();
  if (n < 2 || items.empty()) return true;

  const float y = cam->WorldToScreenPoint(coil->transform()->position()).y;
  const float spacing = std::fabs(rings[1]->transform()->position().x - rings[0]->transform()->position().x);
  auto ringX = [&](std::size_t i) { return rings[i]->transform()->position().x; };
  auto counts = [&](std::size_t i) { return rings[i]->IsAvailable(); };
  // The finger's x that steers the brush over a world x: the steering is monotonic, so halve.
  const float width = static_cast<float>(Screen::width());
  const bool rising = swipe->TargetFor(width).x > swipe->TargetFor(0).x;
  auto fingerFor = [&](float worldX) {
    float lo = 0, hi = width;
    for (int i = 0; i < 30; ++i) {
      const float mid = 0.5f * (lo + hi);
      ((swipe->TargetFor(mid).x < worldX) == rising ? lo : hi) = mid;
    }
    return 0.5f * (lo + hi);
  };
  const auto DOWN = static_cast<int>(PointerAction::Down), MOVE = static_cast<int>(PointerAction::Move),
             UP = static_cast<int>(PointerAction::Up);
  auto closed = [&] { return error = "the window was closed", false; };
  auto glideTo = [&](float worldX) {
    for (int i = 0; i < MAX_GLIDES && std::fabs(pivot->position().x - worldX) > 0.25f * spacing; ++i) {
      const float fx = fingerFor(worldX);
      if (!Send(DOWN, fx, y) || !Wait(GLIDE_FRAMES) || !Send(UP, fx, y)) return false;
    }
    return true;
  };
  auto stroke = [&](std::size_t from, std::size_t to) {
    if (!glideTo(ringX(from))) return false;
    if (!Send(DOWN, fingerFor(ringX(from)), y) || !Wait(DAB_FRAMES)) return false;
    const int step = to >= from ? 1 : -1;
    for (std::size_t k = from; k != to; k = static_cast<std::size_t>(static_cast<int>(k) + step)) {
      const std::size_t next = static_cast<std::size_t>(static_cast<int>(k) + step);
      for (int f = 0; f < 12 && std::fabs(pivot->position().x - ringX(next)) > 0.3f * spacing; ++f)
        if (!Send(MOVE, fingerFor(ringX(next)), y)) return false;
    }
    return Wait(3) && Send(UP, fingerFor(ringX(to)), y);
  };
  GUIColorItem* selected = palette->ActiveItem();
  auto select = [&](GUIColorItem* item) {
    if (item == selected) return true;
    Button* b = item->_selectButton.Get();
    if (!b || !Tap(b->gameObject()->name(), error)) return false;
    selected = palette->ActiveItem();
    return selected == item || (error = "the palette did not take the tap on its colour", false);
  };
  std::uniform_real_distribution<float> chance(0.0f, 1.0f);

  for (GUIColorItem* item : items) {
    const Color c = item->GetColor();
    auto wanted = [&](std::size_t i) { return counts(i) && ColorsEqual(rings[i]->TargetColor(), c); };
    bool chosen = false;
    for (std::size_t a = 0; a < n;) {
      if (!wanted(a)) {
        ++a;
        continue;
      }
      std::size_t b = a;
      while (b + 1 < n && (wanted(b + 1) || !counts(b + 1))) ++b;
      while (!wanted(b)) --b;
      // A worse player leaves some bands unpainted.
      if (chance(rng_) < 0.25f + 0.75f * skill_) {
        if (!chosen && !select(item)) return false;
        chosen = true;
        const bool freeBefore = a == 0 || !counts(a - 1), freeAfter = b + 1 >= n || !counts(b + 1);
        std::size_t lo = freeBefore ? a : a + 1, hi = freeAfter ? b : b - 1;
        if (lo > hi || b < 1) lo = hi = (a + b) / 2;
        if (!stroke(lo, hi)) return !error.empty() ? false : closed();
      }
      a = b + 1;
    }
  }

  if (skill_ < 1.0f) return true;
  // Touching up: one dab paints a ring and its neighbours; dab where that puts most rings right.
  for (std::size_t attempt = 0; attempt < 3 * n; ++attempt) {
    int bestGain = 0;
    std::size_t bestAt = 0;
    GUIColorItem* bestItem = nullptr;
    for (GUIColorItem* item : items) {
      const Color c = item->GetColor();
      for (std::size_t k = 0; k < n; ++k) {
        int gain = 0;
        for (std::size_t j = k == 0 ? 0 : k - 1; j <= k + 1 && j < n; ++j) {
          if (!counts(j)) continue;
          gain += (ColorsEqual(rings[j]->TargetColor(), c) ? 1 : 0) -
                  (ColorsEqual(rings[j]->GetColor(), rings[j]->TargetColor()) ? 1 : 0);
        }
        if (gain > bestGain) {
          bestGain = gain;
          bestAt = k;
          bestItem = item;
        }
      }
    }
    if (!bestItem) break;
    if (!select(bestItem)) return false;
    if (!glideTo(ringX(bestAt)) || !Send(DOWN, fingerFor(ringX(bestAt)), y) || !Wait(DAB_FRAMES) ||
        !Send(UP, fingerFor(ringX(bestAt)), y))
      return !error.empty() ? false : closed();
  }
  return true;
}

// Decorating: for each decoration of the target the bot drags one out of its card in the decal
// column and lets go where the target has it, the finger held as far under the place as the game
// lifts a held decoration above the finger. A sloppy player lets go off the place, and now and
// then leaves one in the column.
bool Autoplay::Decorate(std::string& error) {
  CoilProgressController* progress = Progress();
  Camera* cam = GameCamera();
  GameController* gc = Game();
  Coil* coil = gc ? gc->GetCoil() : nullptr;
  GUIDecalsController* column = DecalColumn();
  if (!progress || !cam || !coil || !coil->Root()) return error = "no coil to decorate", false;
  const std::vector<DecorationInfo>& targets = progress->TargetInfo()._decorationInfos;
  if (targets.empty()) return true;
  if (!column) return error = "no decal column on the game screen", false;
  const auto DOWN = static_cast<int>(PointerAction::Down), MOVE = static_cast<int>(PointerAction::Move),
             UP = static_cast<int>(PointerAction::Up);
  auto closed = [&] { return error = "the window was closed", false; };
  std::uniform_real_distribution<float> chance(0.0f, 1.0f), wobble(-1.0f, 1.0f);
  const Vector3 lift = Decoration::FINGER_OFFSET();
  for (const DecorationInfo& d : targets) {
    if (chance(rng_) >= 0.25f + 0.75f * skill_) continue;
    GUIDecalItem* card = nullptr;
    for (GUIDecalItem* item : column->GuiDecalItems())
      if (item->KindId() == d._id && item->gameObject()->activeInHierarchy()) card = item;
    if (!card) return error = "no card in the decal column for " + d._id, false;
    const Vector2 from = static_cast<RectTransform*>(card->transform())->ScreenRect().center();
    const Vector3 place = cam->WorldToScreenPoint(
        coil->Root()->TransformPoint({d._localPosition.x, d._localPosition.y, d._localPosition.z}));
    // Off by up to a sixth of the screen's width at skill 0.
    const float miss = (1.0f - skill_) * Screen::width() / 6.0f;
    const Vector2 to{place.x - lift.x + miss * wobble(rng_), place.y - lift.y + miss * wobble(rng_)};
    // Out of the card past the drag threshold first, then over in a few moves as a finger would.
    const Vector2 out = from + Vector2(0, 80);
    if (!Send(DOWN, from.x, from.y) || !Send(MOVE, out.x, out.y)) return closed();
    constexpr int MOVES = 6;
    for (int i = 1; i <= MOVES; ++i) {
      const Vector2 p = out + (to - out) * (static_cast<float>(i) / MOVES);
      if (!Send(MOVE, p.x, p.y)) return closed();
    }
    if (!Wait(2) || !Send(UP, to.x, to.y) || !Wait(2)) return closed();
  }
  return true;
}

}  // namespace sw
