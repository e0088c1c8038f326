/*
 * Turns the analytics service's status snapshot into JSON, converting each recent record through
 * RecordJson and each parameter through ValueJson. It keeps no state, and parts that do not exist,
 * such as a log file or a collector, are written as null.
 */
#include "boot/report_analytics.h"

#include "platform/services/services.h"

namespace sw {

namespace {

using nlohmann::json;

json ValueJson(const AnalyticsValue& v) {
  if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
  // Storing the float directly would widen it, and 0.1f would print as 0.10000000149011612.
  if (const auto* f = std::get_if<float>(&v)) return ShortestDouble(*f);
  return std::get<std::string>(v);
}

json RecordJson(const AnalyticsRecord& r) {
  json out;
  out["kind"] = r.kind;
  out["name"] = r.name;
  if (r.params) {
    // By name (the log file keeps the order they were sent in).
    json params = json::object();
    for (const auto& [key, value] : *r.params) params[key] = ValueJson(value);
    out["params"] = params;
  } else {
    // Null means the record carried no parameter set; a set that is present but empty gives {}.
    out["params"] = nullptr;
  }
  return out;
}

}  // namespace

json AnalyticsReport() {
  const AnalyticsStatus s = Services::Analytics().Status();
  json out;
  out["events"] = json::object();
  for (const auto& [name, count] : s.counts) out["events"][name] = count;
  json recent = json::array();
  for (const AnalyticsRecord& r : s.recent) recent.push_back(RecordJson(r));
  out["last"] = nullptr;
  // Walks back from the end to the latest record of kind "event", skipping other kinds; "last"
  // stays null if there is none.
  for (auto it = s.recent.rbegin(); it != s.recent.rend(); ++it)
    if (it->kind == "event") {
      out["last"] = RecordJson(*it);
      break;
    }
  out["recent"] = recent;
  out["attributionStarts"] = s.attributionConnects;
  out["file"] = s.file.empty() ? json(nullptr) : json(s.file);
  out["linesWritten"] = s.linesWritten;
  if (s.collector)
    out["collector"] = {{"waiting", s.waiting}, {"delivered", s.delivered}, {"dropped", s.dropped}};
  else
    out["collector"] = nullptr;
  return out;
}

}  // namespace sw
