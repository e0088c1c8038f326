#pragma once
// Loads the remote value assets of its scene while it is active, as a scene loads the assets it
// references; the general scene carries one, so the assets are loaded for the whole run.
#include "platform/core/scene_singleton.h"
#include "services/remote_config.h"

#include <memory>
#include <vector>

namespace sw {

class RemoteConfigLoader : public SceneSingleton<RemoteConfigLoader> {
 public:
  std::vector<std::shared_ptr<RemoteConfig>> _configs;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sw
