#pragma once
// The desktop's answer to "could the internet be reached": some interface other than loopback is
// up and running and a default route leaves through it. Read from the kernel's routing tables and
// interface list; nothing is sent over the network.
#include "platform/services/reachability.h"

#include <string>
#include <string_view>
#include <vector>

namespace sw {

class DesktopReachability : public IReachability {
 public:
  struct Interface {
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
  };

  InternetReachability Current() override;

  /// The decision itself, on the text of the IPv4 and IPv6 routing tables (the /proc/net/route
  /// and /proc/net/ipv6_route formats) and the interface list.
  static InternetReachability Decide(std::string_view ipv4Routes, std::string_view ipv6Routes,
                                     const std::vector<Interface>& interfaces);
  /// Interfaces that carry a usable default route, by name.
  static std::vector<std::string> DefaultRouteInterfaces(std::string_view ipv4Routes, std::string_view ipv6Routes);
};

}  // namespace sw
