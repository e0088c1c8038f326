/*
 * Gives each kind of reachability a fixed name; a number outside the enum reads as NotReachable,
 * the cautious answer.
 */
#include "platform/services/reachability.h"

namespace sw {

std::string_view InternetReachabilityName(InternetReachability r) {
  switch (r) {
    case InternetReachability::NotReachable: return "NotReachable";
    case InternetReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case InternetReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  return "NotReachable";
}

}  // namespace sw
