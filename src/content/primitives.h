#pragma once
// Small building blocks the authored content shares: flat quads and smooth textures.
#include "platform/render/image.h"
#include "platform/render/texture.h"

#include <memory>

namespace sw {

class Mesh;
class Texture2D;

/// A width × height rectangle in the XY plane, facing +Z, with UVs over [0, 1].
std::shared_ptr<Mesh> QuadMesh(float width, float height);
/// A bilinear texture of the image.
std::shared_ptr<Texture2D> SmoothTexture(Image image, WrapMode wrap = WrapMode::Clamp);

}  // namespace sw
