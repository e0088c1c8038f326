// The order in which the roulette lights its cells.
#include "meta/shop_roulette.h"
#include "model/store/shop_item_settings.h"
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

using namespace sw;

// Draws many light sequences for pools of two, three and five candidates and checks the rules each
// must keep: a fixed length, the pick at the end, no cell lit twice running, and no cell from
// outside the pool. The second test checks how long each light stays on.
TEST(ShopRoulette, FiveLightsEndOnThePickNeverTheSameTwiceInARow) {
  std::vector<ShopItemSettings> items(5);
  // One seeded generator makes both the picks and the lights, so a failing run can be repeated.
  Random rng(7);
  for (std::size_t size : {2u, 3u, 5u}) {
    std::vector<ShopItemSettings*> pool;
    for (std::size_t i = 0; i < size; ++i) pool.push_back(&items[i]);
    std::map<ShopItemSettings*, int> firstLit;
    for (int trial = 0; trial < 400; ++trial) {
      ShopItemSettings* pick = pool[static_cast<std::size_t>(rng.NextInt(0, static_cast<int>(size)))];
      const auto lights = ShopRoulette::Sequence(pool, pick, [&](int n) { return rng.NextInt(0, n); });
      ASSERT_EQ(lights.size(), static_cast<std::size_t>(ShopRoulette::STEPS));
      EXPECT_EQ(lights.back(), pick) << "the fifth light is the skin received";
      for (std::size_t i = 0; i + 1 < lights.size(); ++i) EXPECT_NE(lights[i], lights[i + 1]) << size;
      for (ShopItemSettings* lit : lights) EXPECT_NE(std::find(pool.begin(), pool.end(), lit), pool.end());
      if (size == 2) {
        // Five lights over two cells can only go A B A B A, so the first equals the last.
        EXPECT_EQ(lights.front(), pick) << "two candidates alternate: the first lit is the one received";
      }
      ++firstLit[lights.front()];
    }
    // Every candidate leads some draws: the lights are drawn, not a fixed pattern.
    EXPECT_EQ(firstLit.size(), size);
  }
}

TEST(ShopRoulette, TheLightsSlowDownOverOnePointThreeSeconds) {
  // Each wait is 0.08 s longer than the one before: 0.1 + 0.08 * i.
  const float expected[] = {0.1f, 0.18f, 0.26f, 0.34f, 0.42f};
  float total = 0;
  for (int i = 0; i < ShopRoulette::STEPS; ++i) {
    EXPECT_NEAR(ShopRoulette::StepWait(i), expected[i], 1e-6f);
    total += ShopRoulette::StepWait(i);
  }
  EXPECT_NEAR(total, 1.3f, 1e-5f);
}
