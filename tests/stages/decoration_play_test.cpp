// The decoration stage in the real game: the decal row on the game screen, decorations dragged out
// of it and moved again through the event system, as a finger does it.
#include "coil/coil.h"
#include "coil/deform_element.h"
#include "core/gameplay_controller.h"
#include "platform/components/camera.h"
#include "platform/render/input_event.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "scoring/coil_progress_controller.h"
#include "stages/decoration.h"
#include "stages/decoration_targets.h"
#include "stages/gameplay_stage_decoration.h"
#include "support/game_harness.h"
#include "ui/gui_decal_item.h"
#include "ui/gui_decals_controller.h"

#include <gtest/gtest.h>

#include <map>

using namespace sw;

namespace {

class DecorationPlayTest : public test::GameTest {
 protected:
  Coil* coil = nullptr;
  GameplayStageDecoration* stage = nullptr;
  GUIDecalsController* palette = nullptr;
  std::vector<DecorationInfo> places;

  void SetUp() override {
    Boot();
    coil = GameController::Instance()->GetCoil();
    stage =
        dynamic_cast<GameplayStageDecoration*>(GameplayController::Instance()->GetStageByType(LevelState::Decoration));
    ASSERT_NE(stage, nullptr);
    palette = Gui()->FindScreen(ScreenTypes::Game)->gameObject()->GetComponentInChildren<GUIDecalsController>(true);
    ASSERT_NE(palette, nullptr);
  }

  /// The level is wound for a while; its target gets a heart and a star on the front of two of
  /// the wound rings, and the level is played to the decoration stage, where the coil settles in
  /// its finished pose.
  void PlayToDecoration(const std::string& group) {
    Down({540, 900});
    Frames(150);
    Up({540, 900});
    std::vector<DeformElement*> wound;
    for (DeformElement* ring : coil->AllElements())
      if (ring->Height() > ring->StartHeight() + 0.05f) wound.push_back(ring);
    ASSERT_GE(wound.size(), 4u);
    auto front = [&](std::size_t i, const std::string& id) {
      const Vector3 p = coil->_root.Get()->InverseTransformPoint(wound[i]->transform()->position());
      return DecorationInfo{id, Position{p.x, p.y, p.z + wound[i]->Height()}};
    };
    places = {front(wound.size() / 4, "heart"), front(wound.size() * 3 / 4, "star")};
    coil->gameObject()->AddComponent<DecorationTargetsList>()->_decorationInfos = places;
    stage->_remoteGroupName = group;
    ASSERT_TRUE(Click("FinishButton"));
    ASSERT_TRUE(Click("FinishButton"));
    ASSERT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Decoration);
    Frames(120);
  }
  Camera* GameCamera() const { return GameController::Instance()->GameCamera(); }
  Vector3 World(const DecorationInfo& d) const {
    return coil->_root.Get()->TransformPoint({d._localPosition.x, d._localPosition.y, d._localPosition.z});
  }
  Vector2 ScreenOf(const Vector3& world) const {
    const Vector3 s = GameCamera()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  Vector2 FingerFor(const Vector3& world) const { return ScreenOf(world) - Vector2(0, Decoration::FINGER_OFFSET().y); }
  GUIDecalItem* Item(const std::string& id) const {
    for (GUIDecalItem* item : palette->GuiDecalItems())
      if (item->KindId() == id) return item;
    return nullptr;
  }
  Vector2 ItemCentre(const std::string& id) const {
    return static_cast<RectTransform*>(Item(id)->transform())->ScreenRect().center();
  }
  void Move(Vector2 p) {
    EventSystem::Enqueue({PointerAction::Move, 0, p});
    Frames(1);
  }
  /// Down on the kind's button, out of it and over to `to` (the finger's place) in a few moves.
  void DragOut(const std::string& id, Vector2 to) {
    const Vector2 from = ItemCentre(id);
    Down(from);
    Move(from + Vector2(0, 80));
    for (int i = 1; i <= 4; ++i)
      Move(from + Vector2(0, 80) + (to - from - Vector2(0, 80)) * (static_cast<float>(i) / 4));
  }
};

}  // namespace

