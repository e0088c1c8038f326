/*
 * Turns the state of the consent check and of the remote settings into two report sections. Each
 * is read from the services' shared status at the time of the call, and optional or empty fields
 * become null so that a reader can tell "nothing yet" from a real value.
 */
#include "boot/report_services.h"

#include "content/services/remote_values.h"
#include "platform/services/services.h"
#include "services/consent_status.h"

namespace sw {

namespace {

using nlohmann::json;

json ConsentReport() {
  const ConsentStatus& c = ConsentStatus::Current();
  json out;
  out["state"] = std::string(ConsentStateName(c.state));
  out["queried"] = c.queried;
  out["result"] = c.result ? json(*c.result) : json(nullptr);
  out["error"] = c.error.empty() ? json(nullptr) : json(c.error);
  out["skipped"] = c.skipped.empty() ? json(nullptr) : json(c.skipped);
  out["privacyPolicyOpened"] = c.privacyPolicyOpened;
  return out;
}

// The value's type is known only to the concrete class, so each is tried in turn. Null comes out
// both for an asset without a value and for a class not listed, so a new kind of asset needs its
// own line here.
json AssetValue(const RemoteConfig& config) {
  if (auto* b = dynamic_cast<const RemoteConfigBool*>(&config)) return b->Value() ? json(*b->Value()) : json(nullptr);
  if (auto* f = dynamic_cast<const RemoteConfigFloat*>(&config)) return f->Value() ? json(*f->Value()) : json(nullptr);
  if (auto* i = dynamic_cast<const RemoteConfigInt*>(&config)) return i->Value() ? json(*i->Value()) : json(nullptr);
  if (auto* s = dynamic_cast<const RemoteConfigString*>(&config)) return s->Value() ? json(*s->Value()) : json(nullptr);
  return nullptr;
}

json RemoteValuesReport() {
  // One copy of the status is used throughout, so the fields describe the same moment.
  const RemoteSettingsStatus s = Services::RemoteSettings().Status();
  json out;
  out["configured"] = s.configured;
  out["source"] = std::string(RemoteValuesSourceName(s.source));
  out["fetching"] = s.fetching;
  out["fetches"] = s.fetches;
  if (s.lastFetchTaken)
    out["lastFetch"] = {{"taken", *s.lastFetchTaken},
                        {"status", s.lastStatus},
                        {"error", s.lastError.empty() ? json(nullptr) : json(s.lastError)}};
  else
    out["lastFetch"] = nullptr;
  json values = json::object();
  // Values are filed by key, so of two assets with the same key only the later one would show.
  for (const auto& asset : RemoteValues::All()) values[asset->Key()] = AssetValue(*asset);
  out["values"] = values;
  return out;
}

}  // namespace

void AddServicesReport(json& report) {
  report["consent"] = ConsentReport();
  report["remoteValues"] = RemoteValuesReport();
}

}  // namespace sw
