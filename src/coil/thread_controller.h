#pragma once
#include "core/ilevel_part.h"
#include "platform/core/object.h"

namespace sw {

/// Initialises the components of the thread guide, in the order the object lists them.
class ThreadController : public Component, public ILevelPart {
 public:
  void Initialize() override;
  void Deinitialize() override;
};

}  // namespace sw
