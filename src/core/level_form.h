#pragma once
#include "platform/core/object.h"

namespace sw {

/// Marks the part of a level shown during the twist and colour stages.
class LevelForm : public Component {};

}  // namespace sw
