#include "platform/core/random.h"

#include <algorithm>
#include <chrono>

namespace sw {

namespace {
std::uint32_t ClockSeed() {
  auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}
}  // namespace

Random::Random() : engine_(ClockSeed()) {}
Random::Random(std::uint32_t seed) : engine_(seed) {}

Random& Random::Shared() {
  static Random shared;
  return shared;
}

int Random::NextInt(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Draws past the last whole multiple of span would favour the low values: draw again.
  std::uint32_t limit = static_cast<std::uint32_t>(-span) % span;  // 2^32 mod span
  std::uint32_t bits;
  do {
    bits = static_cast<std::uint32_t>(engine_());
  } while (bits < limit);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + bits % span);
}

float Random::NextFloat(float minInclusive, float maxInclusive) {
  float value = minInclusive + (maxInclusive - minInclusive) * NextValue();
  // Rounding may step just past an end; the ends are promised.
  return std::clamp(value, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Random::NextValue() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1 itself.
  return static_cast<float>(engine_() >> 8) / 16777215.0f;
}

}  // namespace sw
