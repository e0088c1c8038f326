#pragma once
// Off-screen render target: RGBA8 colour (sampled like any texture) plus a depth buffer.
#include "platform/render/texture.h"

namespace sw {

class RenderTexture final : public Texture {
 public:
  /// `depthBits` is 0 (colour only) or 24.
  RenderTexture(int width, int height, int depthBits = 24);
  RenderTexture(const RenderTexture&) = default;
  RenderTexture& operator=(const RenderTexture&) = default;

  int DepthBits() const { return depthBits_; }
  /// Frees the GPU storage now; it is made again, blank, when next used.
  void Release() { GpuHandle().Reset(); }

 private:
  int depthBits_;
};

}  // namespace sw
