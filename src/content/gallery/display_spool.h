#pragma once
// The gallery's spool as authored content: the game coil's rings under a root, with nothing to
// wind, hit or animate.
#include "platform/core/object.h"

namespace sw::GalleryContent {

/// The display spool template the spool storage rebuilds records from.
Prefab DisplaySpoolTemplate();

}  // namespace sw::GalleryContent
