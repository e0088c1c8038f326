/*
 * Loads the listed assets on enable, skipping null or already loaded ones, and unloads them on
 * disable.
 */
#include "services/remote_config_loader.h"

namespace sw {

void RemoteConfigLoader::OnEnable() {
  for (auto& config : _configs)
    if (config && !config->IsLoaded()) config->Load();
}

void RemoteConfigLoader::OnDisable() {
  for (auto& config : _configs)
    if (config) config->Unload();
}

}  // namespace sw
