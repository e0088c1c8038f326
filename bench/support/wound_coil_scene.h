#pragma once
// The game's camera over the player's real coil, wound up and finished, as the colour and the
// decoration stages find it; the benchmarks of those stages attach their stage to it.
#include "platform/core/engine.h"

namespace sw {
class Camera;
class Coil;
}  // namespace sw

namespace sw::bench {

/// Wants the tuning loaded. Every ring stands at the same height, so each frame's work is the same.
struct WoundCoilScene {
  WoundCoilScene();
  Engine engine;
  Camera* camera = nullptr;
  Coil* coil = nullptr;
};

}  // namespace sw::bench
