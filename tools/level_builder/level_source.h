#pragma once
// One level as authored in assets/levels: the silhouette of its target spool, the colour bands
// along the coil, its decorations, its chest key and its reward tiers and stars. Positions along
// the coil run from -1 (the left end) to 1 (the right end), in the coil's own units.
#include "platform/core/math.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sw::tools {

struct ProfilePoint {
  float x = 0;
  float radius = 0;
};

struct ColorBand {
  /// The band runs from here to the next band's start.
  float from = -1;
  Color color;
};

struct DecorationPlacement {
  std::string id;
  /// Along the coil.
  float x = 0;
  /// Across the standing spool, left (-) or right (+) of its middle; the decoration sits on the
  /// thread's surface there, facing the camera.
  float side = 0;
};

struct Tier {
  float progress = 0;
  int reward = 0;
};

struct LevelSource {
  std::filesystem::path file;
  int index = 0;
  std::string name;
  std::string material;
  std::vector<ProfilePoint> profile;
  std::vector<ColorBand> bands;
  std::vector<DecorationPlacement> decorations;
  float keyX = 0;
  /// How far above the target's surface the key hangs.
  float keyAbove = 0;
  std::vector<Tier> tiers;
  std::vector<float> stars;

  /// The silhouette's radius at x: a smooth curve through the profile points that never
  /// overshoots them (so flat stretches stay flat), the first and last radius beyond the ends.
  float RadiusAt(float x) const;
  const Color& ColorAt(float x) const;
};

/// Reads and checks one source file; throws std::runtime_error naming the file and the fault.
LevelSource ReadLevelSource(const std::filesystem::path& file, float coreRadius, float maxRadius);

}  // namespace sw::tools
