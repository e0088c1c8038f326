/*
 * Reads the packaged level catalogue, logging a line and giving nullopt both when the resource is
 * absent and when loading it throws.
 */
#include "content/levels/level_catalogue.h"

#include "model/saves/saves.h"
#include "platform/core/log.h"

namespace sw {

std::optional<LevelCatalogue> LevelCatalogue::LoadPackaged() {
  try {
    auto loaded = Saves::LoadFromResources<LevelCatalogue>(RESOURCE_NAME);
    if (!loaded) Log::Error("Levels: no resource \"{}\"", RESOURCE_NAME);
    return loaded;
  } catch (const std::exception& e) {
    Log::Error("Levels: {}", e.what());
    return std::nullopt;
  }
}

}  // namespace sw
