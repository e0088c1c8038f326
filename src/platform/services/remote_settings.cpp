/*
 * Turns JSON text into a flat map of typed values and answers typed reads from it. Parse builds
 * the whole map before it returns one, so a bad member yields no document at all. Each typed read
 * goes through Find and gives nothing for a missing key or another kind, which the getters of
 * IRemoteSettings turn into the caller's default.
 */
#include "platform/services/remote_settings.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace sw {

// `why` is written only on a refusal; callers must judge by the returned optional, not by an empty
// reason.
std::optional<RemoteDocument> RemoteDocument::Parse(std::string_view text, std::string& why) {
  if (text.size() > MAX_BYTES) {
    why = "larger than " + std::to_string(MAX_BYTES / 1024) + " KB";
    return std::nullopt;
  }
  nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    why = "not JSON";
    return std::nullopt;
  }
  if (!doc.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  RemoteDocument out;
  for (auto& [key, value] : doc.items()) {
    if (value.is_boolean()) {
      out.values_.emplace(key, value.get<bool>());
    } else if (value.is_number()) {
      // Whole numbers and fractions are both kept as double, so Int has to tell them apart later,
      // and integers beyond 2^53 may be rounded here.
      out.values_.emplace(key, value.get<double>());
    } else if (value.is_string()) {
      out.values_.emplace(key, value.get<std::string>());
    } else {
      why = "\"" + key.substr(0, 64) + "\" is neither true/false, a number nor a text";
      return std::nullopt;
    }
  }
  return out;
}

// The map's std::less<> compares a string_view with the stored keys directly, with no temporary
// string per read. The pointer is good only while the document is unchanged.
const RemoteDocument::Value* RemoteDocument::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

std::optional<bool> RemoteDocument::Bool(std::string_view key) const {
  const Value* v = Find(key);
  if (!v || !std::holds_alternative<bool>(*v)) return std::nullopt;
  return std::get<bool>(*v);
}

std::optional<float> RemoteDocument::Float(std::string_view key) const {
  const Value* v = Find(key);
  if (!v || !std::holds_alternative<double>(*v)) return std::nullopt;
  const double d = std::get<double>(*v);
  // A number beyond float's range would read as infinity: not a tuning value.
  if (std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

std::optional<int> RemoteDocument::Int(std::string_view key) const {
  const Value* v = Find(key);
  if (!v || !std::holds_alternative<double>(*v)) return std::nullopt;
  const double d = std::get<double>(*v);
  // The range is tested before the cast, which would be undefined for a value int cannot hold. 3.0
  // gives 3, while 3.5 and 3e9 give nothing.
  if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(d);
}

std::optional<std::string> RemoteDocument::String(std::string_view key) const {
  const Value* v = Find(key);
  if (!v || !std::holds_alternative<std::string>(*v)) return std::nullopt;
  return std::get<std::string>(*v);
}

std::string_view RemoteValuesSourceName(RemoteValuesSource s) {
  switch (s) {
    case RemoteValuesSource::Defaults: return "Defaults";
    case RemoteValuesSource::Cache: return "Cache";
    case RemoteValuesSource::Server: return "Server";
  }
  return "Defaults";
}

// Kinds are not converted: a stored 1 is a number, so GetBool answers the default for it.
bool IRemoteSettings::GetBool(std::string_view key, bool defaultValue) const {
  return values_.Bool(key).value_or(defaultValue);
}
float IRemoteSettings::GetFloat(std::string_view key, float defaultValue) const {
  return values_.Float(key).value_or(defaultValue);
}
int IRemoteSettings::GetInt(std::string_view key, int defaultValue) const {
  return values_.Int(key).value_or(defaultValue);
}
std::string IRemoteSettings::GetString(std::string_view key, std::string defaultValue) const {
  auto v = values_.String(key);
  return v ? *v : std::move(defaultValue);
}

}  // namespace sw
