#pragma once
// Draws the decoration catalogue's palette icons ahead of need, a piece a frame.
#include "platform/core/object.h"
#include "platform/core/ref.h"

#include <cstddef>

namespace sw {

class DecorationsController;

/// Builds one kind's model in one frame and draws its icon in the next, until every icon of the
/// catalogue is drawn, then switches itself off: the general scene's load no longer pays for all
/// twelve in one frame, and the palette, much later, finds them ready. An icon asked for before
/// its turn is drawn there and then, the same picture. Without a GL device (the null device of
/// the tests) it does nothing, so models and icons wait until something asks for them. It waits
/// out the frames of a scene change, which have their own work.
class DecorationIconWarmer : public Component {
 public:
  Ref<DecorationsController> _catalogue;
  /// Models built and icons drawn so far (two steps a kind).
  std::size_t StepsDone() const { return next_; }

 protected:
  void Update() override;

 private:
  std::size_t next_ = 0;
};

}  // namespace sw
