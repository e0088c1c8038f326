#pragma once
// What the consent check did this run, for the QA report: it outlives the consent scene, which
// is gone once the general scene has loaded.
#include <optional>
#include <string>
#include <string_view>

namespace sw {

enum class ConsentState {
  /// The consent scene has not started yet.
  Pending,
  /// Consent was stored by an earlier run: straight on, no query.
  Stored,
  /// The query is running; the waiting look is up.
  Querying,
  /// The consent screen is up.
  Shown,
  /// The player accepted on the consent screen.
  Accepted,
  /// The query answered that no consent is needed; it is stored and the game goes on.
  NotRequired,
};

std::string_view ConsentStateName(ConsentState s);

struct ConsentStatus {
  ConsentState state = ConsentState::Pending;
  /// Whether a query was started this run.
  bool queried = false;
  /// The query's result once it ended: true when the consent screen is needed (failures included).
  std::optional<bool> result;
  /// Why the query failed, when it did; empty otherwise.
  std::string error;
  /// Why no query was made, when none was: "no host configured" or "no connection".
  std::string skipped;
  int privacyPolicyOpened = 0;

  /// The current engine's record (one per run).
  static ConsentStatus& Current();
};

}  // namespace sw
