/*
 * Puts one look on a room by switching its looks on and off.
 */
#include "meta/room.h"

namespace sw {

void Room::ShowLook(int roomIndex) {
  if (_looks.empty()) {
    _lookIndex = -1;
    return;
  }
  const int count = static_cast<int>(_looks.size());
  // The second modulo lifts negatives: index -1 with three looks gives 2.
  _lookIndex = ((roomIndex % count) + count) % count;
  for (int i = 0; i < count; ++i)
    if (GameObject* look = _looks[static_cast<std::size_t>(i)].Get()) look->SetActive(i == _lookIndex);
}

}  // namespace sw
