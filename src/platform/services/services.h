#pragma once
// The platform services the game reaches through interfaces. The app installs the desktop ones;
// tests install fakes. Each getter falls back to a harmless default so nothing is ever null.
#include "platform/services/ad_network.h"
#include "platform/services/analytics.h"
#include "platform/services/audio.h"
#include "platform/services/haptics.h"
#include "platform/services/http_client.h"
#include "platform/services/picture_saver.h"
#include "platform/services/reachability.h"
#include "platform/services/remote_settings.h"
#include "platform/services/service_settings.h"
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
  /// Default: a client that sends nothing (every transfer fails at once).
  static IHttpClient& Http();
  static void SetHttp(std::unique_ptr<IHttpClient> http);
  /// Default: no values, only the callers' defaults, and no fetch.
  static IRemoteSettings& RemoteSettings();
  static void SetRemoteSettings(std::unique_ptr<IRemoteSettings> settings);
  /// Default: logs the address and opens nothing.
  static IUrlOpener& UrlOpener();
  static void SetUrlOpener(std::unique_ptr<IUrlOpener> opener);
  /// Default: a null device (nothing is heard).
  static IAudioDevice& Audio();
  static void SetAudio(std::unique_ptr<IAudioDevice> audio);
  /// Default: forgets every event (NullAnalytics).
  static IAnalytics& Analytics();
  static void SetAnalytics(std::unique_ptr<IAnalytics> analytics);
  /// Default: connects nowhere (NullAttribution).
  static IAttribution& Attribution();
  static void SetAttribution(std::unique_ptr<IAttribution> attribution);
  /// Default: keeps no picture (NullPictureSaver).
  static IPictureSaver& PictureSaver();
  static void SetPictureSaver(std::unique_ptr<IPictureSaver> saver);
  /// Where the network services are. Default: nowhere.
  static const ServiceSettings& Settings();
  static void SetSettings(ServiceSettings settings);
  /// Back to the defaults (between tests). The attribution goes before the analytics it may write
  /// through, and the HTTP client last: the services above may still hold transfers of it.
  static void Reset();
};

}  // namespace sw