TEST_F(DecorationPlayTest, WithTheHelpADecorationDraggedNearItsPlaceSnapsOnAndStaysThere) {
  PlayToDecoration("easy");
  ASSERT_NE(Item("heart"), nullptr);
  EXPECT_EQ(Item("heart")->TargetCount(), 1);
  const Vector3 place = World(places[0]);
  DragOut("heart", FingerFor(place + Vector3(0.1f, -0.08f, 0)));
  // Snapped before the finger lifts; the button, used up, has gone.
  ASSERT_EQ(stage->PlacedDecorations().size(), 1u);
  Decoration* heart = stage->PlacedDecorations()[0];
  EXPECT_FALSE(heart->CanMove());
  EXPECT_NEAR(glm::length(heart->transform()->position() - place), 0.0f, 1e-3f);
  EXPECT_FALSE(Item("heart")->gameObject()->activeSelf());
  Up(FingerFor(place));
  // The palette switched off and on again during the stage offers every kind in full again.
  palette->gameObject()->SetActive(false);
  palette->gameObject()->SetActive(true);
  EXPECT_TRUE(Item("heart")->gameObject()->activeSelf());
  EXPECT_EQ(Item("heart")->TargetCount(), 1);
  // A finger on it later does not lift it.
  Down(ScreenOf(place));
  EXPECT_TRUE(stage->HeldDecorations().empty());
  Up(ScreenOf(place));
  EXPECT_NEAR(glm::length(heart->transform()->position() - place), 0.0f, 1e-3f);
}

TEST_F(DecorationPlayTest, WithoutTheHelpADecorationLiesWhereItIsLetGoAndCanBeMovedAgain) {
  PlayToDecoration("hard");
  const Vector3 place = World(places[1]);
  const Vector3 near = place + Vector3(0.0f, 0.06f, 0);
  DragOut("star", FingerFor(near));
  Frames(2);
  ASSERT_EQ(stage->HeldDecorations().size(), 1u);
  Decoration* star = stage->HeldDecorations()[0];
  // Held over the coil it lies on the surface in front of it: nearer the camera than the axis.
  EXPECT_GT(star->transform()->position().z, coil->transform()->position().z);
  Up(FingerFor(near));
  ASSERT_EQ(stage->PlacedDecorations().size(), 1u);
  EXPECT_TRUE(star->CanMove());
  EXPECT_NEAR(ScreenOf(star->transform()->position()).x, ScreenOf(near).x, 1.0f);
  EXPECT_FALSE(Item("star")->gameObject()->activeSelf()) << "its one star is out";
  // Picked up again and moved onto its place by hand.
  const Vector2 at = ScreenOf(star->transform()->position());
  Down(at + Vector2(30, -20));
  ASSERT_EQ(stage->ActiveDecoration(), star);
  Move(FingerFor(place));
  Up(FingerFor(place));
  EXPECT_EQ(stage->ActiveDecoration(), nullptr);
  // Let go, it keeps the depth of the surface it lay on, so it shows a little off the finger's
  // point at the coil's depth; it is on its place all the same.
  EXPECT_LT(glm::length(Vector2(star->transform()->position()) - Vector2(place)), 0.06f);
  EXPECT_TRUE(star->CanMove());
}

