/*
 * Builds the list of skins to light from the last one back to the first.
 */
#include "meta/shop_roulette.h"

namespace sw::ShopRoulette {

std::vector<ShopItemSettings*> Sequence(const std::vector<ShopItemSettings*>& candidates, ShopItemSettings* pick,
                                        const std::function<int(int)>& random) {
  // Prefilled with the pick: the last entry stays it, and with no other candidate the loop breaks
  // and leaves the pick in each place.
  std::vector<ShopItemSettings*> lights(STEPS, pick);
  for (int i = STEPS - 2; i >= 0; --i) {
    std::vector<ShopItemSettings*> others;
    for (ShopItemSettings* c : candidates)
      if (c != lights[static_cast<std::size_t>(i) + 1]) others.push_back(c);
    if (others.empty()) break;
    lights[static_cast<std::size_t>(i)] = others[static_cast<std::size_t>(random(static_cast<int>(others.size())))];
  }
  return lights;
}

}  // namespace sw::ShopRoulette
