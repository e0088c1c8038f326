/*
 * Checks how a wound coil is scored against a target record, and what applying the record does to
 * the rings and the lists of colours and decorations. A test builds a coil, applies a target, then
 * winds, paints or decorates and reads the scores. The order matters: the target decides which
 * rings can be wound at all, so it is applied before rings are raised. Tests with a table of cases
 * build a fresh coil for each case and destroy it at the end of the loop body.
 */
#include "scoring/coil_progress_controller.h"

#include "coil/deform_element.h"
#include "platform/storage/log_capture.h"
#include "scoring_fixture.h"

#include <gmock/gmock.h>

using namespace sw;
using ::testing::ElementsAre;

namespace {

class Progress : public test::ProgressTest {};

// The weighted mean with the default weights (5, 1, 1) and bonus 0.1, clamped to [0, 1].
TEST_F(Progress, WorkedValuesWithTheDefaultSettings) {
  struct Case {
    std::vector<float> done;  // per ring: 1 wound to target, 0 unwound
    int painted;              // how many rings carry their target colour
    bool decorationPlaced;
    float size, color, decor, progress;
  };
  // In the first case one ring of two is wound, so the mean is (5 × 0.5 + 0 + 0) / 7, and the
  // bonus is added after the division. In the second it is (5 × 0.8 + 0.5 + 1) / 7.
  const Case cases[] = {
      {{1, 0}, 0, false, 0.5f, 0.0f, 0.0f, 2.5f / 7 + 0.1f},
      {{1, 1, 1, 1, 1, 1, 1, 1, 0, 0}, 5, true, 0.8f, 0.5f, 1.0f, 5.5f / 7 + 0.1f},
      {{1, 1, 1}, 3, true, 1.0f, 1.0f, 1.0f, 1.0f},  // 1.1 clamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.done.size());
    BuildCoil(static_cast<int>(c.done.size()));
    const Color red(0.8f, 0.1f, 0.1f, 1);
    // The rings share one rise and one colour, so a ring raised by 0.3 scores fully for form and
    // an untouched one scores nothing.
    progress->ApplyTarget(Target(std::vector<float>(c.done.size(), 0.3f), std::vector<Color>(c.done.size(), red),
                                 {{"bow", Position(0, 0.1f, 0)}}));
    for (std::size_t i = 0; i < c.done.size(); ++i)
      if (c.done[i] > 0) Raise(i, 0.3f);
    for (int i = 0; i < c.painted; ++i) rings[static_cast<std::size_t>(i)]->SetColor(red);
    if (c.decorationPlaced) Place("bow", {0, 0.1f, 0});
    EXPECT_NEAR(progress->CalculateSizeProgress(), c.size, 1e-5f);
    EXPECT_NEAR(progress->CalculateColorProgress(), c.color, 1e-5f);
    EXPECT_NEAR(progress->CalculateDecorationProgress(), c.decor, 1e-5f);
    EXPECT_NEAR(progress->Progress(), c.progress, 1e-4f);
    // Destroying the parent takes the whole coil away, so its rings and decorations cannot leak
    // into the next case.
    DestroyImmediate(coilObj->transform()->parent()->gameObject());
  }
}

// A ring short of its target and one wound past it by the same amount lose the same.
TEST_F(Progress, FormScoresTheDistanceToTheTargetEitherWay) {
  struct Case {
    float raisedBy;
    float score;
  };
  // The scores follow 1 - |raised - 0.4| / 0.4, held at 0: raised by 0.2 or by 0.6 the ring is 0.2
  // off and scores 0.5; at 1.0 the formula would give -0.5 and the score stays 0.
  for (Case c :
       {Case{0.2f, 0.5f}, Case{0.6f, 0.5f}, Case{0.4f, 1.0f}, Case{0.8f, 0.0f}, Case{1.0f, 0.0f}, Case{0.0f, 0.0f}}) {
    SCOPED_TRACE(c.raisedBy);
    BuildCoil(1);
    progress->ApplyTarget(Target({0.4f}));
    if (c.raisedBy > 0) Raise(0, c.raisedBy);
    EXPECT_NEAR(progress->CalculateSizeProgress(), c.score, 1e-4f);
    DestroyImmediate(coilObj->transform()->parent()->gameObject());
  }
}

TEST_F(Progress, RingsThatBarelyRiseCountNeitherForFormNorForColour) {
  BuildCoil(2);
  const Color blue(0.1f, 0.2f, 0.9f, 1);
  // A rise of 0.005 is below the 0.01 that makes a ring count, so the means are taken over ring 1
  // alone. If ring 0 counted, its missing paint would pull colour down to 0.5.
  progress->ApplyTarget(Target({0.005f, 0.3f}, {blue, blue}));
  Raise(1, 0.3f);
  rings[1]->SetColor(blue);
  // Ring 0 is neither wound nor painted, and yet both measures are full.
  EXPECT_FLOAT_EQ(progress->CalculateSizeProgress(), 1.0f);
  EXPECT_FLOAT_EQ(progress->CalculateColorProgress(), 1.0f);
  EXPECT_FALSE(rings[0]->IsAvailable()) << "0.005 is within 0.01 of where the ring is";
  EXPECT_TRUE(rings[1]->IsAvailable());
}

TEST_F(Progress, ATargetWithoutARisingRingAsksNothingOfFormOrColour) {
  BuildCoil(3);
  // No ring reaches the threshold, so there is nothing to average, and both measures give 1
  // instead of dividing by zero.
  progress->ApplyTarget(Target({0, 0.004f, 0}));
  EXPECT_FLOAT_EQ(progress->CalculateSizeProgress(), 1.0f);
  EXPECT_FLOAT_EQ(progress->CalculateColorProgress(), 1.0f);
}

TEST_F(Progress, ColourNeedsTheExactTargetColour) {
  BuildCoil(3);
  const Color target(0.5f, 0.2f, 0.2f, 1);
  progress->ApplyTarget(Target({0.3f, 0.3f, 0.3f}, {target, target, target}));
  rings[0]->SetColor(target);
  rings[1]->SetColor(Color(0.5f, 0.2f, 0.20002f, 1));  // near is not enough
  rings[2]->SetColor(Color(0.5f, 0.2f, 0.2f, 0.5f));   // alpha counts too
  // Only the first ring matches. The second is off by 0.00002 in blue, which is enough to fail an
  // exact comparison.
  EXPECT_NEAR(progress->CalculateColorProgress(), 1.0f / 3, 1e-6f);
}

TEST_F(Progress, DecorationsMatchGreedilyInRecordOrderByTheirXYDistance) {
  struct Case {
    const char* name;
    std::vector<DecorationInfo> target;
    std::vector<std::pair<std::string, Vector3>> placed;
    // The distance at which a match is worth nothing. Closer ones score 1 - distance / this value,
    // and 0 here gives 0 even for an exact hit.
    float distance;  // _decorAvailableDistance
    float score;
  };
  // The offset (0.3, 0.4) is 0.5 long, which scores 1 - 0.5 / 1. A record that asks for nothing
  // scores 1 whatever is placed, and the sum is divided by the number asked for, so one exact bow
  // out of two gives 0.5.
  const Case cases[] = {
      {"none asked", {}, {{"bow", {0, 0, 0}}}, 1, 1.0f},
      {"half a unit away", {{"bow", Position(0, 0, 0)}}, {{"bow", {0.3f, 0.4f, 0}}}, 1, 0.5f},
      {"only z differs", {{"bow", Position(0, 0, 0.1f)}}, {{"bow", {0, 0, 0.9f}}}, 1, 1.0f},
      {"other kind", {{"bow", Position(0, 0, 0)}}, {{"star", {0, 0, 0}}}, 1, 0.0f},
      {"too far", {{"bow", Position(0, 0, 0)}}, {{"bow", {1.5f, 0, 0}}}, 1, 0.0f},
      {"no distance allowed", {{"bow", Position(0, 0, 0)}}, {{"bow", {0, 0, 0}}}, 0, 0.0f},
      {"two asked, one placed",
       {{"bow", Position(0, 0, 0)}, {"bow", Position(0.5f, 0, 0)}},
       {{"bow", {0, 0, 0}}},
       1,
       0.5f},
      // The first target takes the decoration the second would have matched exactly: 0.9 + 0.5 over two.
      {"greedy",
       {{"bow", Position(0, 0, 0)}, {"bow", Position(0.1f, 0, 0)}},
       {{"bow", {0.1f, 0, 0}}, {"bow", {0.6f, 0, 0}}},
       1,
       0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildCoil(1);
    progress->_settings._decorAvailableDistance = c.distance;
    progress->ApplyTarget(Target({0.3f}, {}, c.target));
    for (auto& [id, at] : c.placed) Place(id, at);
    EXPECT_NEAR(progress->CalculateDecorationProgress(), c.score, 1e-5f);
    DestroyImmediate(coilObj->transform()->parent()->gameObject());
  }
}

TEST_F(Progress, HiddenDecorationsAndOnesElsewhereDoNotCount) {
  BuildCoil(1);
  // Two bows are asked for at the same spot, so one that counts is worth exactly half.
  progress->ApplyTarget(Target({0.3f}, {}, {{"bow", Position(0, 0, 0)}, {"bow", Position(0, 0, 0)}}));
  Place("bow", {0, 0, 0})->gameObject()->SetActive(false);
  // This bow is active and in the right place but hangs under another object, so the position
  // alone does not make it count.
  Place("bow", {0, 0, 0}, GameObject::Create("Table")->transform());
  EXPECT_FLOAT_EQ(progress->CalculateDecorationProgress(), 0.0f);
  // Anywhere under the coil counts, not only under its root.
  Place("bow", {0, 0, 0}, coilObj->transform());
  EXPECT_FLOAT_EQ(progress->CalculateDecorationProgress(), 0.5f);
}

TEST_F(Progress, EveryReadIsLoggedWithItsParts) {
  BuildCoil(2);
  const Color red(0.8f, 0.1f, 0.1f, 1);
  progress->ApplyTarget(Target({0.3f, 0.3f}, {red, red}));
  Raise(0, 0.3f);
  // The capture starts after the setup, so the list compared below holds just the line written by
  // the read.
  test::LogCapture log;
  progress->Progress();
  // The logged general value is the weighted mean before the bonus: (5 × 0.5 + 0 + 1) / 7 = 0.5,
  // with decor at 1 because none is asked for. The text is compared whole, including its slashes
  // and spaces.
  EXPECT_THAT(log.Infos(), ElementsAre("size = 0.5///color = 0////decor = 1////general =0.5"));
}

TEST_F(Progress, TheTargetDecidesWhichRingsMayRiseAndWhatTheyAim) {
  BuildCoil(4);
  const Color a(0.5f, 0.2f, 0.2f, 1);
  // The values 0.009 and 0.011 sit on either side of the 0.01 limit, and -0.3 shows that a ring
  // meant to sink is available too.
  progress->ApplyTarget(Target({0.3f, 0.009f, 0.011f, -0.3f}, {a, a, a, a}));
  std::vector<bool> available;
  for (DeformElement* r : rings) available.push_back(r->IsAvailable());
  // More than 0.01 away from where the ring is, either way.
  EXPECT_THAT(available, ElementsAre(true, false, true, true));
  // The record holds rises, while a ring holds heights, so the resting height START is added.
  EXPECT_FLOAT_EQ(rings[0]->TargetHeight(), START + 0.3f);
  EXPECT_EQ(rings[0]->TargetColor(), a);
  rings[1]->SetHeight(0.5f);
  EXPECT_FLOAT_EQ(rings[1]->Height(), START) << "an unavailable ring ignores the thread";
}

TEST_F(Progress, ThePaletteMergesNearColoursAndNeverHoldsBlack) {
  struct Case {
    const char* name;
    std::vector<float> rises;
    std::vector<Color> colors;
    std::vector<Color> palette;
  };
  // The second colour is at most 0.02 from the first in any channel and merges with it; the third
  // is 0.031 away in red alone, which is enough to stay separate.
  const Color first(0.50f, 0.20f, 0.20f, 1), near(0.52f, 0.21f, 0.19f, 1), apart(0.531f, 0.20f, 0.20f, 1);
  const Color blue(0.1f, 0.2f, 0.9f, 1);
  // A merged group is represented by its first colour unchanged, not by an average, and the order
  // of the palette is compared as well.
  const Case cases[] = {
      {"near colours share the first", {0.3f, 0.3f}, {first, near}, {first}},
      {"0.03 apart in one channel is apart", {0.3f, 0.3f}, {first, apart}, {first, apart}},
      {"first seen first", {0.3f, 0.3f, 0.3f}, {blue, first, blue}, {blue, first}},
      {"black is never offered", {0.3f, 0.3f}, {Color::Black(), blue}, {blue}},
      {"flat rings offer nothing", {0.3f, 0}, {blue, first}, {blue}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildCoil(static_cast<int>(c.rises.size()));
    progress->ApplyTarget(Target(c.rises, c.colors));
    EXPECT_EQ(progress->UniqueColors(), c.palette);
    DestroyImmediate(coilObj->transform()->parent()->gameObject());
  }
}

TEST_F(Progress, RingsOfTheSecondOfTwoNearColoursCanNeverMatchThroughThePalette) {
  BuildCoil(2);
  const Color first(0.50f, 0.20f, 0.20f, 1), near(0.52f, 0.21f, 0.19f, 1);
  progress->ApplyTarget(Target({0.3f, 0.3f}, {first, near}));
  // The palette holds one entry, the first ring's colour. Colour is scored by exact equality, so
  // ring 1 painted with it still misses and the score stops at one of two.
  for (DeformElement* r : rings) r->SetColor(progress->UniqueColors()[0]);
  EXPECT_FLOAT_EQ(progress->CalculateColorProgress(), 0.5f);
}

TEST_F(Progress, DecorationKindsAreListedOncePerIdInRecordOrder) {
  BuildCoil(1);
  // The second "star" adds nothing and does not move the first; positions play no part in this
  // list.
  progress->ApplyTarget(
      Target({0.3f}, {}, {{"star", Position()}, {"bow", Position()}, {"star", Position()}, {"gem", Position()}}));
  EXPECT_THAT(progress->UniqueDecorationIds(), ElementsAre("star", "bow", "gem"));
}

TEST_F(Progress, RemoveUnusedHidesRingsWoundLessThanAHundredth) {
  BuildCoil(4);
  Raise(1, 0.3f);
  Raise(2, 0.0099f);
  Raise(3, 0.01f);
  // No target has been applied, so the choice rests on how far each ring was wound. The limit
  // itself stays: 0.01 is shown, 0.0099 and an untouched ring are hidden.
  progress->RemoveUnused();
  std::vector<bool> shown;
  for (DeformElement* r : rings) shown.push_back(r->gameObject()->activeSelf());
  EXPECT_THAT(shown, ElementsAre(false, true, false, true));
}

TEST_F(Progress, AShortRecordLeavesTheRingsAsTheyWere) {
  BuildCoil(3);
  test::LogCapture log;
  // Two heights for three rings: the record is refused as a whole with one logged error, rather
  // than applied to the rings it does cover.
  progress->ApplyTarget(Target({0.3f, 0.3f}));
  EXPECT_FALSE(progress->HasTarget());
  EXPECT_TRUE(rings[2]->IsAvailable());
  EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
