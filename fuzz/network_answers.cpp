// Any bytes as an answer from the network or the services settings file: the remote values
// document, the consent query's answer and services.json may be refused, never crash or hang, and
// a document that is taken reads back the same through every kind of read.
#include "platform/services/remote_settings.h"
#include "platform/services/service_settings.h"
#include "services/gdpr_controller.h"

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("null", std::make_shared<spdlog::sinks::null_sink_mt>()));
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::string why;
  auto doc = sw::RemoteDocument::Parse(text, why);
  if (doc.has_value() == !why.empty()) std::abort();  // a refusal always says why, a document never
  if (doc) {
    for (const auto& [key, value] : doc->values()) {
      // Exactly the kinds a value holds answer its reads.
      const bool isBool = std::holds_alternative<bool>(value), isText = std::holds_alternative<std::string>(value);
      if (doc->Bool(key).has_value() != isBool || doc->String(key).has_value() != isText) std::abort();
      if (doc->Int(key).has_value() && !doc->Float(key).has_value() && !isBool && !isText) std::abort();
    }
  }

  (void)sw::GDPRController::IsConsentRequired(text);
  const sw::ServiceSettings settings = sw::ServiceSettings::Parse(text, "fuzz", "/data");
  // Whatever was taken passes its own check again.
  for (auto [key, value] :
       {std::pair{sw::ServiceSettings::CONSENT_HOST, std::string_view(settings.consentHost)},
        std::pair{sw::ServiceSettings::REMOTE_VALUES_URL, std::string_view(settings.remoteValuesUrl)},
        std::pair{sw::ServiceSettings::COLLECTOR_URL, std::string_view(settings.collectorUrl)}})
    if (!sw::ServiceSettings::Check(key, value).empty()) std::abort();
  return 0;
}
