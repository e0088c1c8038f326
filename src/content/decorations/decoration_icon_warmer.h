#pragma once
// Draws the palette icons of the level being played ahead of need, a piece a frame.
#include "platform/core/object.h"
#include "platform/core/ref.h"

#include <string>

namespace sw {

class DecorationsController;

/// While a level is played, builds the model of each kind its target's decorations use in one
/// frame and draws that kind's palette icon in the next, so that the palette, a stage or two
/// later, finds them ready and the frame that opens it does not pay for them. Only those kinds:
/// the palette offers nothing else, and a level without decorations (the first few) builds no
/// model at all. An icon asked for before its turn is drawn there and then, the same picture.
/// Without a GL device (the null device of the tests) it does nothing, so models and icons wait
/// until something asks for them. It waits out the frames of a scene change, which have their
/// own work.
class DecorationIconWarmer : public Component {
 public:
  Ref<DecorationsController> _catalogue;

 protected:
  void Update() override;

 private:
  /// The kind whose model the last piece built; its icon is the next piece.
  std::string modelBuilt_;
};

}  // namespace sw
