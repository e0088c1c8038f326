#pragma once
// Paying a level's reward as one step that a kill cannot split: the balance, the keys and the
// level number the claim leads to are written first as one entry, then applied, then the entry is
// cleared. A run that died in between finds the entry at its next start and finishes the claim
// with the same values, so a reward is paid exactly once and the level advances with it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sw {

class RewardClaim {
 public:
  struct Targets {
    std::int32_t softCurrency = 0;
    std::int32_t chestKeys = 0;
    std::int32_t currentLevel = 0;
    bool operator==(const Targets&) const = default;
  };

  /// Adds `reward` to the balance, sets the keys to `keysAfter` when given, and advances the level
  /// number by one when `advanceLevel`; all of it or (killed before the first write) none of it.
  static Targets Pay(std::int32_t reward, std::optional<std::int32_t> keysAfter, bool advanceLevel);
  /// Finishes a claim a dead run left half written; true when there was one. Run at start-up,
  /// before anything reads the balance or the level number.
  static bool RecoverPending();

  static std::string Encode(const Targets& t);
  /// None for an entry that is not a claim (a damaged or foreign value is dropped, not applied).
  static std::optional<Targets> Decode(std::string_view text);

  /// Tests: called with the name of each step as it is reached ("journal", "soft", "keys",
  /// "level", "done"), so a test can kill the process at any of them.
  static inline std::function<void(std::string_view)> StepHookForTests;
};

}  // namespace sw
