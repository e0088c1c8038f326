/*
 * Turns a level's reward into three absolute end values, journals them as one text entry, writes
 * them one by one and then empties the entry. Pay and RecoverPending share Apply, and since it
 * sets end values rather than adding amounts, running it again after a partial run gives the same
 * result. Encode and Decode must agree on the text form and the field order.
 */
#include "model/saves/reward_claim.h"

#include "model/saves/saves.h"
#include "platform/core/log.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace sw {

namespace {

void Step(std::string_view name) {
  if (RewardClaim::StepHookForTests) RewardClaim::StepHookForTests(name);
}

// Sums in 64 bits because signed 32-bit overflow is undefined: 2147483647 + 1 stays 2147483647.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

void Apply(const RewardClaim::Targets& t) {
  Saves::SoftCurrency().SetValue(t.softCurrency);
  Step("soft");
  Saves::ChestKeysCount().SetValue(t.chestKeys);
  Step("keys");
  Saves::CurrentLevel().SetValue(t.currentLevel);
  Step("level");
}

}  // namespace

std::string RewardClaim::Encode(const Targets& t) {
  return "claim:" + std::to_string(t.softCurrency) + ":" + std::to_string(t.chestKeys) + ":" +
         std::to_string(t.currentLevel);
}

// Accepts exactly three numbers with nothing after them: "claim:120:2:7" gives 120, 2 and 7, while
// "claim:120:2:7x" leaves "x" over and is refused.
std::optional<RewardClaim::Targets> RewardClaim::Decode(std::string_view text) {
  constexpr std::string_view PREFIX = "claim:";
  if (text.substr(0, PREFIX.size()) != PREFIX) return std::nullopt;
  text.remove_prefix(PREFIX.size());
  std::int32_t values[3];
  for (int i = 0; i < 3; ++i) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, values[i]);
    // A number too large for 32 bits also sets ec, so it is refused rather than cut down.
    if (ec != std::errc() || ptr == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(ptr - text.data()));
    if (i < 2) {
      if (text.empty() || text[0] != ':') return std::nullopt;
      text.remove_prefix(1);
    }
  }
  if (!text.empty()) return std::nullopt;
  Targets t{values[0], values[1], values[2]};
  // Values the game could never have written are a damaged entry, not a claim.
  if (!Saves::SoftCurrency().Accepts(t.softCurrency) || !Saves::ChestKeysCount().Accepts(t.chestKeys) ||
      !Saves::CurrentLevel().Accepts(t.currentLevel))
    return std::nullopt;
  return t;
}

RewardClaim::Targets RewardClaim::Pay(std::int32_t reward, std::optional<std::int32_t> keysAfter, bool advanceLevel) {
  Targets t;
  PrefsInt& soft = Saves::SoftCurrency();
  // The balance stops at its ceiling rather than wrapping into a debt.
  t.softCurrency = std::min(SaturatingAdd(soft.Value(), std::max(reward, 0)), soft.Range().max);
  // Without keysAfter the present count is journalled, so applying it changes nothing.
  t.chestKeys = keysAfter ? *keysAfter : Saves::ChestKeysCount().Value();
  t.currentLevel = Saves::CurrentLevel().Value();
  if (advanceLevel) t.currentLevel = std::min(SaturatingAdd(t.currentLevel, 1), Saves::CurrentLevel().Range().max);
  // Must come before Apply: after a stop between two writes, only this entry still knows the
  // remaining values.
  Saves::PendingRewardClaim().SetValue(Encode(t));
  Step("journal");
  Apply(t);
  Saves::PendingRewardClaim().SetValue("");
  Step("done");
  return t;
}

bool RewardClaim::RecoverPending() {
  PrefsString& pending = Saves::PendingRewardClaim();
  if (pending.Value().empty()) return false;
  if (std::optional<Targets> t = Decode(pending.Value())) {
    Log::Info("Reward: finishing the claim the last run left half written");
    Apply(*t);
  } else {
    Log::Error("Reward: a pending claim that cannot be read is dropped: \"{}\"", pending.Value().substr(0, 80));
  }
  // Cleared on both paths, so an unreadable entry is not met again at the next start; the result
  // is true for it too.
  pending.SetValue("");
  return true;
}

}  // namespace sw
