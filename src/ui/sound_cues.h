#pragma once
// Turns what happens on screen into sound effects: a tap for every pressed button, a snap for a
// placed decoration, coins whenever the balance grows. Lives in "General" for the whole run.
#include "platform/core/object.h"

#include <cstdint>

namespace sw {

class SoundCues : public Component {
 protected:
  void Awake() override;

 private:
  std::int32_t _lastBalance = 0;
};

}  // namespace sw
