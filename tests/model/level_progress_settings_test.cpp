/*
 * Checks how a finished level's progress is turned into a reward tier and a number of stars. Both
 * count a threshold as reached when progress equals it, but the tier lookup depends on list order
 * and the star count does not.
 */
#include "model/level_progress_settings.h"
#include "model/result_stars_settings.h"

#include <gtest/gtest.h>

using namespace sw;

TEST(LevelProgressSettings, TheHighestTierReachedWinsAndEqualityReachesIt) {
  LevelProgressSettings tiers{{{0.0f, 10}, {0.5f, 25}, {0.8f, 50}}};
  struct Case {
    float progress;
    int reward;
  };
  for (Case c : {Case{0.0f, 10}, Case{0.49f, 10}, Case{0.5f, 25}, Case{0.79f, 25}, Case{0.8f, 50}, Case{0.95f, 50},
                 Case{1.0f, 50}}) {
    EXPECT_EQ(tiers.GetResultInfoByProgress(c.progress).Reward(), c.reward) << c.progress;
  }
}

TEST(LevelProgressSettings, NoTierReachedGivesTheFirstAndUnsortedTiersGiveTheLastReached) {
  LevelProgressSettings high{{{0.3f, 10}, {0.6f, 20}}};
  EXPECT_EQ(high.GetResultInfoByProgress(0.1f).Reward(), 10);
  // Progress 0.9 reaches all three tiers, and the last in list order wins: index 2 with reward 25,
  // not the 50 of the highest threshold.
  LevelProgressSettings unsorted{{{0.8f, 50}, {0.0f, 10}, {0.5f, 25}}};
  EXPECT_EQ(unsorted.GetResultInfoByProgress(0.9f).Reward(), 25);
  EXPECT_EQ(unsorted.GetResultIndexByProgress(0.9f), 2);
}

TEST(ResultStarsSettings, EachStarReachedCountsWhateverTheOrder) {
  auto stars = [](std::vector<float> at) {
    ResultStarsSettings s;
    for (float f : at) s._starInfos.push_back({{}, f});
    return s;
  };
  struct Case {
    std::vector<float> at;
    float progress;
    int stars;
  };
  // The shuffled case reaches 0.3 and 0.6 but not 0.9, hence two stars; an empty list gives none.
  for (const Case& c : {Case{{0.3f, 0.6f, 0.9f}, 0.6f, 2}, Case{{0.3f, 0.6f, 0.9f}, 0.29f, 0},
                        Case{{0.3f, 0.6f, 0.9f}, 1.0f, 3}, Case{{0.9f, 0.3f, 0.6f}, 0.6f, 2}, Case{{}, 1.0f, 0}})
    EXPECT_EQ(stars(c.at).GetStarsCount(c.progress), c.stars) << c.progress;
}
