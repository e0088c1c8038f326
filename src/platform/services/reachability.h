#pragma once
#include <memory>
#include <string_view>

namespace sw {

/// Whether the device could reach the internet at all, and by which kind of network. A yes is
/// only a network that is up with somewhere to send to, not a promise that a server answers.
enum class InternetReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2
};

std::string_view InternetReachabilityName(InternetReachability r);

class IReachability {
 public:
  virtual ~IReachability() = default;
  /// Asked whenever a caller needs it (a show attempt); cheap enough for that, never per frame.
  virtual InternetReachability Current() = 0;
  bool IsReachable() { return Current() != InternetReachability::NotReachable; }
};

/// A fixed answer: the --offline override, and the default until the composition root installs
/// the device's own.
class FixedReachability : public IReachability {
 public:
  explicit FixedReachability(InternetReachability value) : value_(value) {}
  InternetReachability Current() override { return value_; }
  void Set(InternetReachability value) { value_ = value; }

 private:
  InternetReachability value_;
};

}  // namespace sw
