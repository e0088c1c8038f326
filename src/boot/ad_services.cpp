#include "boot/ad_services.h"

#include "boot/game_session.h"
#include "platform/backends/desktop/desktop_reachability.h"
#include "platform/services/services.h"

namespace sw {

void InstallAdServices(const SessionOptions& options) {
  if (options.ads.offline)
    Services::SetReachability(std::make_unique<FixedReachability>(InternetReachability::NotReachable));
  else if (options.reachability)
    Services::SetReachability(std::make_unique<FixedReachability>(*options.reachability));
  else
    Services::SetReachability(std::make_unique<DesktopReachability>());
  if (options.makeAdNetwork)
    Services::SetAdNetwork(options.makeAdNetwork());
  else
    Services::SetAdNetwork(std::make_unique<DesktopAdNetwork>(options.ads));
}

void DispatchAdNotifications() { Services::AdNetwork().DispatchPending(); }

}  // namespace sw
