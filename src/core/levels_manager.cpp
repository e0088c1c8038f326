/*
 * Wraps a level number, or the forced one, onto the template list: with 5 templates, 7 gives
 * position 2 and -1 gives 4.
 */
#include "core/levels_manager.h"

#include "core/level.h"
#include "platform/core/assert.h"

namespace sw {

Level* LevelsManager::CreateLevel(int index) {
  SW_ASSERT(!_levels.empty(), "CreateLevel: the level list must hold at least one template");
  if (_levels.empty()) return nullptr;
  const int n = static_cast<int>(_levels.size());
  int position = (_forceLevel ? _forceLevelIndex : index) % n;
  if (position < 0) position += n;
  return Instantiate<Level>(_levels[static_cast<std::size_t>(position)]);
}

}  // namespace sw
