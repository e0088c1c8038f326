/*
 * Tallies rewarded-video events in a per-run counter block, combines the tallies with live ad
 * state into one JSON object, and drives the ad script steps. StartAdsReport subscribes handlers
 * that bump the counters and AdsReport reads them, so events raised before the start are not
 * counted. A step passes IsAdsStep and CheckAdsStep before RunAdsStep, which does not validate
 * again: a key other than showRewarded runs as houseVideo, and a value other than watch acts as
 * close.
 */
#include "boot/report_ads.h"

#include "platform/backends/desktop/desktop_ad_network.h"
#include "platform/core/engine.h"
#include "platform/services/house_video_surface.h"
#include "platform/services/services.h"
#include "platform/ui/ui_query.h"
#include "services/advertising_manager.h"

#include <cmath>
#include <map>
#include <vector>

namespace sw {

namespace {

using nlohmann::json;

// Per run: lives in an engine module, so a new session starts from zero and the subscriptions
// end with the engine.
struct AdsCounts {
  std::vector<EventSubscription> subscriptions;
  std::map<std::string, int> tries;  // by placement
  int shows = 0;
  int noInternet = 0;
  int noVideo = 0;
  std::map<std::string, int> network;  // notifications by name
  int earned = 0;
  int notEarned = 0;
  json lastResult = nullptr;
  std::string lastFailure;
};

// Handlers call this at each event instead of capturing a reference, so a count goes to the module
// of the engine current at that moment.
AdsCounts& Counts() { return Engine::Current().Module<AdsCounts>(); }

// The fixed name list keeps each key in the report, with 0 for a notification not yet raised. The
// names must match those StartAdsReport hands to count, or the entry stays 0.
json Network() {
  json n;
  const AdsCounts& c = Counts();
  for (const char* name : {"initialized", "loaded", "loadFailed", "expired", "shown", "rewardReceived", "closed"}) {
    auto it = c.network.find(name);
    n[name] = it == c.network.end() ? 0 : it->second;
  }
  // These two keys exist only with the desktop network; on another network they are absent rather
  // than null.
  if (auto* desktop = dynamic_cast<DesktopAdNetwork*>(&Services::AdNetwork())) {
    n["mode"] = desktop->settings().mode;
    n["requests"] = desktop->stats().requests;
  }
  return n;
}

}  // namespace

void StartAdsReport() {
  AdsCounts& c = Counts();
  // Dropping the old subscriptions first keeps a second call from counting each event twice. The
  // tallies themselves are not reset.
  c.subscriptions.clear();
  c.subscriptions.push_back(AdvertisingManager::OnTryShowRewarded.Subscribe(
      [](const std::string& placement) { ++Counts().tries[placement]; }));
  c.subscriptions.push_back(AdvertisingManager::OnShowRewarded.Subscribe([](const std::string&) { ++Counts().shows; }));
  c.subscriptions.push_back(AdvertisingManager::OnRewardedShowFailed.Subscribe([](RewardedFailedType type) {
    AdsCounts& counts = Counts();
    // The conditional yields the counter itself, so the increment lands on the chosen field. A
    // type other than NoInternet counts as noVideo, while lastFailure keeps the type's own name.
    ++(type == RewardedFailedType::NoInternet ? counts.noInternet : counts.noVideo);
    counts.lastFailure = std::string(RewardedFailedTypeName(type));
  }));
  IAdNetwork& network = Services::AdNetwork();
  // Builds a handler for one name; the generic parameter pack lets it fit events with different
  // arguments. Only the pointer is captured, so pass string literals, which outlive the
  // subscription.
  auto count = [](const char* name) { return [name](auto&&...) { ++Counts().network[name]; }; };
  c.subscriptions.push_back(network.OnInitialized.Subscribe(count("initialized")));
  c.subscriptions.push_back(network.OnRewardedLoaded.Subscribe(count("loaded")));
  c.subscriptions.push_back(network.OnRewardedLoadFailed.Subscribe(count("loadFailed")));
  c.subscriptions.push_back(network.OnRewardedExpired.Subscribe(count("expired")));
  c.subscriptions.push_back(network.OnRewardedShown.Subscribe(count("shown")));
  c.subscriptions.push_back(network.OnRewardedRewardReceived.Subscribe(count("rewardReceived")));
  c.subscriptions.push_back(network.OnRewardedClosed.Subscribe(count("closed")));
}

json AdsReport() {
  json a;
  AdvertisingManager* ads = AdvertisingManager::Instance();
  std::optional<AdvertisingManager::AdsUnitStatus> status = ads ? ads->RewardedStatus() : std::nullopt;
  // Null covers both cases: no manager, or a manager without a status.
  a["status"] = status ? json(std::string(AdsUnitStatusName(*status))) : json(nullptr);
  a["unitId"] = ads && ads->RewardedUnitId() ? json(*ads->RewardedUnitId()) : json(nullptr);
  a["lastPlacement"] = ads ? ads->RewardedPlacement() : std::string();
  a["awaitingClose"] = ads ? ads->IsAwaitingClose() : false;
  a["reachability"] = std::string(InternetReachabilityName(Services::Reachability().Current()));
  const AdsCounts& c = Counts();
  // Starts as an object so that a run without tries reports {} instead of null. Tries of 2 at one
  // placement and 1 at another give an OnTryShowRewarded total of 3.
  json tries = json::object();
  int tryCount = 0;
  for (auto& [placement, n] : c.tries) {
    tries[placement] = n;
    tryCount += n;
  }
  a["events"] = {{"OnTryShowRewarded", tryCount},
                 {"OnShowRewarded", c.shows},
                 {"OnRewardedShowFailed", {{"NoInternet", c.noInternet}, {"NoVideoAvailable", c.noVideo}}}};
  a["triesByPlacement"] = tries;
  a["lastFailure"] = c.lastFailure.empty() ? json(nullptr) : json(c.lastFailure);
  a["network"] = Network();
  a["results"] = {{"earned", c.earned}, {"notEarned", c.notEarned}, {"last", c.lastResult}};
  HouseVideoSurface* surface = HouseVideoSurface::Current();
  a["houseVideo"] = {{"playing", surface && surface->IsPlaying()},
                     {"remaining", surface ? surface->Remaining() : 0.0f}};
  return a;
}

bool IsAdsStep(const std::string& key) { return key == "showRewarded" || key == "houseVideo"; }

std::string CheckAdsStep(const std::string& key, const json& value) {
  // The string test must come first, since get<std::string>() throws on another JSON type. An
  // empty name is refused too.
  if (key == "showRewarded")
    return value.is_string() && !value.get<std::string>().empty()
               ? std::string()
               : "showRewarded wants a placement name, got " + value.dump();
  return value.is_string() && (value == "close" || value == "watch")
             ? std::string()
             : "houseVideo wants \"close\" or \"watch\", got " + value.dump();
}

bool RunAdsStep(const std::string& key, const std::string& value, const std::function<bool(int)>& frames,
                std::string& error) {
  const char* closed = "the window was closed";
  if (key == "showRewarded") {
    // The harness asks as a screen would; what comes back is counted in the report's "results".
    AdvertisingManager* ads = AdvertisingManager::Instance();
    if (!ads) return error = "there is no ad manager", false;
    // The result may arrive after this function has returned, so the callback captures nothing
    // local. The step succeeds after one frame without waiting for it.
    ads->ShowRewarded(value, [](bool earned) {
      AdsCounts& c = Counts();
      ++(earned ? c.earned : c.notEarned);
      c.lastResult = earned;
    });
    if (!frames(1)) return error = closed, false;
    return true;
  }
  // houseVideo: "close" taps the close button now; "watch" sits through the countdown first.
  HouseVideoSurface* surface = HouseVideoSurface::Current();
  if (!surface || !surface->IsPlaying()) return error = "no house video is playing", false;
  if (value == "watch") {
    // Bounded by the countdown itself, with a second to spare for the last frame.
    const float dt = Engine::Current().deltaTime > 0 ? Engine::Current().deltaTime : 1.0f / 60.0f;
    // With 5 s remaining and 0.25 s frames the limit is 24, against 20 for the countdown alone.
    const int limit = static_cast<int>(std::ceil((surface->Remaining() + 1.0f) / dt));
    for (int i = 0; i < limit && surface->IsPlaying() && surface->Remaining() > 0; ++i)
      if (!frames(1)) return error = closed, false;
    // The loop ends on a finished countdown, the frame limit or a vanished video; only the last is
    // an error here, the others go on to the close button.
    if (!surface->IsPlaying()) return error = "the house video closed before its countdown ran out", false;
  }
  if (!UIQuery::Click("HouseVideoCloseButton")) return error = "the house video has no close button on screen", false;
  if (!frames(1)) return error = closed, false;
  return true;
}

}  // namespace sw
