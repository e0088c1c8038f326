#pragma once
// The platform services the game reaches through interfaces. The app installs the desktop ones;
// tests install fakes. Each getter falls back to a harmless default so nothing is ever null.
#include "platform/services/ad_network.h"
#include "platform/services/audio.h"
#include "platform/services/haptics.h"
#include "platform/services/reachability.h"
#include "platform/services/url_opener.h"

#include <memory>

namespace sw {

class Services {
 public:
  static IHaptics& Haptics();
  static void SetHaptics(std::unique_ptr<IHaptics> haptics);
  /// Default: no ad service (NullAdNetwork).
  static IAdNetwork& AdNetwork();
  static void SetAdNetwork(std::unique_ptr<IAdNetwork> network);
  /// Default: not reachable, since nothing has looked at the device's network yet.
  static IReachability& Reachability();
  static void SetReachability(std::unique_ptr<IReachability> reachability);
  /// Default: logs the address and opens nothing.
  static IUrlOpener& UrlOpener();
  static void SetUrlOpener(std::unique_ptr<IUrlOpener> opener);
  /// Default: a null device (nothing is heard).
  static IAudioDevice& Audio();
  static void SetAudio(std::unique_ptr<IAudioDevice> audio);
  /// Back to the defaults (between tests).
  static void Reset();
};

}  // namespace sw
