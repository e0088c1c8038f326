#pragma once
// The harness's view of the chest room and the gift: the report's "chestRoom", "gift" and "keys",
// and the script step that takes the player to either screen.
#include <nlohmann/json.hpp>

#include <string>

namespace sw {

/// {"chestRoom": ..., "gift": ..., "keys": n}.
nlohmann::json RewardReports();

/// Whether a script step key is the reward step ("rewardScreen").
bool IsRewardStep(const std::string& key);
/// Empty when the step's value is one it takes, else what it wants.
std::string CheckRewardStep(const nlohmann::json& value);
/// "next": where a claimed level reward leads (the chest room with three keys, else the gift);
/// "chestRoom", "gift": that screen. False with the reason when no screen manager runs.
bool RunRewardStep(const std::string& value, std::string& error);

}  // namespace sw
