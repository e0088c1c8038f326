#pragma once
#include "platform/core/object.h"

#include <vector>

namespace sw {

class GallerySpool;

/// What the label layer needs about the room on display.
struct GUISpoolsRoomInfo {
  /// The spools of the room on display, in hierarchy order.
  std::vector<Ref<GallerySpool>> _spools;
  int _currentIndex = 0;
  /// Rooms in the gallery.
  int _totalCount = 0;
};

}  // namespace sw
