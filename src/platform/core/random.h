#pragma once
// The game's uniform random source. The static functions draw from one shared generator, seeded
// from the clock at start-up; an instance is an independent generator (tests seed their own).
// The mapping from the generator's bits to numbers is written out here rather than left to the
// standard library's distributions, so a seed gives the same numbers on every platform.
#include <cstdint>
#include <random>

namespace sw {

class Random {
 public:
  /// Seeded from the clock.
  Random();
  explicit Random(std::uint32_t seed);

  /// The shared generator behind the static functions.
  static Random& Shared();
  /// Reseeds the shared generator.
  static void Seed(std::uint32_t seed) { Shared().SetSeed(seed); }
  /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive) { return Shared().NextInt(minInclusive, maxExclusive); }
  /// A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive) { return Shared().NextFloat(minInclusive, maxInclusive); }
  /// A float in [0, 1], both ends included.
  static float Value() { return Shared().NextValue(); }

  void SetSeed(std::uint32_t seed) { engine_.seed(seed); }
  int NextInt(int minInclusive, int maxExclusive);
  float NextFloat(float minInclusive, float maxInclusive);
  float NextValue();

 private:
  std::mt19937 engine_;
};

}  // namespace sw
