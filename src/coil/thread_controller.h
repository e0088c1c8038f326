#pragma once
#include "platform/core/object.h"

namespace sw {

/// Initialises the components of the thread guide, in the order the object lists them.
class ThreadController : public Component {
 public:
  void Initialize();
  void Deinitialize();
};

}  // namespace sw
