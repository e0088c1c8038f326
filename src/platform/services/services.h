#pragma once
// The platform services the game reaches through interfaces. The app installs the desktop ones;
// tests install fakes. Each getter falls back to a harmless default so nothing is ever null.
#include "platform/services/haptics.h"

#include <memory>

namespace sw {

class Services {
 public:
  static IHaptics& Haptics();
  static void SetHaptics(std::unique_ptr<IHaptics> haptics);
  /// Back to the defaults (between tests).
  static void Reset();
};

}  // namespace sw
