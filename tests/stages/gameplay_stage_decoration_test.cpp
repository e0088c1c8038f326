/*
 * Plays the decoration stage through its life: entering, picking up and dragging with a finger,
 * snapping by the help, and leaving. Decorations reach the stage in two ways, by simulated touches
 * or by calling their own OnTaken, OnDragged and OnPlaced, and the stage keeps its lists of held
 * and placed ones up to date for both. Target places and the group name are set before
 * OnStateEnter, and entering again starts over with the current ones. Leaving lets go of whatever
 * is held and hangs the placed decorations under the coil's root.
 */
#include "stages/gameplay_stage_decoration.h"

#include "stages/decoration_stage_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sw;
using test::DecorationStageTest;

TEST_F(DecorationStageTest, TheHelpSnapsWithinItsRadiusOfAFreePlaceOfTheKindOnlyInTheEasyGroup) {
  struct Case {
    const char* what;
    std::string group;
    std::string kind;
    Vector2 offset;  // from the target place, coil-root x/y
    bool snaps;
  };
  // The radius of 0.3 counts as inside. The diagonal case is 0.3 * sqrt(0.5) = 0.212 on each axis,
  // which is again 0.3 in all, so it tells a round reach from a square one.
  const Case cases[] = {
      {"at the radius", "easy", "heart", {0.3f, 0}, true},
      {"at the radius, diagonally", "easy", "heart", {0.3f * std::sqrt(0.5f), -0.3f * std::sqrt(0.5f)}, true},
      {"just beyond it", "easy", "heart", {0.31f, 0}, false},
      {"on the place, another kind", "easy", "star", {0, 0}, false},
      {"on the place, hard group", "hard", "heart", {0, 0}, false},
      {"on the place, no group", "", "heart", {0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before entering, so that each case begins with one free place and its own group.
    targets->_decorationInfos = {Target("heart", 0.4f, 0.1f, 0.31f)};
    stage->_remoteGroupName = c.group;
    stage->OnStateEnter();
    EXPECT_EQ(stage->WithHelp(), c.group == "easy");
    // Depth is not the help's business: only x/y count.
    Decoration* d = HoldAndMove(c.kind, World(0.4f + c.offset.x, 0.1f + c.offset.y, -2.0f));
    if (c.snaps) {
      EXPECT_FALSE(d->IsActive()) << "placed by the help before the finger lifts";
      EXPECT_FALSE(d->CanMove());
      const Vector3 local = Local(*d);
      EXPECT_NEAR(local.x, 0.4f, 1e-4f);
      EXPECT_NEAR(local.y, 0.1f, 1e-4f);
      EXPECT_NEAR(local.z, 0.31f, 1e-4f) << "snapped onto the place, depth included";
      EXPECT_TRUE(stage->FreeTargets().empty());
    } else {
      EXPECT_TRUE(d->IsActive());
      EXPECT_TRUE(d->CanMove());
      EXPECT_EQ(stage->FreeTargets().size(), 1u);
      d->OnPlaced();
    }
    // The stage is left before the decoration is destroyed, and the Step carries the destruction
    // out, so that no case sees the decoration of the one before.
    stage->OnStateExit();
    Destroy(d->gameObject());
    Step();
  }
}

TEST_F(DecorationStageTest, EachTargetPlaceTakesOneDecorationTheNearestFirst) {
  // The star place lies between the two heart places, and as near to the first drop as the heart
  // place that is taken, so kind must be weighed as well as distance.
  targets->_decorationInfos = {Target("heart", 0.2f, 0), Target("star", 0.5f, 0), Target("heart", 0.6f, 0)};
  stage->OnStateEnter();
  // Nearer to the second heart place: it takes that one.
  Decoration* first = HoldAndMove("heart", World(0.55f, 0));
  // From x = 0.55 the place at 0.6 is 0.05 away and the one at 0.2 is 0.35 away, beyond the 0.3
  // radius.
  ASSERT_FALSE(first->IsActive());
  EXPECT_NEAR(Local(*first).x, 0.6f, 1e-4f);
  // The same spot again: its place is taken, and the other heart place is too far.
  Decoration* second = HoldAndMove("heart", World(0.55f, 0));
  EXPECT_TRUE(second->IsActive());
  // Moved towards the other place, it snaps there.
  second->transform()->SetPosition(World(0.25f, 0.05f));
  // The help looks on a drag, so moving the transform alone would not snap it. From (0.25, 0.05)
  // the place at 0.2 is about 0.07 away.
  second->OnDragged();
  EXPECT_FALSE(second->IsActive());
  EXPECT_NEAR(Local(*second).x, 0.2f, 1e-4f);
  ASSERT_EQ(stage->FreeTargets().size(), 1u);
  EXPECT_EQ(stage->FreeTargets()[0]._id, "star");
  // With no free place of its kind left, a heart is never snapped.
  Decoration* third = HoldAndMove("heart", World(0.2f, 0));
  EXPECT_TRUE(third->IsActive());
  third->OnPlaced();
  // Snapped and hand-placed decorations count alike: two by the help, one by OnPlaced.
  EXPECT_EQ(stage->PlacedDecorations().size(), 3u);
}

// The reach is measured on the screen, from the finger to the decoration itself and without the
// finger offset; exactly 100 px is already too far. No targets are set, so nothing snaps and both
// decorations stay movable.
TEST_F(DecorationStageTest, AFingerPicksUpTheNearestMovableDecorationWithinAHundredPixels) {
  stage->OnStateEnter();
  Decoration* byHand = PlaceAt("heart", World(0.1f, 0.05f));
  Decoration* other = PlaceAt("star", World(0.8f, 0.05f));
  // Measured once for all cases, which relies on a pick-up without a drag not carrying the
  // decoration to the finger.
  const Vector2 at = ScreenOf(byHand->transform()->position());
  struct Case {
    const char* what;
    Vector2 finger;
    bool picks;
  };
  for (const Case& c : {Case{"99 px away", at + Vector2(99, 0), true}, Case{"100 px away", at + Vector2(0, 100), false},
                        Case{"right on it", at, true}}) {
    SCOPED_TRACE(c.what);
    Touch(c.finger, true);
    EXPECT_EQ(stage->ActiveDecoration(), c.picks ? byHand : nullptr);
    EXPECT_EQ(byHand->IsActive(), c.picks);
    // Taken off the coil, it is no longer among the placed ones until it is let go again.
    EXPECT_EQ(stage->PlacedDecorations().size(), c.picks ? 1u : 2u);
    Touch(c.finger, false);
    EXPECT_EQ(stage->ActiveDecoration(), nullptr);
    EXPECT_EQ(stage->PlacedDecorations().size(), 2u);
  }
  EXPECT_TRUE(other->CanMove());
}

TEST_F(DecorationStageTest, APickedUpDecorationFollowsTheFingerAndCanSnapButASnappedOneStaysPut) {
  targets->_decorationInfos = {Target("heart", 0.7f, 0.1f)};
  stage->OnStateEnter();
  // About 0.61 from its target place, so the help leaves it movable for the pick-up below.
  Decoration* d = PlaceAt("heart", World(0.1f, 0.0f));
  ASSERT_TRUE(d->CanMove());
  const Vector2 start = ScreenOf(d->transform()->position());
  Touch(start, true);
  ASSERT_EQ(stage->ActiveDecoration(), d);
  // The held decoration rides above the finger.
  const Vector2 finger = FingerFor(World(0.4f, 0.5f));
  // At (0.4, 0.5) it is 0.3 and 0.4 off the place on the two axes, 0.5 in all, so it is still
  // outside the radius and stays held.
  Drag(finger);
  EXPECT_NEAR(ScreenOf(d->transform()->position()).x, finger.x, 0.5f);
  EXPECT_NEAR(ScreenOf(d->transform()->position()).y, finger.y + Decoration::FINGER_OFFSET().y, 0.5f);
  EXPECT_TRUE(d->IsActive());
  // Over its place it snaps while the finger is still down; lifting the finger changes nothing.
  Drag(FingerFor(World(0.7f, 0.1f)));
  EXPECT_FALSE(d->IsActive());
  EXPECT_FALSE(d->CanMove());
  // The snap also ends the stage's own hold, though the finger has not lifted.
  EXPECT_EQ(stage->ActiveDecoration(), nullptr);
  Touch(FingerFor(World(0.7f, 0.1f)), false);
  EXPECT_NEAR(Local(*d).x, 0.7f, 1e-4f);
  // Snapped, it cannot be picked up again.
  Touch(ScreenOf(d->transform()->position()), true);
  EXPECT_EQ(stage->ActiveDecoration(), nullptr);
  EXPECT_FALSE(d->IsActive());
  Touch(ScreenOf(d->transform()->position()), false);
}

TEST_F(DecorationStageTest, ADecorationLetGoBesideTheCoilStaysThereAndCounts) {
  stage->_remoteGroupName = "hard";
  stage->OnStateEnter();
  Decoration* d = PlaceAt("bow", World(0.5f, 0.0f));
  Touch(ScreenOf(d->transform()->position()), true);
  const Vector3 beside = World(-0.6f, 0.6f);
  // FingerFor takes the lift back off, so the decoration itself, not the finger, arrives at the
  // chosen point.
  Drag(FingerFor(beside));
  Step(2);  // surface following: nothing in front, so it keeps the coil's depth
  // Lifted at the same spot as the last drag, so letting go has no reason to move it.
  Touch(FingerFor(beside), false);
  ASSERT_EQ(stage->PlacedDecorations().size(), 1u);
  EXPECT_NEAR(d->transform()->position().x, beside.x, 1e-3f);
  EXPECT_NEAR(d->transform()->position().y, beside.y, 1e-3f);
  EXPECT_NEAR(d->transform()->position().z, coil->transform()->position().z, 1e-4f);
  // When the stage ends, the coil carries it, where it lay.
  const Vector3 world = d->transform()->position();
  stage->OnStateExit();
  // The new parent must not shift it: its world position is compared before and after the change.
  EXPECT_EQ(d->transform()->parent(), root);
  EXPECT_NEAR(glm::length(d->transform()->position() - world), 0.0f, 1e-4f);
}

// One decoration goes through all the cases, and each begins by picking it up where the last one
// left it. A case that lost it off the screen would therefore also fail the next pick-up.
TEST_F(DecorationStageTest, AFingerThatLeavesTheScreenLeavesTheDecorationWhereItCanBeReachedAgain) {
  stage->_remoteGroupName = "hard";
  stage->OnStateEnter();
  Decoration* d = PlaceAt("star", World(0.5f, 0.0f));
  struct Case {
    const char* where;
    Vector2 finger;
  };
  for (const Case& c :
       {Case{"past the top", {540, 2600}}, Case{"past the left", {-900, 900}}, Case{"past the right", {4000, 900}},
        Case{"below the bottom, under the palette", {540, -300}}}) {
    SCOPED_TRACE(c.where);
    Touch(ScreenOf(d->transform()->position()), true);
    ASSERT_EQ(stage->ActiveDecoration(), d);
    Drag(c.finger);
    Touch(c.finger, false);
    const Vector2 s = ScreenOf(d->transform()->position());
    // The limits in _keepInView are fractions of the screen: x and z for left and right, y and w
    // for bottom and top. Half a pixel is allowed for rounding.
    EXPECT_GE(s.x, stage->_keepInView.x * 1080 - 0.5f);
    EXPECT_LE(s.x, stage->_keepInView.z * 1080 + 0.5f);
    EXPECT_GE(s.y, stage->_keepInView.y * 1920 - 0.5f);
    EXPECT_LE(s.y, stage->_keepInView.w * 1920 + 0.5f);
    EXPECT_EQ(stage->PlacedDecorations().size(), 1u);
  }
}

TEST_F(DecorationStageTest, LeavingTheStageLetsGoOfWhatIsHeldAndHandsThePlacedOnesToTheCoil) {
  stage->_remoteGroupName = "hard";
  stage->OnStateEnter();
  Decoration* placed = PlaceAt("heart", World(0.2f, 0.0f));
  Decoration* held = PlaceAt("star", World(0.6f, 0.0f));
  Touch(ScreenOf(held->transform()->position()), true);
  ASSERT_EQ(stage->ActiveDecoration(), held);
  // Held by someone else (the palette): it counts as held too.
  Decoration* fromPalette = HoldAndMove("bow", World(0.9f, 0.0f));
  // Held covers the finger's own decoration and the one taken through OnTaken, whereas
  // ActiveDecoration names a single one.
  EXPECT_EQ(stage->HeldDecorations().size(), 2u);
  stage->OnStateExit();
  EXPECT_FALSE(held->IsActive());
  EXPECT_FALSE(fromPalette->IsActive());
  // The placed list can still be read after leaving, and now includes the two that were let go.
  EXPECT_EQ(stage->PlacedDecorations().size(), 3u);
  for (Decoration* d : {placed, held, fromPalette}) EXPECT_EQ(d->transform()->parent(), root) << d->Id();
  // The screen's events no longer reach the stage.
  Touch(ScreenOf(held->transform()->position()), true);
  EXPECT_EQ(stage->ActiveDecoration(), nullptr);
  Touch(ScreenOf(held->transform()->position()), false);
}

// Size is checked along both ways out of a hold, lifting the finger and being snapped, since each
// must undo the enlargement.
TEST_F(DecorationStageTest, AHeldDecorationShowsBiggerUntilItIsPlaced) {
  stage->OnStateEnter();
  Decoration* d = PlaceAt("heart", World(0.3f, 0.0f));
  const Vector3 size = d->transform()->localScale();
  EXPECT_NEAR(size.x, 1.0f, 1e-6f) << "placed: its own size";
  Touch(ScreenOf(d->transform()->position()), true);
  ASSERT_EQ(stage->ActiveDecoration(), d);
  EXPECT_NEAR(d->transform()->localScale().x, stage->_heldScale, 1e-5f);
  Touch(ScreenOf(d->transform()->position()), false);
  EXPECT_NEAR(d->transform()->localScale().x, 1.0f, 1e-5f);
  // Snapped by the help while held: back to its size too.
  targets->_decorationInfos = {Target("star", 0.6f, 0.0f)};
  // Leaves and enters again so that the stage takes up the target just set.
  stage->OnStateExit();
  stage->OnStateEnter();
  Decoration* star = HoldAndMove("star", World(0.6f, 0.05f));
  EXPECT_FALSE(star->IsActive());
  EXPECT_NEAR(star->transform()->localScale().x, 1.0f, 1e-5f);
}
