#include "core/levels_manager.h"

#include "core/level.h"
#include "platform/core/log.h"

#include <cassert>

namespace sw {

Level* LevelsManager::CreateLevel(int index) {
  assert(!_levels.empty() && "the level list must hold at least one template");
  if (_levels.empty()) {
    Log::Error("CreateLevel: no level templates");
    return nullptr;
  }
  const int n = static_cast<int>(_levels.size());
  int position = (_forceLevel ? _forceLevelIndex : index) % n;
  if (position < 0) position += n;
  return Instantiate<Level>(_levels[static_cast<std::size_t>(position)]);
}

}  // namespace sw
