#pragma once
#include <string>

namespace sw {

/// "LEVEL n", where n counts from 1 for the player.
std::string LevelLabelText(int currentLevel);

}  // namespace sw
