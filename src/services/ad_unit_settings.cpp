/*
 * Reads one platform's section of the ad unit settings file into a shared, read-only record, or
 * returns null when the file or a usable identifier is missing.
 */
#include "services/ad_unit_settings.h"

#include "platform/core/log.h"
#include "platform/storage/settings_file.h"

namespace sw {

std::shared_ptr<const AdUnitSettings> AdUnitSettings::Load(RuntimePlatform platform) {
  std::optional<SettingsFile> file = SettingsFile::Load(FILE_NAME);
  if (!file) return nullptr;
  const std::string_view section = RuntimePlatformName(platform);
  std::optional<std::string> unit = file->Text(section, "_rewardedUnitId");
  // An empty identifier counts as missing, so callers only test for null.
  if (!unit || unit->empty()) {
    Log::Error("Settings: {} has no _rewardedUnitId for {}", FILE_NAME, section);
    return nullptr;
  }
  auto settings = std::make_shared<AdUnitSettings>();
  settings->_rewardedUnitId = *unit;
  return settings;
}

}  // namespace sw
