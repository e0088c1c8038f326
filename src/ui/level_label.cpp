/*
 * Turns a zero-based level index into its caption, so 0 reads "LEVEL 1".
 */
#include "ui/level_label.h"

namespace sw {

std::string LevelLabelText(int currentLevel) { return "LEVEL " + std::to_string(currentLevel + 1); }

}  // namespace sw
