#include "platform/services/services.h"

namespace sw {

namespace {
std::unique_ptr<IHaptics>& HapticsSlot() {
  static std::unique_ptr<IHaptics> slot;
  return slot;
}
std::unique_ptr<IAdNetwork>& AdNetworkSlot() {
  static std::unique_ptr<IAdNetwork> slot;
  return slot;
}
std::unique_ptr<IReachability>& ReachabilitySlot() {
  static std::unique_ptr<IReachability> slot;
  return slot;
}
std::unique_ptr<IUrlOpener>& UrlOpenerSlot() {
  static std::unique_ptr<IUrlOpener> slot;
  return slot;
}
std::unique_ptr<IAudioDevice>& AudioSlot() {
  static std::unique_ptr<IAudioDevice> slot;
  return slot;
}
}  // namespace

IHaptics& Services::Haptics() {
  auto& s = HapticsSlot();
  if (!s) s = std::make_unique<DesktopHaptics>();
  return *s;
}

void Services::SetHaptics(std::unique_ptr<IHaptics> haptics) { HapticsSlot() = std::move(haptics); }

IAdNetwork& Services::AdNetwork() {
  auto& s = AdNetworkSlot();
  if (!s) s = std::make_unique<NullAdNetwork>();
  return *s;
}

void Services::SetAdNetwork(std::unique_ptr<IAdNetwork> network) { AdNetworkSlot() = std::move(network); }

IReachability& Services::Reachability() {
  auto& s = ReachabilitySlot();
  if (!s) s = std::make_unique<FixedReachability>(InternetReachability::NotReachable);
  return *s;
}

void Services::SetReachability(std::unique_ptr<IReachability> reachability) {
  ReachabilitySlot() = std::move(reachability);
}

IUrlOpener& Services::UrlOpener() {
  auto& s = UrlOpenerSlot();
  if (!s) s = std::make_unique<LoggingUrlOpener>();
  return *s;
}

void Services::SetUrlOpener(std::unique_ptr<IUrlOpener> opener) { UrlOpenerSlot() = std::move(opener); }

IAudioDevice& Services::Audio() {
  auto& s = AudioSlot();
  if (!s) s = std::make_unique<NullAudioDevice>();
  return *s;
}

void Services::SetAudio(std::unique_ptr<IAudioDevice> audio) { AudioSlot() = std::move(audio); }

void Services::Reset() {
  HapticsSlot().reset();
  AdNetworkSlot().reset();
  ReachabilitySlot().reset();
  UrlOpenerSlot().reset();
  AudioSlot().reset();
}

}  // namespace sw