TEST_F(DecorationPlayTest, NothingStaysHeldAfterFocusLossAResizeOrASecondFinger) {
  PlayToDecoration("hard");
  struct Case {
    const char* what;
    InputEventType event;
  };
  int out = 0;
  for (Case c : {Case{"focus lost", InputEventType::FocusLost}, Case{"window resized", InputEventType::Resize}}) {
    SCOPED_TRACE(c.what);
    const std::string id = out == 0 ? "heart" : "star";
    DragOut(id, {400.0f + 250.0f * static_cast<float>(out), 1200});
    ASSERT_EQ(stage->HeldDecorations().size(), 1u);
    InputEvent e;
    e.type = c.event;
    e.width = 1080;
    e.height = 1920;
    EventSystem::HandleInputEvent(e);
    Frames(1);
    EXPECT_TRUE(stage->HeldDecorations().empty());
    EXPECT_EQ(stage->PlacedDecorations().size(), static_cast<std::size_t>(++out));
    EXPECT_FALSE(Item(id)->IsDragging());
    // The palette answers the next touch as usual.
    Move({700, 1300});
    EXPECT_TRUE(stage->HeldDecorations().empty());
  }
  // A second finger neither takes the held decoration nor drops it.
  Decoration* star = stage->PlacedDecorations()[1];
  const Vector2 at = ScreenOf(star->transform()->position());
  Down(at);
  ASSERT_EQ(stage->ActiveDecoration(), star);
  EventSystem::Enqueue({PointerAction::Down, 2, {200, 1500}});
  EventSystem::Enqueue({PointerAction::Move, 2, {300, 1600}});
  EventSystem::Enqueue({PointerAction::Up, 2, {300, 1600}});
  Frames(1);
  EXPECT_EQ(stage->ActiveDecoration(), star);
  // The first finger leaves the screen before it lifts: the star stays where a finger reaches it.
  Move({540, 2500});
  Up({540, 2500});
  EXPECT_EQ(stage->ActiveDecoration(), nullptr);
  const Vector2 s = ScreenOf(star->transform()->position());
  // On the screen (the surface's depth shifts it a little from where the finger put it) ...
  EXPECT_LT(s.y, 1920 - 50);
  Down(s);
  EXPECT_EQ(stage->ActiveDecoration(), star) << "... and it can be picked up again";
  Up(s);
}

TEST_F(DecorationPlayTest, ADecorationLetGoUnderAButtonOrThePaletteComesOutWhereAFingerReachesIt) {
  PlayToDecoration("hard");
  auto centreOf = [](const std::string& name) {
    for (RectTransform* r :
         Gui()->FindScreen(ScreenTypes::Game)->gameObject()->GetComponentsInChildren<RectTransform>())
      if (r->gameObject()->name() == name) return r->ScreenRect().center();
    ADD_FAILURE() << name << " not on screen";
    return Vector2(0);
  };
  const Vector2 finish = centreOf("FinishButton");
  const Vector2 restart = centreOf("RestartButton");
  const Vector2 column = ItemCentre("star");
  DragOut("heart", {540, 1100});
  Up({540, 1100});
  ASSERT_EQ(stage->PlacedDecorations().size(), 1u);
  Decoration* heart = stage->PlacedDecorations()[0];
  struct Case {
    const char* what;
    Vector2 spot;  // where the decoration is let go
  };
  for (Case c :
       {Case{"the finish button", finish}, Case{"the decal palette", column}, Case{"the restart button", restart}}) {
    SCOPED_TRACE(c.what);
    const Vector2 at = ScreenOf(heart->transform()->position());
    Down(at);
    ASSERT_EQ(stage->ActiveDecoration(), heart);
    Move(c.spot - Vector2(0, Decoration::FINGER_OFFSET().y));
    Up(c.spot - Vector2(0, Decoration::FINGER_OFFSET().y));
    ASSERT_EQ(stage->PlacedDecorations().size(), 1u);
    const Vector2 now = ScreenOf(heart->transform()->position());
    EXPECT_TRUE(GameplayStageDecoration::IsReachable(now)) << now.x << ", " << now.y;
    EXPECT_LT(glm::length(now - c.spot), 400.0f) << "moved only out from under it";
  }
  EXPECT_FALSE(GameplayStageDecoration::IsReachable(finish));
  EXPECT_TRUE(GameplayStageDecoration::IsReachable({540, 1000}));
}

