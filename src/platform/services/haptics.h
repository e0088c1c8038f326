#pragma once
#include <memory>

namespace sw {

enum class HapticType { Selection, Light, Medium, Heavy, Success, Failure };

/// Haptic output of the device, switched on or off as a whole.
class IHaptics {
 public:
  virtual ~IHaptics() = default;
  virtual void SetHapticsActive(bool active) = 0;
  virtual bool IsHapticsActive() const = 0;
  virtual void Play(HapticType type) = 0;
};

/// Desktop machines have no vibration motor: remembers the switch and plays nothing.
class DesktopHaptics : public IHaptics {
 public:
  void SetHapticsActive(bool active) override;
  bool IsHapticsActive() const override { return active_; }
  void Play(HapticType) override {}

 private:
  bool active_ = true;
};

}  // namespace sw
