#pragma once
// The game's remote value assets: each names its key in the remote settings service and carries
// its default. One shared instance per asset, as a project holds one file per asset; the general
// scene loads them all for the run.
#include "services/remote_config.h"

#include <memory>
#include <vector>

namespace sw::RemoteValues {

/// The decoration stage's setting group: the automatic help snaps held decorations onto free
/// target positions exactly when it reads "easy".
inline constexpr const char* DECORATION_GROUP_KEY = "decoration_group";
inline constexpr const char* DECORATION_GROUP_DEFAULT = "easy";
const std::shared_ptr<RemoteConfigString>& DecorationGroupName();

/// Every asset, in the order the report lists them.
std::vector<std::shared_ptr<RemoteConfig>> All();

/// The general scene's loader of every asset.
void BuildRemoteValues();

}  // namespace sw::RemoteValues
