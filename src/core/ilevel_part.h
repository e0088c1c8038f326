#pragma once

namespace sw {

/// A piece of the game scene that the game controller initialises when it builds a level and
/// deinitialises when the scene goes: the coil, the thread guide, and later the target creator.
/// Declared here so the controller can drive the subsystems above it without including them.
class ILevelPart {
 public:
  virtual ~ILevelPart() = default;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
};

}  // namespace sw
