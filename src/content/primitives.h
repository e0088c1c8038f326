#pragma once
// Small building blocks the authored content shares: simple shapes and smooth textures.
#include "platform/render/image.h"
#include "platform/render/texture.h"

#include <memory>

namespace sw {

class Mesh;
class Texture2D;

/// A width × height rectangle in the XY plane, facing +Z, with UVs over [0, 1].
std::shared_ptr<Mesh> QuadMesh(float width, float height);
/// A cylinder along local Z from -length/2 to +length/2, radius in local X/Y. Side and caps have
/// their own vertices so the rim keeps a crisp edge; cap centres sit on the axis. The side's UVs
/// run uTiles times around and vTiles times along.
std::shared_ptr<Mesh> CylinderMesh(float radius, float length, int segments, float uTiles = 1, float vTiles = 1);
/// A ring in the local XY plane around the origin: ringRadius to the tube's centre line.
std::shared_ptr<Mesh> TorusMesh(float ringRadius, float tubeRadius, int segments, int sides);
/// A sphere around the origin.
std::shared_ptr<Mesh> SphereMesh(float radius, int segments, int rings);
/// A bilinear texture of the image.
std::shared_ptr<Texture2D> SmoothTexture(Image image, WrapMode wrap = WrapMode::Clamp);

}  // namespace sw
