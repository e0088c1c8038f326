#pragma once
// The harness's view of the settings, the rate-us prompt, the sound effects and the system
// message popup: the report's "settings", "rateUs" and "popup" sections.
#include <nlohmann/json.hpp>

namespace sw {

nlohmann::json SettingsReport();
nlohmann::json RateUsReport();
nlohmann::json PopupReport();

}  // namespace sw
