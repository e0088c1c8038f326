#pragma once
// The spool bodies the thread is wound on: two turned flanges and a core, with the end markers
// the target pictures are framed by. Every body covers the bare rings with its core, so the coil
// shows the body's own core until thread is wound onto it.
#include "platform/core/object.h"

#include <string>
#include <vector>

namespace sw {

struct SpoolBody {
  std::string id;
  Prefab prefab;
};

namespace SpoolBodies {

/// Every body, in shop order: painted coral, oak, the scalloped toy, steel, and the royal gold.
const std::vector<SpoolBody>& All();
/// Radius of every body's core: just above a bare ring, so unwound rings stay hidden inside it.
float CoreRadius();

}  // namespace SpoolBodies
}  // namespace sw
