/*
 * Creates the shared setting asset on first request, lists it with the others as base-class
 * pointers, and hands that list to a loader component on a new object.
 */
#include "content/services/remote_values.h"

#include "services/remote_config_loader.h"

namespace sw::RemoteValues {

const std::shared_ptr<RemoteConfigString>& DecorationGroupName() {
  static const auto asset = std::make_shared<RemoteConfigString>(DECORATION_GROUP_KEY, DECORATION_GROUP_DEFAULT);
  return asset;
}

std::vector<std::shared_ptr<RemoteConfig>> All() { return {DecorationGroupName()}; }

void BuildRemoteValues() { GameObject::Create("RemoteValues")->AddComponent<RemoteConfigLoader>()->_configs = All(); }

}  // namespace sw::RemoteValues
