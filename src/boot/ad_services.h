#pragma once

namespace sw {

struct SessionOptions;

/// Installs the session's ad service: the desktop house videos, or what the options ask for
/// instead. The reachability it asks comes from InstallNetworkServices, which runs first.
void InstallAdServices(const SessionOptions& options);
/// The platform's message pump for the ad service, run at the frame's input stage.
void DispatchAdNotifications();

}  // namespace sw
