#pragma once
// Starts install attribution when the run starts and again whenever the game comes back from the
// background. Lives in "General", which loads once consent is settled, so nothing is started for
// a player who has not accepted the terms.
#include "platform/core/scene_singleton.h"
#include "platform/services/analytics.h"

#include <string>

namespace sw {

class AttributionManager : public SceneSingleton<AttributionManager> {
 public:
  /// The attribution service's key for this game; set in the layout.
  std::string _apiKey;

  /// Connects the instance for _apiKey (obtained afresh each time: the service may have changed).
  void Connect();
  IAttributionInstance* AttributionInstance() const { return _instance; }

 protected:
  void Start() override { Connect(); }
  void OnApplicationPause(bool paused) override {
    // Going to the background does nothing; coming back starts attribution again.
    if (!paused) Connect();
  }

 private:
  IAttributionInstance* _instance = nullptr;
};

}  // namespace sw
