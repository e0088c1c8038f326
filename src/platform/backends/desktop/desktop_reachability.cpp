#include "platform/backends/desktop/desktop_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>

namespace sw {

namespace {

// Route flags of the kernel's tables (linux/route.h, linux/ipv6_route.h).
constexpr std::uint32_t ROUTE_UP = 0x0001;
constexpr std::uint32_t ROUTE_REJECT = 0x0200;

std::string ReadWhole(const char* path) {
  std::ifstream in(path);
  if (!in) return {};
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool ParseHex(const std::string& text, std::uint32_t& out) {
  if (text.empty() || text.size() > 8) return false;
  std::uint32_t v = 0;
  for (char c : text) {
    int d = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : -1;
    if (d < 0) return false;
    v = v * 16 + static_cast<std::uint32_t>(d);
  }
  out = v;
  return true;
}

bool AllZero(const std::string& hex) {
  return !hex.empty() && std::all_of(hex.begin(), hex.end(), [](char c) { return c == '0'; });
}

void AddUnique(std::vector<std::string>& names, const std::string& name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// Interfaces named like a modem's (mobile broadband, point-to-point) count as a carrier network.
bool LooksLikeCarrier(std::string_view name) {
  for (std::string_view prefix : {"wwan", "rmnet", "ppp", "wwp"})
    if (name.substr(0, prefix.size()) == prefix) return true;
  return false;
}

}  // namespace

std::vector<std::string> DesktopReachability::DefaultRouteInterfaces(std::string_view ipv4Routes,
                                                                     std::string_view ipv6Routes) {
  std::vector<std::string> names;
  // IPv4: "Iface Destination Gateway Flags RefCnt Use Metric Mask ...", a header line first.
  std::istringstream v4{std::string(ipv4Routes)};
  std::string line;
  std::getline(v4, line);
  while (std::getline(v4, line)) {
    std::istringstream f(line);
    std::string iface, dest, gateway, flags, refcnt, use, metric, mask;
    if (!(f >> iface >> dest >> gateway >> flags >> refcnt >> use >> metric >> mask)) continue;
    std::uint32_t fl = 0;
    if (!ParseHex(flags, fl) || !(fl & ROUTE_UP) || (fl & ROUTE_REJECT)) continue;
    if (AllZero(dest) && AllZero(mask) && iface != "lo") AddUnique(names, iface);
  }
  // IPv6: "dest prefixlen src srcprefixlen nexthop metric refcnt use flags iface", no header.
  std::istringstream v6{std::string(ipv6Routes)};
  while (std::getline(v6, line)) {
    std::istringstream f(line);
    std::string dest, prefix, src, srcPrefix, nextHop, metric, refcnt, use, flags, iface;
    if (!(f >> dest >> prefix >> src >> srcPrefix >> nextHop >> metric >> refcnt >> use >> flags >> iface)) continue;
    std::uint32_t fl = 0;
    if (!ParseHex(flags, fl) || !(fl & ROUTE_UP) || (fl & ROUTE_REJECT)) continue;
    if (AllZero(dest) && AllZero(prefix) && iface != "lo") AddUnique(names, iface);
  }
  return names;
}

InternetReachability DesktopReachability::Decide(std::string_view ipv4Routes, std::string_view ipv6Routes,
                                                 const std::vector<Interface>& interfaces) {
  bool carrier = false;
  for (const std::string& name : DefaultRouteInterfaces(ipv4Routes, ipv6Routes)) {
    for (const Interface& i : interfaces) {
      if (i.name != name || !i.up || !i.running || i.loopback) continue;
      // A wired or wireless LAN wins over a modem when both are there, as a phone prefers Wi-Fi.
      if (!LooksLikeCarrier(name)) return InternetReachability::ReachableViaLocalAreaNetwork;
      carrier = true;
    }
  }
  return carrier ? InternetReachability::ReachableViaCarrierDataNetwork : InternetReachability::NotReachable;
}

InternetReachability DesktopReachability::Current() {
  std::vector<Interface> interfaces;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    for (ifaddrs* a = list; a; a = a->ifa_next) {
      if (!a->ifa_name) continue;
      Interface i{a->ifa_name, (a->ifa_flags & IFF_UP) != 0, (a->ifa_flags & IFF_RUNNING) != 0,
                  (a->ifa_flags & IFF_LOOPBACK) != 0};
      // getifaddrs lists an interface once per address family; the flags are the same each time.
      if (std::none_of(interfaces.begin(), interfaces.end(), [&](const Interface& o) { return o.name == i.name; }))
        interfaces.push_back(std::move(i));
    }
    freeifaddrs(list);
  }
  return Decide(ReadWhole("/proc/net/route"), ReadWhole("/proc/net/ipv6_route"), interfaces);
}

}  // namespace sw
