#pragma once
// Building blocks of the decoration models: closed solids made in code (surfaces of revolution,
// tubes along a path, pillows puffed up from an outline) and the normals that light them.
#include "platform/core/math.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sw {

class Mesh;

namespace DecorationMesh {

/// Triangles being assembled. Front faces wind counter-clockwise seen from outside.
class MeshBuilder {
 public:
  std::uint32_t Vertex(const Vector3& p, const Vector2& uv = Vector2(0));
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  /// Two triangles a-b-c and a-c-d.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
  /// Adds another builder's triangles moved by m (which must not mirror).
  void Append(const MeshBuilder& part, const Matrix4x4& m = Matrix4x4(1));

  const std::vector<Vector3>& Positions() const { return positions_; }
  const std::vector<std::uint32_t>& Triangles() const { return triangles_; }

  /// The mesh, with normals smoothed across edges flatter than creaseDegrees and split across
  /// sharper ones (so a button's rim stays crisp and its dish stays round), tangents and bounds.
  /// Triangles of (nearly) no area are dropped.
  std::shared_ptr<Mesh> Build(std::string name, float creaseDegrees = 55.0f) const;

 private:
  std::vector<Vector3> positions_;
  std::vector<Vector2> uv_;
  std::vector<std::uint32_t> triangles_;
};

/// A ring of a pillow or lathe: scale towards the centre (or radius) and height.
struct ProfilePoint {
  float scale;
  float z;
};

/// Surface of revolution about local +Z. profile: (radius, z) from the bottom pole (radius 0) to
/// the top pole (radius 0), so the solid is closed.
MeshBuilder Lathe(std::span<const Vector2> profile, int segments);
/// A closed ellipsoid around the origin.
MeshBuilder Ellipsoid(const Vector3& radii, int segments = 24, int rings = 12);

/// A tube through path with a radius per point, its ends rounded off into poles so the solid is
/// closed. Cross-sections are squashed by flatten along the direction closest to `across` (the
/// camera's +Z for most parts), so a ribbon lies flat on the coil.
MeshBuilder Sweep(std::span<const Vector3> path, std::span<const float> radii, int sides = 14, float flatten = 1.0f,
                  const Vector3& across = {0, 0, 1});

/// A solid puffed up from an outline in the XY plane (either winding, star-shaped about centre): every ring is the
/// outline scaled towards centre. front runs from the rim to the top (z > 0), back from the rim to the bottom (z < 0);
/// both start at scale 1.
MeshBuilder Pillow(std::span<const Vector2> outline, const Vector2& centre, std::span<const ProfilePoint> front,
                   std::span<const ProfilePoint> back);
/// A soft solid blown up from an outline like a stuffed toy (either winding, star-shaped about
/// centre): smooth all over, whatever notches and points the outline has, with the rim turning
/// upright; the highest point stands height above the rim, the back mirrors the front back deep.
/// rings: rings from the rim to the centre, closer together near the rim.
MeshBuilder Inflate(std::span<const Vector2> outline, const Vector2& centre, float height, float back, int rings = 12);
/// The highest point of shape above q (in the XY plane), or 0 where it has none: for parts laid
/// on top of another.
float TopAt(const MeshBuilder& shape, const Vector2& q);

/// Positive for a counter-clockwise outline.
float SignedArea(std::span<const Vector2> outline);

// Outlines, counter-clockwise.
std::vector<Vector2> CircleOutline(float radius, int points);
/// A classic heart, point down, width wide, centred on its bounding box.
std::vector<Vector2> HeartOutline(float width, int points);
/// A star with rounded tips.
std::vector<Vector2> StarOutline(int tips, float outerRadius, float innerRadius, float tipRounding,
                                 int pointsPerTip = 4);
/// A convex polygon with its corners rounded by radius (never cutting more than most of an edge).
std::vector<Vector2> RoundedPolygon(std::span<const Vector2> corners, float radius, int pointsPerCorner = 6);
/// The same with a radius per corner.
std::vector<Vector2> RoundedPolygon(std::span<const Vector2> corners, std::span<const float> radii,
                                    int pointsPerCorner = 6);
/// A leaf: two arcs meeting in points at (0, -length / 2) and (0, length / 2).
std::vector<Vector2> LeafOutline(float length, float width, int pointsPerSide);

/// The shell drawn behind a mesh (front faces culled) to give it a cartoon outline: the surface
/// pushed out by width along normals averaged over coincident vertices, so it has no cracks.
std::shared_ptr<Mesh> OutlineHull(const Mesh& mesh, float width);

/// The enclosed volume, positive for a closed mesh whose faces wind outwards (negative when they
/// wind inwards).
float SignedVolume(const Mesh& mesh);

}  // namespace DecorationMesh
}  // namespace sw
