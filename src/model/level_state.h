/*
 * Names the states of a level and gives each a fixed text; a number outside the enum falls through
 * to "None".
 */
#pragma once
#include <string_view>

namespace sw {

enum class LevelState { None = 0, Twist = 1, Color = 2, Decoration = 3, Result = 4 };

constexpr std::string_view LevelStateName(LevelState s) {
  switch (s) {
    case LevelState::None: return "None";
    case LevelState::Twist: return "Twist";
    case LevelState::Color: return "Color";
    case LevelState::Decoration: return "Decoration";
    case LevelState::Result: return "Result";
  }
  return "None";
}

}  // namespace sw
