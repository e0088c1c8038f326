#pragma once
// Small building blocks the authored content shares: simple shapes and smooth textures.
#include "platform/render/image.h"
#include "platform/render/texture.h"

#include <functional>
#include <memory>
#include <vector>

namespace sw {

class GameObject;
class Material;
class Mesh;
class Texture2D;
class Transform;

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
/// A soft oval shadow lying flat on the floor (the XZ plane) under `parent`'s origin, `width` ×
/// `depth`, darkest (`strength`, as alpha) at its centre: grounds an object without a shadow
/// pass. Physics rays pass through it.
GameObject* BuildFloorShadow(const char* name, Transform* parent, float width, float depth, float strength);
/// One material for every soft round particle (sparkles, bursts), shared by all of them and
/// tinted by each particle's own colour. Alpha-blended, not additive: on the game's light
/// background an additive gold washes out to white.
std::shared_ptr<Material> SoftDotParticleMaterial();
/// A bilinear texture of the image. Both kinds are only drawn (GPU-only: uploaded ahead of their
/// first draw, their CPU pixels then freed), and a picture that is white in every texel keeps only
/// its alpha on the GPU (TextureStorage::WhiteAlpha).
std::shared_ptr<Texture2D> SmoothTexture(Image image, WrapMode wrap = WrapMode::Clamp);
/// A repeating trilinear texture: for fine surface detail seen at many sizes (thread, grain).
std::shared_ptr<Texture2D> DetailTexture(Image image);

/// One point of a turned profile: `x` along the axis, `r` the radius. A hard point keeps a crisp
/// edge there (the surfaces on either side do not share normals).
struct LathePoint {
  float x = 0;
  float r = 0;
  bool hard = false;
};

struct LatheOptions {
  LatheOptions(int segments_ = 64, float uTiles_ = 1.0f, float vPerUnit_ = 1.0f)
      : segments(segments_), uTiles(uTiles_), vPerUnit(vPerUnit_) {}
  int segments = 64;
  /// Texture repeats around the axis.
  float uTiles = 1.0f;
  /// Texture v per world unit of profile length.
  float vPerUnit = 1.0f;
  /// Radius factor by angle (radians), for flanges that are not round; none keeps them round.
  std::function<float(float angle)> radiusScale;
};

/// A solid of revolution around the local X axis: the profile is swept once around it. Trace the
/// profile from the left (smaller x) so the surface faces outward; start and end on the axis
/// (r = 0) for a closed solid. Normals are smooth except at hard points, and seamless round the axis.
std::shared_ptr<Mesh> LatheMesh(const std::vector<LathePoint>& profile, const LatheOptions& options = LatheOptions());

}  // namespace sw
