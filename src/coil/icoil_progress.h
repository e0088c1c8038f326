#pragma once

namespace sw {

/// The coil's progress measure as the coil sees it: it owns the list of rings that count, and
/// hides the ones that were never wound when the coil takes its finished pose.
class ICoilProgress {
 public:
  virtual ~ICoilProgress() = default;
  virtual void RemoveUnused() = 0;
};

}  // namespace sw
