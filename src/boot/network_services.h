#pragma once
#include <filesystem>

namespace sw {

struct SessionOptions;
class Paths;

/// Reads the services settings file of the data directory (when the session keeps files there)
/// and the session's overrides, and installs the network services the game talks through: the HTTPS client, the
/// reachability, the remote settings service (whose first fetch it starts) and the address opener. With acceptConsent
/// it stores consent before the first scene, as an earlier run's accept would have.
void InstallNetworkServices(const SessionOptions& options, Paths& paths, bool keepsFiles, bool window);
/// Once a frame on the main thread, before the components run: hands finished fetches to the game.
void DispatchNetworkServices();

}  // namespace sw
