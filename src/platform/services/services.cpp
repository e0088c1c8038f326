#include "platform/services/services.h"

namespace sw {

namespace {
std::unique_ptr<IHaptics>& HapticsSlot() {
  static std::unique_ptr<IHaptics> slot;
  return slot;
}
}  // namespace

IHaptics& Services::Haptics() {
  auto& s = HapticsSlot();
  if (!s) s = std::make_unique<DesktopHaptics>();
  return *s;
}

void Services::SetHaptics(std::unique_ptr<IHaptics> haptics) { HapticsSlot() = std::move(haptics); }

void Services::Reset() { HapticsSlot().reset(); }

}  // namespace sw
