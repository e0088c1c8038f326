#pragma once
// assets/data/rewards.json: the chest room's prizes and the gift's pace.
#include "platform/storage/data_file.h"
#include "platform/storage/record_fields.h"

#include <string>
#include <vector>

namespace sw {

struct RewardsTuning {
  static constexpr const char* FILE = "rewards.json";

  /// One combination of minor prizes: coins amounts, one chest each.
  struct CoinsCombination {
    std::vector<int> coins;
    SW_RECORD_FIELDS(coins)
  };
  struct ChestRoom {
    /// The main prize once every chest-only skin is owned.
    int majorCoins = 0;
    /// A room draws one; each needs a prize for every chest but the main prize's.
    std::vector<CoinsCombination> combinations;
    SW_RECORD_FIELDS(majorCoins, combinations)
  };
  struct Gift {
    /// Seconds the picture takes to fill by one result's step.
    float duration = 0;
    /// Progress one result adds, as a fraction of the whole gift.
    float progressPerResult = 0;
    /// The gift once every chest-only skin is owned.
    int replacementCoins = 0;
    SW_RECORD_FIELDS(duration, progressPerResult, replacementCoins)
  };

  ChestRoom chestRoom;
  Gift gift;
  SW_RECORD_FIELDS(chestRoom, gift)

  void Check(const DataNode& node) const {
    if (chestRoom.majorCoins <= 0) node["chestRoom"]["majorCoins"].Fail("wants coins above 0");
    if (chestRoom.combinations.empty()) node["chestRoom"]["combinations"].Fail("wants at least one combination");
    for (std::size_t i = 0; i < chestRoom.combinations.size(); ++i) {
      const auto& c = chestRoom.combinations[i].coins;
      const DataNode& at = node["chestRoom"]["combinations"][i]["coins"];
      if (c.size() < 8) at.Fail("wants at least 8 prizes, one for each chest beside the main prize");
      for (int coins : c)
        if (coins <= 0) at.Fail("wants coins above 0");
    }
    if (!(gift.duration > 0)) node["gift"]["duration"].Fail("wants seconds above 0");
    if (!(gift.progressPerResult > 0 && gift.progressPerResult <= 1))
      node["gift"]["progressPerResult"].Fail("wants a step above 0, at most 1");
    if (gift.replacementCoins <= 0) node["gift"]["replacementCoins"].Fail("wants coins above 0");
  }
};

}  // namespace sw
