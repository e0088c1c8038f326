#pragma once

namespace sw {

/// What the level's pieces ask of a ring of the coil without knowing the coil: the chest key
/// compares the ring's top with its own height.
class IRingElement {
 public:
  virtual ~IRingElement() = default;
  /// The ring's radius in world units.
  virtual float Height() = 0;
};

}  // namespace sw
