#pragma once
#include "platform/core/event.h"

namespace sw {

/// The rate-us prompt's closing, declared below the screen so the level (which waits for it)
/// hears it without knowing the screen. RateUsScreen derives from this, so
/// RateUsScreen::OnClosed names the same event.
struct RateUsScreenEvents {
  /// The prompt closed, by either of its buttons.
  static inline Event<> OnClosed;

  /// Whether the level's finish asks for a rating first: never after the player has rated, else
  /// when the next level in sequence is 3 or a positive multiple of 10.
  static constexpr bool ShouldShow(int isRateUsShown, int currentLevel) {
    return isRateUsShown == 0 && (currentLevel == 3 || (currentLevel > 0 && currentLevel % 10 == 0));
  }
};

}  // namespace sw
