#pragma once
#include "platform/core/object.h"

#include <vector>

namespace sw {

/// The level templates in play order; they repeat once the player has passed the last one.
std::vector<Prefab> LevelTemplates();

}  // namespace sw
