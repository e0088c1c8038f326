#include "platform/services/services.h"

namespace sw {

namespace {
// The type is the key: each T gets its own static pointer, built empty on the first call. Asking
// with a derived type would give a different slot, so the interface type must be used throughout.
template <class T>
std::unique_ptr<T>& Slot() {
  static std::unique_ptr<T> slot;
  return slot;
}
ServiceSettings& SettingsSlot() {
  static ServiceSettings settings;
  return settings;
}
}  // namespace

IHaptics& Services::Haptics() {
  auto& s = Slot<IHaptics>();
  if (!s) s = std::make_unique<DesktopHaptics>();
  return *s;
}

// Installing null empties the slot, and the next getter call makes the default again; the other
// pointer setters work the same way.
void Services::SetHaptics(std::unique_ptr<IHaptics> haptics) { Slot<IHaptics>() = std::move(haptics); }

IAdNetwork& Services::AdNetwork() {
  auto& s = Slot<IAdNetwork>();
  if (!s) s = std::make_unique<NullAdNetwork>();
  return *s;
}

void Services::SetAdNetwork(std::unique_ptr<IAdNetwork> network) { Slot<IAdNetwork>() = std::move(network); }

IReachability& Services::Reachability() {
  auto& s = Slot<IReachability>();
  if (!s) s = std::make_unique<FixedReachability>(InternetReachability::NotReachable);
  return *s;
}

void Services::SetReachability(std::unique_ptr<IReachability> reachability) {
  Slot<IReachability>() = std::move(reachability);
}

IHttpClient& Services::Http() {
  auto& s = Slot<IHttpClient>();
  if (!s) s = std::make_unique<NullHttpClient>();
  return *s;
}

// HttpRemoteSettings keeps a reference to its client, so a service built on the old client must be
// replaced or reset before this call.
void Services::SetHttp(std::unique_ptr<IHttpClient> http) { Slot<IHttpClient>() = std::move(http); }

IRemoteSettings& Services::RemoteSettings() {
  auto& s = Slot<IRemoteSettings>();
  // This default holds no values and inherits the empty Fetch, so reads give the caller's own
  // defaults.
  if (!s) s = std::make_unique<FixedRemoteSettings>();
  return *s;
}

void Services::SetRemoteSettings(std::unique_ptr<IRemoteSettings> settings) {
  // Destroying an HttpRemoteSettings waits for its reading job, so this call can block for a
  // moment.
  Slot<IRemoteSettings>() = std::move(settings);
}

IUrlOpener& Services::UrlOpener() {
  auto& s = Slot<IUrlOpener>();
  if (!s) s = std::make_unique<LoggingUrlOpener>();
  return *s;
}

void Services::SetUrlOpener(std::unique_ptr<IUrlOpener> opener) { Slot<IUrlOpener>() = std::move(opener); }

IAudioDevice& Services::Audio() {
  auto& s = Slot<IAudioDevice>();
  if (!s) s = std::make_unique<NullAudioDevice>();
  return *s;
}

void Services::SetAudio(std::unique_ptr<IAudioDevice> audio) { Slot<IAudioDevice>() = std::move(audio); }
IPictureSaver& Services::PictureSaver() {
  auto& s = Slot<IPictureSaver>();
  if (!s) s = std::make_unique<NullPictureSaver>();
  return *s;
}

void Services::SetPictureSaver(std::unique_ptr<IPictureSaver> saver) { Slot<IPictureSaver>() = std::move(saver); }

IAnalytics& Services::Analytics() {
  auto& s = Slot<IAnalytics>();
  if (!s) s = std::make_unique<NullAnalytics>();
  return *s;
}

void Services::SetAnalytics(std::unique_ptr<IAnalytics> analytics) { Slot<IAnalytics>() = std::move(analytics); }

IAttribution& Services::Attribution() {
  auto& s = Slot<IAttribution>();
  if (!s) s = std::make_unique<NullAttribution>();
  return *s;
}

void Services::SetAttribution(std::unique_ptr<IAttribution> attribution) {
  Slot<IAttribution>() = std::move(attribution);
}

const ServiceSettings& Services::Settings() { return SettingsSlot(); }

void Services::SetSettings(ServiceSettings settings) { SettingsSlot() = std::move(settings); }

void Services::Reset() {
  Slot<IHaptics>().reset();
  Slot<IAdNetwork>().reset();
  Slot<IReachability>().reset();
  // Goes before the HTTP client because it may hold a transfer and a reference to that client.
  Slot<IRemoteSettings>().reset();
  Slot<IUrlOpener>().reset();
  Slot<IAudioDevice>().reset();
  Slot<IPictureSaver>().reset();
  Slot<IAttribution>().reset();
  Slot<IAnalytics>().reset();
  SettingsSlot() = {};
  // Last, so that services which use the client can still reach it while they are destroyed.
  Slot<IHttpClient>().reset();
}

}  // namespace sw
