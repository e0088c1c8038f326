#pragma once
// The device the run draws with, for the few pieces of game code that render off screen on their
// own (the target pictures, the contour scanner) instead of in the frame's camera pass.
namespace sw {

class GraphicsDevice;
class RenderTexture;

class Graphics {
 public:
  /// The session's device, or null where nothing draws (logic tests without a display).
  static GraphicsDevice* Device();
  /// Set by the composition root once the display exists; per engine, so a new engine starts bare.
  static void SetDevice(GraphicsDevice* device);
  /// Makes target (null: the screen) the one pixel reads come from, as the frame's passes leave it.
  static void SetActiveTarget(RenderTexture* target);
};

}  // namespace sw
