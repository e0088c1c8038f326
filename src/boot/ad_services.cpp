#include "boot/ad_services.h"

#include "boot/game_session.h"
#include "platform/services/services.h"

namespace sw {

void InstallAdServices(const SessionOptions& options) {
  // The reachability (--offline and the no-connection mode included) is the network services' own.
  if (options.makeAdNetwork)
    Services::SetAdNetwork(options.makeAdNetwork());
  else
    Services::SetAdNetwork(std::make_unique<DesktopAdNetwork>(options.ads));
}

void DispatchAdNotifications() { Services::AdNetwork().DispatchPending(); }

}  // namespace sw
