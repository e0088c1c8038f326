#include "boot/network_services.h"

#include "boot/game_session.h"
#include "model/saves/saves.h"
#ifdef __EMSCRIPTEN__
#include "platform/backends/web/fetch_http_client.h"
#else
#include "platform/backends/curl/curl_http_client.h"
#endif
#include "platform/backends/desktop/desktop_reachability.h"
#include "platform/backends/sdl_gles/sdl_url_opener.h"
#include "platform/core/log.h"
#include "platform/services/event_log_analytics.h"
#include "platform/services/http_remote_settings.h"
#include "platform/services/services.h"
#include "platform/storage/paths.h"

#include <chrono>

namespace sw {

namespace {

constexpr const char* REMOTE_VALUES_CACHE = "remote_values.json";
constexpr const char* ANALYTICS_QUEUE = "events_queue.jsonl";

// A service on this machine needs no network: a developer's or a test's local server is reachable
// whether or not the machine has a route out.
class LocalServicesReachability : public IReachability {
 public:
  LocalServicesReachability(std::unique_ptr<IReachability> device, bool allLocal)
      : device_(std::move(device)), allLocal_(allLocal) {}
  InternetReachability Current() override {
    return allLocal_ ? InternetReachability::ReachableViaLocalAreaNetwork : device_->Current();
  }

 private:
  std::unique_ptr<IReachability> device_;
  bool allLocal_;
};

std::unique_ptr<IHttpClient> SystemHttpClient(const ServiceSettings& settings) {
#ifdef __EMSCRIPTEN__
  // A page trusts the browser's certificate authorities and can name no others.
  return std::make_unique<FetchHttpClient>();
#else
  return std::make_unique<CurlHttpClient>(CurlHttpOptions{settings.trustedCertificates});
#endif
}

bool AllConfiguredServicesAreLocal(const ServiceSettings& s) {
  int configured = 0;
  for (const std::string* url : {&s.consentHost, &s.remoteValuesUrl, &s.collectorUrl}) {
    if (url->empty()) continue;
    ++configured;
    if (!IsLoopbackHost(HttpsHost(*url))) return false;
  }
  return configured > 0;
}

}  // namespace

void InstallNetworkServices(const SessionOptions& options, Paths& paths, bool keepsFiles, bool window) {
  // A session that keeps nothing (preferences in memory) reads no settings file and caches
  // nothing: only what it was given counts.
  const std::filesystem::path dataDir = keepsFiles ? paths.DataDir() : std::filesystem::path();
  ServiceSettings settings = keepsFiles ? ServiceSettings::Load(dataDir) : ServiceSettings();
  for (const auto& [key, value] : options.serviceSettings)
    if (!settings.Set(key, value, dataDir))
      Log::Error("Services: {}={}: {}", key, value, ServiceSettings::Check(key, value));
  if (settings.privacyPolicyUrl.empty())
    settings.privacyPolicyUrl =
        FileUrl(std::filesystem::absolute(paths.ResourcesDir() / "legal" / "privacy_policy.html"));
  Services::SetSettings(settings);

  if (options.makeHttp)
    Services::SetHttp(options.makeHttp());
  else
    Services::SetHttp(SystemHttpClient(settings));

  // The one place the session's reachability is chosen: the ads flag's no-connection mode and
  // --offline make the device read as offline for every service alike.
  if (options.ads.offline)
    Services::SetReachability(std::make_unique<FixedReachability>(InternetReachability::NotReachable));
  else if (options.reachability)
    Services::SetReachability(std::make_unique<FixedReachability>(*options.reachability));
  else
    Services::SetReachability(std::make_unique<LocalServicesReachability>(std::make_unique<DesktopReachability>(),
                                                                          AllConfiguredServicesAreLocal(settings)));

  auto remote = std::make_unique<HttpRemoteSettings>(
      Services::Http(), settings.remoteValuesUrl, keepsFiles ? dataDir / REMOTE_VALUES_CACHE : std::filesystem::path());
  // Without a connection the fetch could only fail; the cached or default values are in force.
  if (Services::Reachability().IsReachable()) remote->Fetch();
  Services::SetRemoteSettings(std::move(remote));

  // The event log goes where this run's save files go (the data directory, or a session's scratch
  // folder); a run that could not write its data directory keeps none.
  const std::filesystem::path logDir =
      keepsFiles || options.memoryPreferences ? paths.DataDir() : std::filesystem::path();
  std::unique_ptr<EventUploadQueue> queue;
  if (!settings.collectorUrl.empty()) {
    EventUploadOptions upload;
    upload.url = settings.collectorUrl;
    upload.file = logDir.empty() ? std::filesystem::path() : logDir / ANALYTICS_QUEUE;
    upload.canSend = [] { return Services::Reachability().IsReachable(); };
    queue = std::make_unique<EventUploadQueue>(Services::Http(), std::move(upload));
  }
  EventLogOptions log;
  if (!logDir.empty()) log.file = logDir / EventLogAnalytics::FILE_NAME;
  auto analytics = std::make_unique<EventLogAnalytics>(std::move(log), std::move(queue));
  Services::SetAttribution(std::make_unique<EventLogAttribution>(*analytics));
  Services::SetAnalytics(std::move(analytics));

  if (window)
    Services::SetUrlOpener(std::make_unique<SdlUrlOpener>());
  else
    Services::SetUrlOpener(std::make_unique<LoggingUrlOpener>());

  if (options.acceptConsent) Saves::IsGDPRAccepted().SetValue(1);
}

void DispatchNetworkServices() {
  Services::RemoteSettings().Update();
  using namespace std::chrono;
  Services::Analytics().Update(duration<double>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace sw
