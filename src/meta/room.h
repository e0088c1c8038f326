#pragma once
#include "platform/core/object.h"

#include <vector>

namespace sw {

/// One room of the gallery: the slots spools stand at, and the looks it can wear. Two rooms take
/// turns: the one on display and the one that slides in, so a room wears the look of the room
/// index it is filled with, not a look of its own.
class Room : public Component {
 public:
  // Authored in the scene.
  /// Where spools stand, in slot order; every room has as many.
  std::vector<Ref<Transform>> _itemTransforms;
  /// Walls, floor, stands and lights of each look; room index k wears look k modulo their count.
  std::vector<Ref<GameObject>> _looks;

  const std::vector<Ref<Transform>>& ItemTransforms() const { return _itemTransforms; }
  int SlotCount() const { return static_cast<int>(_itemTransforms.size()); }
  /// Shows the look of that room index and hides the others.
  void ShowLook(int roomIndex);
  /// The look on show, -1 without looks.
  int LookIndex() const { return _lookIndex; }

 private:
  int _lookIndex = -1;
};

}  // namespace sw
