/*
 * Checks the math helpers and the in-place stable sort against results known beforehand, the sort
 * against what std::stable_sort makes of the same input.
 */
#include "platform/core/math.h"
#include "platform/core/stable_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace sw;

TEST(Math, ColourEqualityUsesSquaredDistanceThreshold) {
  // Squared, a gap of 5e-6 is 2.5e-11 and still counts as equal, while a gap of 1e-4 is 1e-8 and
  // does not.
  EXPECT_TRUE(ColorsEqual(Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.5f + 5e-6f)));
  EXPECT_FALSE(ColorsEqual(Color(0.5f, 0.5f, 0.5f), Color(0.5f, 0.5f, 0.5001f)));
}

TEST(Math, SmoothDampWithZeroTimeReachesTargetInOneFrameAndNeverOvershoots) {
  Vector3 vel(0);
  Vector3 p = Mathf::SmoothDamp(Vector3(0), Vector3(1, 2, 3), vel, 0.0f, 1.0f / 60);
  EXPECT_NEAR(glm::length(p - Vector3(1, 2, 3)), 0.0f, 1e-3f);
  // The velocity carries over from call to call, so it is zeroed before the second run. Its 600
  // frames at 60 fps are 10 s, 25 times the smoothing time.
  vel = Vector3(0);
  Vector3 q(0);
  for (int i = 0; i < 600; ++i) {
    q = Mathf::SmoothDamp(q, Vector3(1, 0, 0), vel, 0.4f, 1.0f / 60);
    ASSERT_LE(q.x, 1.0f + 1e-6f);
  }
  EXPECT_NEAR(q.x, 1.0f, 1e-3f);
}

TEST(Math, EulerRoundTrip) {
  Vector3 e(10, 20, -90);
  Vector3 back = ToEulerDegrees(EulerDegrees(e));
  EXPECT_NEAR(back.x, 10, 1e-3);
  EXPECT_NEAR(back.y, 20, 1e-3);
  EXPECT_NEAR(back.z, -90, 1e-3);
}

TEST(StableSortInPlace, SortsAndKeepsEqualItemsInTheirOrder) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> items;  // key, original place
  };
  const Case cases[] = {
      {"empty", {}},
      {"one", {{3, 0}}},
      {"sorted", {{1, 0}, {2, 1}, {3, 2}}},
      {"reversed with ties", {{3, 0}, {2, 1}, {2, 2}, {1, 3}, {2, 4}}},
      {"all equal", {{5, 0}, {5, 1}, {5, 2}, {5, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mine = c.items, reference = c.items;
    // Only the key is compared here, while the check below compares whole pairs, so two ties that
    // change places show up in their original place.
    auto byKey = [](const std::pair<int, int>& a, const std::pair<int, int>& b) { return a.first < b.first; };
    sw::StableSortInPlace(mine.begin(), mine.end(), byKey);
    std::stable_sort(reference.begin(), reference.end(), byKey);
    EXPECT_EQ(mine, reference);
  }
}
