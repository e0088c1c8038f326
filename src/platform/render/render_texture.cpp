/*
 * Sets up a render target, turning any positive depth request, say 16, into 24.
 */
#include "platform/render/render_texture.h"

namespace sw {

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(TextureKind::RenderTexture, width, height, FilterMode::Bilinear, WrapMode::Clamp),
      depthBits_(depthBits > 0 ? 24 : 0) {}

}  // namespace sw