namespace {

/// A shipped level whose target carries decorations, played with its own target.
class DecoratedLevelTest : public DecorationPlayTest {
 protected:
  void SetUp() override {}
  /// Plays level 14 to its decoration stage: wound, through the colour stage unpainted.
  void PlayToItsDecorationStage() {
    Boot({{"current_level_key", "13"}});
    ASSERT_TRUE(Click("PlayButton"));
    WaitForCoverToLift();
    coil = GameController::Instance()->GetCoil();
    stage =
        dynamic_cast<GameplayStageDecoration*>(GameplayController::Instance()->GetStageByType(LevelState::Decoration));
    palette = Gui()->FindScreen(ScreenTypes::Game)->gameObject()->GetComponentInChildren<GUIDecalsController>(true);
    progress = coil->GetComponent<CoilProgressController>();
    ASSERT_TRUE(stage && palette && progress);
    Down({540, 900});
    Frames(150);
    Up({540, 900});
    ASSERT_TRUE(Click("FinishButton"));
    ASSERT_TRUE(Click("FinishButton"));
  }
  CoilProgressController* progress = nullptr;
};

}  // namespace

TEST_F(DecoratedLevelTest, EveryDecorationDraggedOntoItsPlaceCountsInTheLevelsProgress) {
  ASSERT_NO_FATAL_FAILURE(PlayToItsDecorationStage());
  const std::vector<DecorationInfo> targets = progress->TargetInfo()._decorationInfos;
  ASSERT_GE(targets.size(), 2u);
  Frames(120);
  EXPECT_LT(progress->CalculateDecorationProgress(), 0.01f) << "nothing placed yet";
  // The palette offers the target's kinds with their counts.
  std::map<std::string, int> offered, wanted;
  for (GUIDecalItem* item : palette->GuiDecalItems())
    if (item->gameObject()->activeSelf()) offered[item->KindId()] = item->TargetCount();
  for (const DecorationInfo& d : targets) ++wanted[d._id];
  EXPECT_EQ(offered, wanted);
  // Each one dragged out of its card to a little beside its place: the help snaps it on.
  for (const DecorationInfo& d : targets) {
    SCOPED_TRACE(d._id);
    DragOut(d._id, FingerFor(World(d) + Vector3(0.08f, 0.06f, 0)));
    Up(FingerFor(World(d)));
  }
  EXPECT_EQ(stage->PlacedDecorations().size(), targets.size());
  for (GUIDecalItem* item : palette->GuiDecalItems()) EXPECT_FALSE(item->gameObject()->activeSelf()) << "all used up";
  // Into the result: the coil carries them, and the progress measure finds every one on its place.
  ASSERT_TRUE(Click("FinishButton"));
  Frames(5);
  EXPECT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Result);
  EXPECT_NEAR(progress->CalculateDecorationProgress(), 1.0f, 1e-4f);
}

TEST_F(DecoratedLevelTest, ADecorationLaidOnWhileTheSpoolTurnsUprightStaysOnItsPlace) {
  ASSERT_NO_FATAL_FAILURE(PlayToItsDecorationStage());
  Frames(3);
  // Straight away, while the finish animation still turns the spool.
  const DecorationInfo first = progress->TargetInfo()._decorationInfos.at(0);
  const Vector3 startPlace = World(first);
  DragOut(first._id, FingerFor(startPlace));
  Up(FingerFor(startPlace));
  ASSERT_EQ(stage->PlacedDecorations().size(), 1u);
  Frames(120);
  ASSERT_GT(glm::length(World(first) - startPlace), 0.05f) << "the spool turned after it was laid on";
  EXPECT_LT(glm::length(stage->PlacedDecorations()[0]->transform()->position() - World(first)), 1e-3f);
}
