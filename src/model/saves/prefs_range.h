#pragma once
// The valid values of a persisted scalar.
#include <cmath>
#include <cstdint>
#include <limits>

namespace sw {

/// Level numbers stay far below the point where "shown plus one" or a difference of two of them
/// could overflow.
inline constexpr std::int32_t MAX_LEVEL_NUMBER = 1'000'000'000;
/// Counters and balances: anything a player could reach, with room for adding to it.
inline constexpr std::int32_t MAX_COUNT = 1'000'000'000;
inline constexpr std::int32_t MAX_CHEST_KEYS = 3;

struct IntRange {
  std::int32_t min = std::numeric_limits<std::int32_t>::min();
  std::int32_t max = std::numeric_limits<std::int32_t>::max();
  constexpr bool Contains(std::int32_t v) const { return v >= min && v <= max; }
};

/// Finite values only, within [min, max].
struct DoubleRange {
  double min = -std::numeric_limits<double>::max();
  double max = std::numeric_limits<double>::max();
  bool Contains(double v) const { return std::isfinite(v) && v >= min && v <= max; }
};

/// Texts and dates: every value that decodes is valid.
struct AnyValue {
  template <class T>
  constexpr bool Contains(const T&) const {
    return true;
  }
};

}  // namespace sw
