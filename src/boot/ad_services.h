#pragma once

namespace sw {

struct SessionOptions;

/// Installs the session's reachability and ad service: the device's own and the desktop house
/// videos, or what the options ask for instead.
void InstallAdServices(const SessionOptions& options);
/// The platform's message pump for the ad service, run at the frame's input stage.
void DispatchAdNotifications();

}  // namespace sw
