/*
 * Reads the service addresses from a small JSON file and keeps those of an acceptable form. Load
 * fetches the text and hands it to Parse, which takes the members one at a time through Check and
 * Set. A bad member costs only itself, while an unreadable, oversized or non-object file leaves
 * every setting empty.
 */
#include "platform/services/service_settings.h"

#include "platform/core/log.h"
#include "platform/services/http_client.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

namespace sw {

namespace {
// Far more than any address list needs; a larger file is not ours.
constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;
}  // namespace

std::string ServiceSettings::Check(std::string_view key, std::string_view value) {
  if (value.empty()) return {};
  if (key == CONSENT_HOST) {
    if (!IsHttpsAddress(value)) return "wants https://host[:port]";
    // The query's path is the game's own; the setting names only where to send it.
    std::string_view rest = value.substr(std::string_view("https://").size());
    // Looks for the end of host and port. After the scheme, "host:8443/" leaves "/" and passes,
    // while "host/x" leaves "/x" and "host?x" leaves "?x", which are refused.
    std::size_t slash = rest.find_first_of("/?#");
    if (slash != std::string_view::npos && rest.substr(slash) != "/") return "wants https://host[:port] without a path";
    return {};
  }
  if (key == REMOTE_VALUES_URL || key == COLLECTOR_URL || key == PRIVACY_POLICY_URL)
    return IsHttpsAddress(value) ? std::string() : "wants an https:// address";
  // A JSON text can carry a NUL character, at which a C-style path would end early.
  if (key == TRUSTED_CERTIFICATES) return value.find('\0') == std::string_view::npos ? std::string() : "bad path";
  return "unknown setting; the settings are consentHost, remoteValuesUrl, collectorUrl, trustedCertificates, "
         "privacyPolicyUrl";
}

bool ServiceSettings::Set(std::string_view key, std::string_view value, const std::filesystem::path& dataDir) {
  if (!Check(key, value).empty()) return false;
  std::string v(value);
  if (key == CONSENT_HOST) {
    // Check lets through at most this one slash; dropping it stores both spellings alike, ready
    // for a path to be appended.
    if (!v.empty() && v.back() == '/') v.pop_back();
    consentHost = v;
  } else if (key == REMOTE_VALUES_URL) {
    remoteValuesUrl = v;
  } else if (key == COLLECTOR_URL) {
    collectorUrl = v;
  } else if (key == PRIVACY_POLICY_URL) {
    privacyPolicyUrl = v;
  } else {
    std::filesystem::path p(v);
    // With the data directory "data", "ca.pem" becomes "data/ca.pem". An empty value must stay
    // empty, since joining it would name the directory itself and no longer mean the system's
    // authorities.
    trustedCertificates = v.empty() || p.is_absolute() ? p : dataDir / p;
  }
  return true;
}

ServiceSettings ServiceSettings::Parse(std::string_view text, std::string_view label,
                                       const std::filesystem::path& dataDir) {
  ServiceSettings out;
  nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("Services: {} is not a JSON object; no service is configured", label);
    return out;
  }
  for (auto& [key, value] : doc.items()) {
    if (!value.is_string()) {
      Log::Error("Services: {}: \"{}\" wants a text; skipped", label, key.substr(0, 64));
      continue;
    }
    const std::string v = value.get<std::string>();
    // Set checks again but answers only true or false; the reason for the log line has to come
    // from here.
    if (std::string why = Check(key, v); !why.empty()) {
      Log::Error("Services: {}: \"{}\" {}; skipped", label, key.substr(0, 64), why);
      continue;
    }
    out.Set(key, v, dataDir);
  }
  return out;
}

ServiceSettings ServiceSettings::Load(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / std::string(FILE_NAME);
  std::error_code ec;
  // The error_code form does not throw; a failed query counts as a missing file.
  if (!std::filesystem::exists(file, ec)) return {};
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("Services: cannot read {}; no service is configured", file.string());
    return {};
  }
  std::string text;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file of exactly 65536 bytes still passes.
  if (text.size() > MAX_FILE_BYTES) {
    Log::Error("Services: {} is too large; no service is configured", file.string());
    return {};
  }
  return Parse(text, file.string(), dataDir);
}

}  // namespace sw
