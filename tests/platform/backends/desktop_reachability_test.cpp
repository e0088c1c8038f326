/*
 * Feeds route tables written as text, in the layout Linux uses under /proc/net, and invented
 * interface lists to DesktopReachability's static functions, so the real network of the machine
 * plays no part. Decide needs a default route whose interface is listed as up and running;
 * DefaultRouteInterfaces just collects the names from both tables.
 */
#include "platform/backends/desktop/desktop_reachability.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace sw;
using R = InternetReachability;

namespace {

constexpr const char* V4_HEADER =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

std::string V4(const std::string& rows) { return V4_HEADER + rows; }

// The three flags are up, running and loopback, as the cases below use them.
const DesktopReachability::Interface UP{"eth0", true, true, false};

TEST(DesktopReachability, ADefaultRouteOnAnInterfaceThatIsUpAndRunningIsNeeded) {
  struct Case {
    const char* name;
    std::string v4;
    std::string v6;
    std::vector<DesktopReachability::Interface> interfaces;
    R expect;
  };
  // A destination and mask of zero make this the default route. Flags 0003 combine up (1) and
  // gateway (2); the case with 0002 lacks the up bit and must not count.
  const std::string defaultEth0 = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
  // The mask covers 24 bits and the destination is not zero, so this route reaches one subnet
  // only.
  const std::string subnetOnly = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
  const std::string v6Default =
      "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 "
      "00000400 00000002 00000000 00000003     eth0\n";
  // Also an all-zero destination with prefix 00, but its flags hold the reject bit (0x200) and not
  // the up bit. Its interface is up and running in the case below, so those two checks alone would
  // let it through.
  const std::string v6LoopbackReject =
      "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 "
      "ffffffff 00000001 00000000 00200200       lo\n";
  // The modem differs from eth0 in name alone, since its flags are the same. With both present the
  // LAN wins, even though the modem's route is listed first.
  const std::vector<Case> cases = {
      {"IPv4 default route on eth0", V4(defaultEth0), "", {UP}, R::ReachableViaLocalAreaNetwork},
      {"the interface is down", V4(defaultEth0), "", {{"eth0", false, false, false}}, R::NotReachable},
      {"up but no carrier", V4(defaultEth0), "", {{"eth0", true, false, false}}, R::NotReachable},
      {"the route's interface is missing", V4(defaultEth0), "", {{"wlan0", true, true, false}}, R::NotReachable},
      {"only a local subnet", V4(subnetOnly), "", {UP}, R::NotReachable},
      {"a default route that is not up",
       V4("eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n"),
       "",
       {UP},
       R::NotReachable},
      {"IPv6 default route only", V4(""), v6Default, {UP}, R::ReachableViaLocalAreaNetwork},
      {"loopback's reject route", V4(""), v6LoopbackReject, {{"lo", true, true, true}}, R::NotReachable},
      {"a modem",
       V4("wwan0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"),
       "",
       {{"wwan0", true, true, false}},
       R::ReachableViaCarrierDataNetwork},
      {"a modem and a LAN",
       V4("wwan0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n" + defaultEth0),
       "",
       {{"wwan0", true, true, false}, UP},
       R::ReachableViaLocalAreaNetwork},
      {"nothing readable", "", "", {UP}, R::NotReachable},
      {"garbage lines are skipped",
       V4("not a route line\neth0\tzz\n" + defaultEth0),
       "oops\n",
       {UP},
       R::ReachableViaLocalAreaNetwork},
  };
  for (const Case& c : cases) EXPECT_EQ(DesktopReachability::Decide(c.v4, c.v6, c.interfaces), c.expect) << c.name;
}

TEST(DesktopReachability, DefaultRouteInterfacesAreListedOnceEach) {
  // Two IPv4 routes that differ in metric and one IPv6 route all name eth0, and the result holds
  // it once across both tables.
  const std::string v4 =
      V4("eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
         "eth0\t00000000\t010200C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n");
  const std::string v6 =
      "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 "
      "00000400 00000002 00000000 00000003     eth0\n";
  EXPECT_THAT(DesktopReachability::DefaultRouteInterfaces(v4, v6), ::testing::ElementsAre("eth0"));
}

}  // namespace
