/*
 * Models the decorations in code and wraps them as templates that can be placed in a scene. A
 * kind's function assembles shapes from the mesh helpers, hands them to a KindBuilder as named,
 * coloured parts, and returns the finished model. Model() runs that function on the first request
 * for an id and keeps the result, so later icons and instances share the same meshes and
 * materials. Shapes are laid out in x/y with +z as the front, and parts are layered by small z
 * offsets, so moving one part usually means checking the heights of its neighbours.
 */
#include "content/decorations/decoration_kinds.h"

#include "content/art/palette.h"
#include "content/decorations/decoration_mesh.h"
#include "platform/components/renderers.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "stages/decoration.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <unordered_map>

namespace sw {

using namespace DecorationMesh;

namespace {

// ---------------------------------------------------------------------------------------------
// Looks shared by every kind

/// Outlines are the part's own colour sunk deep towards the text plum, so they read as shadowed
/// edges of the part rather than as black ink.
constexpr float OUTLINE_DEPTH = 0.62f;
// In the same units as the meshes: on the button, whose radius is 0.125, the rim adds under 4
// percent of the radius.
constexpr float OUTLINE_WIDTH = 0.0045f;
constexpr Color INK = Color::Hex(0x2E2238);
constexpr Color GLINT = Color::Hex(0xFFFFFF);

std::shared_ptr<Material> Body(const Color& c, const char* name) {
  auto m = std::make_shared<Material>("Standard");
  m->name = name;
  m->SetColor("_Color", c);
  return m;
}

std::shared_ptr<Material> Flat(const Color& c, const char* name) {
  auto m = std::make_shared<Material>("Unlit");
  m->name = name;
  m->SetColor("_Color", c);
  return m;
}

std::shared_ptr<Material> OutlineMaterial(const Color& c) {
  auto m = std::make_shared<Material>("Unlit");
  m->name = "Decoration outline";
  m->SetColor("_Color", Palette::Mix(c, Palette::TEXT_DARK, OUTLINE_DEPTH));
  // Only the inside of the pushed-out shell shows: a rim around the part's silhouette.
  m->SetCullMode(CullMode::Front);
  return m;
}

Matrix4x4 At(const Vector3& p) { return glm::translate(Matrix4x4(1), p); }
// The turn comes first and the move second, so a part spins about its own centre and still lands
// exactly at p.
Matrix4x4 At(const Vector3& p, float degreesAboutZ) {
  return glm::rotate(At(p), degreesAboutZ * Mathf::Deg2Rad, Vector3(0, 0, 1));
}
/// Turns +Z onto the unit direction n (for parts that sit on a curved surface).
Matrix4x4 Facing(const Vector3& p, const Vector3& n, float degreesAboutN = 0) {
  // glm::rotation wants unit vectors, hence the normalize; n may have another length but must not
  // be zero, which would give NaNs.
  Quaternion q = glm::rotation(Vector3(0, 0, 1), glm::normalize(n));
  // Read right to left: the spin happens about the part's own z, which the quaternion then carries
  // onto n, so degreesAboutN ends up as a turn about n.
  return At(p) * glm::mat4_cast(q) * glm::rotate(Matrix4x4(1), degreesAboutN * Mathf::Deg2Rad, Vector3(0, 0, 1));
}

/// Builds parts of one kind: each with its own material, most with an outline.
class KindBuilder {
 public:
  explicit KindBuilder(std::string id) : id_(std::move(id)) {}

  // The outline hull is made from the finished mesh, so the mesh has to be built first. Unoutlined
  // parts leave outline null, which is what Template() tests.
  void Add(const char* name, const MeshBuilder& shape, const Color& color, bool outlined = true, float crease = 55.0f) {
    DecorationPart part;
    part.name = name;
    part.mesh = shape.Build(id_ + "/" + name, crease);
    part.material = Body(color, name);
    if (outlined) {
      part.outline = OutlineHull(*part.mesh, OUTLINE_WIDTH);
      part.outlineMaterial = OutlineMaterial(color);
    }
    model_.parts.push_back(std::move(part));
  }
  /// A small white highlight that stands in for the specular glint of a glossy surface.
  void Glint(const Vector3& at, const Vector2& size, float degrees) {
    MeshBuilder g;
    // The thickness is a quarter of the smaller half-width: a 0.016 by 0.008 glint is only 0.002
    // deep, so it lies on the surface like a patch. The caller picks a z just above the shape
    // below it.
    g.Append(Ellipsoid({size.x, size.y, 0.25f * std::min(size.x, size.y)}, 14, 6), At(at, degrees));
    DecorationPart part;
    part.name = "Glint";
    part.mesh = g.Build(id_ + "/Glint");
    part.material = Flat(GLINT, "Glint");
    model_.parts.push_back(std::move(part));
  }
  // Moves the parts out and leaves the builder spent, so this is the last call on it.
  DecorationModel Done() { return std::move(model_); }

 private:
  std::string id_;
  DecorationModel model_;
};

std::vector<Vector2> Mirrored(std::span<const Vector2> outline) {
  // Mirroring in x turns the winding round; reversing the order turns it back.
  std::vector<Vector2> out(outline.rbegin(), outline.rend());
  for (Vector2& p : out) p.x = -p.x;
  return out;
}

// The plain average of the points, not the centre of the enclosed area, so corners crowded on one
// side pull it that way. An empty list would divide by zero.
Vector2 Centroid(std::span<const Vector2> pts) {
  Vector2 c(0);
  for (const Vector2& p : pts) c += p;
  return c / static_cast<float>(pts.size());
}

// Turns counterclockwise about the origin, then shifts: at 90 degrees (1, 0) becomes (0, 1) plus
// the offset. The offset itself is not rotated, and the winding of the outline is kept.
std::vector<Vector2> Transformed(std::span<const Vector2> pts, float degrees, const Vector2& offset) {
  const float c = std::cos(degrees * Mathf::Deg2Rad), s = std::sin(degrees * Mathf::Deg2Rad);
  std::vector<Vector2> out;
  for (const Vector2& p : pts) out.push_back(offset + Vector2(c * p.x - s * p.y, s * p.x + c * p.y));
  return out;
}

/// A tube along a quadratic curve from a over c to b.
MeshBuilder Curve(const Vector3& a, const Vector3& c, const Vector3& b, float r0, float r1, int steps = 10,
                  float flatten = 1.0f) {
  std::vector<Vector3> path;
  std::vector<float> radii;
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    // The curve passes through a and b but is only pulled towards c. Halfway the weights are 0.25,
    // 0.5 and 0.25, so ends at height 0.014 with c at 0.034 peak at 0.024. The loop needs steps to
    // be at least 1.
    path.push_back((1 - t) * (1 - t) * a + 2 * (1 - t) * t * c + t * t * b);
    radii.push_back(r0 + (r1 - r0) * t);
  }
  return Sweep(path, radii, 12, flatten);
}

// ---------------------------------------------------------------------------------------------
// The kinds

DecorationModel Bow() {
  KindBuilder k("bow");
  const Color ribbon = Color::Hex(0xFF4F8B);
  // Each loop fans out from a narrow pinch at the knot to a wide, softly squared end.
  const std::vector<Vector2> lobeCorners = {{0.016f, -0.014f}, {0.138f, -0.074f}, {0.146f, 0.064f}, {0.016f, 0.014f}};
  const std::vector<float> lobeRounding = {0.006f, 0.03f, 0.03f, 0.006f};
  const auto lobe = RoundedPolygon(lobeCorners, lobeRounding, 7);
  // The corners average to (0.079, -0.0025); the shift moves the centre to x = 0.099, towards the
  // wide end of the loop.
  const Vector2 lobeCentre = Centroid(lobeCorners) + Vector2(0.02f, 0);
  MeshBuilder lobes;
  lobes.Append(Inflate(lobe, lobeCentre, 0.05f, 0.012f));
  // Mirrored() flips only the outline, so the centre has to be flipped by hand to stay inside the
  // left loop.
  lobes.Append(Inflate(Mirrored(lobe), {-lobeCentre.x, lobeCentre.y}, 0.05f, 0.012f));
  k.Add("Loops", lobes, ribbon);
  // The shaded insides of the loops, where the ribbon turns back to the knot.
  MeshBuilder folds;
  // side flips both the position and the tilt, which makes the two folds mirror images: the left
  // one turns by +8 degrees, the right one by -8.
  for (float side : {-1.0f, 1.0f})
    folds.Append(Ellipsoid({0.03f, 0.026f, 0.012f}, 16, 8), At({side * 0.05f, 0.0f, 0.038f}, side * -8.0f));
  k.Add("Folds", folds, Palette::Mix(ribbon, Palette::TEXT_DARK, 0.28f), false);

  const std::vector<Vector2> tailCorners = {{0.0f, -0.004f}, {0.034f, -0.018f}, {0.092f, -0.128f}, {0.05f, -0.132f}};
  const auto tail = RoundedPolygon(tailCorners, 0.012f, 4);
  MeshBuilder tails;
  // Set back by 0.004, so the tails sit slightly behind the loops where they meet at the knot.
  tails.Append(Inflate(tail, Centroid(tailCorners), 0.022f, 0.01f, 8), At({0, 0, -0.004f}));
  tails.Append(Inflate(Mirrored(tail), Centroid(Mirrored(tailCorners)), 0.022f, 0.01f, 8), At({0, 0, -0.004f}));
  k.Add("Tails", tails, Palette::Mix(ribbon, Palette::TEXT_DARK, 0.12f));

  MeshBuilder knot;
  knot.Append(Ellipsoid({0.034f, 0.04f, 0.03f}, 20, 10), At({0, 0.002f, 0.032f}));
  k.Add("Knot", knot, Palette::Mix(ribbon, Color::White(), 0.12f));
  k.Glint({-0.075f, 0.035f, 0.05f}, {0.016f, 0.008f}, 35);
  return k.Done();
}

DecorationModel Button() {
  KindBuilder k("button");
  const Color face = Color::Hex(0x22B8AB);
  // Bottom to top: flat back, round outer rim, dished middle.
  const std::vector<Vector2> profile = {{0.0f, -0.008f},  {0.112f, -0.008f}, {0.122f, 0.0f},   {0.125f, 0.011f},
                                        {0.12f, 0.022f},  {0.108f, 0.028f},  {0.096f, 0.025f}, {0.088f, 0.019f},
                                        {0.06f, 0.0155f}, {0.0f, 0.014f}};
  // The profile pairs are radius and height. It starts and ends at radius 0, so the turned body is
  // closed at the back and in the middle of the dish.
  k.Add("Body", Lathe(profile, 44), face, true, 42.0f);

  MeshBuilder holes;
  const float h = 0.031f;
  // The holes are dark discs rather than openings. Their centres lie 0.044 from the middle, where
  // the dish is about 0.0151 high, so a top at 0.0162 just clears it. Deepening or raising the
  // dish means moving these heights too.
  for (Vector2 p : {Vector2(-h, -h), Vector2(h, -h), Vector2(h, h), Vector2(-h, h)})
    holes.Append(Lathe(std::vector<Vector2>{{0, 0.008f}, {0.0145f, 0.008f}, {0.0145f, 0.0162f}, {0, 0.0162f}}, 16),
                 At({p.x, p.y, 0}));
  k.Add("Holes", holes, Palette::Mix(face, Palette::TEXT_DARK, 0.7f), false);

  MeshBuilder thread;
  // The strands cross over the middle at different heights: control points at 0.034 and 0.036 give
  // peaks of 0.024 and 0.025, so their surfaces do not coincide there. The ends start at 0.014,
  // below the tops of the hole discs.
  thread.Append(Curve({-h, -h, 0.014f}, {0, 0, 0.034f}, {h, h, 0.014f}, 0.0075f, 0.0075f));
  thread.Append(Curve({h, -h, 0.014f}, {0, 0, 0.036f}, {-h, h, 0.014f}, 0.0075f, 0.0075f));
  k.Add("Thread", thread, Color::Hex(0xFFF4E6), false);
  k.Glint({-0.07f, 0.06f, 0.027f}, {0.02f, 0.008f}, 42);
  return k.Done();
}

DecorationModel Heart() {
  KindBuilder k("heart");
  const auto outline = HeartOutline(0.26f, 72);
  k.Add("Heart", Inflate(outline, {0, 0.02f}, 0.07f, 0.018f), Color::Hex(0xF0304F));
  k.Glint({-0.062f, 0.045f, 0.058f}, {0.022f, 0.011f}, 38);
  return k.Done();
}

DecorationModel Star() {
  KindBuilder k("star");
  const auto outline = StarOutline(5, 0.145f, 0.064f, 0.022f, 3);
  // Carved: a short upright rim, then straight facets up to the centre.
  const std::vector<ProfilePoint> front = {{1, 0}, {1, 0.014f}, {0, 0.062f}};
  const std::vector<ProfilePoint> back = {{1, 0}, {0, -0.012f}};
  k.Add("Star", Pillow(outline, {0, 0}, front, back), Color::Hex(0xFFC02E), true, 22.0f);
  return k.Done();
}

DecorationModel Flower() {
  KindBuilder k("flower");
  MeshBuilder petals;
  for (int i = 0; i < 5; ++i) {
    // Starting at 90 degrees points the first petal straight up; the others follow at 72 degree
    // steps.
    float a = 90.0f + 72.0f * static_cast<float>(i);
    // Read right to left: the petal tips about its own y, moves 0.066 outwards, then swings round
    // to its place. The tip lowers the outer end by about 0.01 and raises the inner end, which the
    // flower's centre covers.
    Matrix4x4 m = At({0, 0, 0.014f}, a) * At({0.066f, 0, 0}) *
                  glm::rotate(Matrix4x4(1), 10.0f * Mathf::Deg2Rad, Vector3(0, 1, 0));
    petals.Append(Ellipsoid({0.06f, 0.043f, 0.02f}, 22, 10), m);
  }
  k.Add("Petals", petals, Color::Hex(0xFF8DC0));
  MeshBuilder heart;
  heart.Append(Ellipsoid({0.042f, 0.042f, 0.026f}, 22, 10), At({0, 0, 0.026f}));
  k.Add("Centre", heart, Color::Hex(0xFFC233));
  MeshBuilder dots;
  for (int i = 0; i < 7; ++i) {
    float a = static_cast<float>(i) * 2.0f * Mathf::PI / 7.0f;
    // At this radius the surface of the centre is about 0.048 high. A dot centred at 0.046 with a
    // half-thickness of 0.003 reaches 0.049, so only its cap shows.
    Vector3 p(0.022f * std::cos(a), 0.022f * std::sin(a), 0.046f);
    dots.Append(Ellipsoid({0.0055f, 0.0055f, 0.003f}, 8, 4), At(p));
  }
  k.Add("Seeds", dots, Color::Hex(0xE8900F), false);
  return k.Done();
}

DecorationModel Leaf() {
  KindBuilder k("leaf");
  const float length = 0.27f, width = 0.13f, front = 0.03f, tilt = -35.0f;
  const auto outline = Transformed(LeafOutline(length, width, 18), tilt, {0, 0});
  // Kept in a variable because the rib below reads its height from this mesh.
  const MeshBuilder blade = Inflate(outline, {0, 0}, front, 0.01f);
  k.Add("Leaf", blade, Color::Hex(0x4DB848));

  // The midrib runs along the leaf's axis on top of the dome.
  std::vector<Vector3> rib;
  std::vector<float> radii;
  const float c = std::cos(tilt * Mathf::Deg2Rad), s = std::sin(tilt * Mathf::Deg2Rad);
  for (int i = 0; i <= 12; ++i) {
    // Runs from -0.46 to 0.40 of the length, so the rib stops short of both ends of the blade.
    float t = -0.46f + 0.86f * static_cast<float>(i) / 12.0f;
    float y = t * length;
    const Vector2 q(-s * y, c * y);
    // The same rotation as the outline's, applied to (0, y), keeps the rib on the tilted axis.
    // TopAt then gives the blade's height there, and the extra 0.001 lifts the rib's centre line
    // off it.
    rib.push_back({q.x, q.y, TopAt(blade, q) + 0.001f});
    // Tapers to a quarter of the starting radius, from 0.0055 to about 0.0014.
    radii.push_back(0.0055f * (1.0f - 0.75f * static_cast<float>(i) / 12.0f));
  }
  k.Add("Rib", Sweep(rib, radii, 10, 0.6f), Color::Hex(0x9BDB63), false);
  // The stem end of the axis, at y = -0.5 * length before the tilt: about (-0.077, -0.111).
  const Vector3 base(-s * -0.5f * length, c * -0.5f * length, 0.006f);
  k.Add("Stem", Curve(base, base + Vector3(-0.01f, -0.03f, 0), base + Vector3(0.0f, -0.055f, 0), 0.008f, 0.0065f),
        Color::Hex(0x3C8D3A));
  return k.Done();
}

DecorationModel Ladybug() {
  KindBuilder k("ladybug");
  const float a = 0.098f, b = 0.108f, height = 0.062f;
  // A dome of radius 1, stretched to a by b further down. These two points close its underside
  // before the quarter circle begins at radius 1.
  std::vector<Vector2> profile = {{0, -0.006f}, {0.97f, -0.006f}};
  for (int i = 0; i <= 10; ++i) {
    float phi = 0.5f * Mathf::PI * static_cast<float>(i) / 10.0f;
    // The last radius is written as 0 because the cosine of a quarter turn in floats is not
    // exactly 0, and the dome should close on its axis.
    profile.push_back({i == 10 ? 0.0f : std::cos(phi), height * std::sin(phi)});
  }
  MeshBuilder shell;
  // The scale acts before the move, so the shell becomes an ellipse centred at y = -0.012 with its
  // height unchanged. onShell repeats this centre and these radii; change them together.
  shell.Append(Lathe(profile, 36), glm::scale(At({0, -0.012f, 0}), Vector3(a, b, 1)));
  k.Add("Shell", shell, Color::Hex(0xE8262A));

  // Surface point and normal of the shell above (x, y).
  auto onShell = [&](float x, float y, Vector3& normal) {
    float u = x / a, v = (y + 0.012f) / b;
    // Solves the ellipsoid for z: the spot at (-0.045, 0.03) gets u = -0.46, v = 0.39 and a height
    // of about 0.05. Outside the footprint the clamp gives 0 instead of a NaN.
    float z = height * std::sqrt(std::max(0.0f, 1 - u * u - v * v));
    // The gradient of the ellipsoid, which is perpendicular to its surface. The floor under z
    // keeps the normal leaning upwards even at the rim.
    normal = glm::normalize(Vector3(x / (a * a), (y + 0.012f) / (b * b), std::max(z, 0.004f) / (height * height)));
    return Vector3(x, y, z);
  };
  MeshBuilder spots;
  for (Vector2 p : {Vector2(-0.045f, 0.03f), Vector2(0.045f, 0.03f), Vector2(-0.055f, -0.03f), Vector2(0.055f, -0.03f),
                    Vector2(-0.022f, -0.075f), Vector2(0.022f, -0.075f)}) {
    Vector3 n;
    Vector3 at = onShell(p.x, p.y, n);
    spots.Append(Ellipsoid({0.019f, 0.019f, 0.006f}, 14, 6), Facing(at, n));
  }
  std::vector<Vector3> seam;
  std::vector<float> seamRadii;
  for (int i = 0; i <= 10; ++i) {
    // From 0.07 back to -0.10, which stays within the shell's footprint of 0.096 to -0.12.
    float y = 0.07f - 0.17f * static_cast<float>(i) / 10.0f;
    Vector3 n;
    seam.push_back(onShell(0, y, n) + Vector3(0, 0, 0.0015f));
    seamRadii.push_back(0.0042f);
  }
  spots.Append(Sweep(seam, seamRadii, 8, 0.7f));
  k.Add("Spots", spots, INK, false);

  MeshBuilder head;
  // The head reaches back to y = 0.058 while the shell ends at 0.096, so the two overlap and leave
  // no gap.
  head.Append(Ellipsoid({0.05f, 0.036f, 0.032f}, 20, 10), At({0, 0.094f, 0.012f}));
  k.Add("Head", head, INK);
  MeshBuilder eyes;
  for (float x : {-0.022f, 0.022f}) eyes.Append(Ellipsoid({0.009f, 0.011f, 0.005f}, 10, 5), At({x, 0.104f, 0.038f}));
  k.Add("Eyes", eyes, Color::Hex(0xFFFFFF), false);
  k.Glint({-0.04f, 0.055f, 0.05f}, {0.02f, 0.009f}, 40);
  return k.Done();
}

DecorationModel Cherry() {
  KindBuilder k("cherry");
  const float r = 0.056f;
  // The centres are about 0.104 apart, less than two radii (0.112), so the cherries touch and
  // merge slightly.
  const Vector3 left(-0.052f, -0.05f, 0.042f), right(0.05f, -0.068f, 0.042f);
  MeshBuilder fruit;
  fruit.Append(Ellipsoid({r, r, r * 0.85f}, 24, 12), At(left));
  fruit.Append(Ellipsoid({r, r, r * 0.85f}, 24, 12), At(right));
  k.Add("Cherries", fruit, Color::Hex(0xD91E3A));

  const Vector3 joint(0.014f, 0.1f, 0.02f);
  MeshBuilder stems;
  // Both stems begin at 0.8 of the radius above their fruit's centre, inside the flesh, so no gap
  // shows, and both end at the same joint.
  stems.Append(
      Curve(left + Vector3(0.004f, r * 0.8f, 0), left + Vector3(0.01f, 0.11f, -0.01f), joint, 0.0065f, 0.0055f));
  stems.Append(
      Curve(right + Vector3(-0.004f, r * 0.8f, 0), right + Vector3(-0.02f, 0.1f, -0.01f), joint, 0.0065f, 0.0055f));
  k.Add("Stems", stems, Color::Hex(0x6E8B2F));
  const auto leaf = Transformed(LeafOutline(0.09f, 0.045f, 10), -62.0f, {0.05f, 0.118f});
  // The outline has already been moved to (0.05, 0.118), so the centre given here has to be that
  // same point.
  MeshBuilder leafMesh = Inflate(leaf, {0.05f, 0.118f}, 0.014f, 0.006f, 8);
  MeshBuilder leafPlaced;
  leafPlaced.Append(leafMesh, At({0, 0, 0.016f}));
  k.Add("Leaf", leafPlaced, Color::Hex(0x4DB848));
  // The fruit is about 0.039 above its centre here, and r * 0.72 is 0.040, so the glint rests just
  // on top.
  k.Glint(left + Vector3(-0.022f, 0.024f, r * 0.72f), {0.014f, 0.008f}, 40);
  k.Glint(right + Vector3(-0.022f, 0.024f, r * 0.72f), {0.014f, 0.008f}, 40);
  return k.Done();
}

DecorationModel Moon() {
  KindBuilder k("moon");
  const float flatten = 0.6f, bend = 0.1f;
  std::vector<Vector3> arc;
  std::vector<float> radii;
  constexpr int STEPS = 20;
  for (int i = 0; i <= STEPS; ++i) {
    float t = static_cast<float>(i) / STEPS;
    // From 70 to 290 degrees, with the middle at 180, so the crescent opens to the right.
    float ang = (70.0f + 220.0f * t) * Mathf::Deg2Rad;
    // Thickness swells from 0.004 at the tips to 0.051 in the middle. The clamp matters at t = 1,
    // where the float sine can fall just below 0 and a fractional power of it would be NaN.
    float thick = 0.047f * std::pow(std::max(0.0f, std::sin(Mathf::PI * t)), 0.75f) + 0.004f;
    // The height follows the flattened radius, so the centre line is highest, about 0.031, where
    // the moon is thickest.
    arc.push_back({0.025f + bend * std::cos(ang), bend * std::sin(ang), thick * flatten});
    radii.push_back(thick);
  }
  k.Add("Moon", Sweep(arc, radii, 16, flatten), Color::Hex(0xFFD95A));
  k.Glint({-0.055f, 0.055f, 0.034f}, {0.016f, 0.008f}, 55);
  return k.Done();
}

DecorationModel Clover() {
  KindBuilder k("clover");
  const auto heart = HeartOutline(0.118f, 48);
  MeshBuilder leaves;
  for (int i = 0; i < 4; ++i) {
    float a = 45.0f + 90.0f * static_cast<float>(i);
    // Each leaf is a heart turned to point at the middle of the clover.
    Vector2 dir(std::cos(a * Mathf::Deg2Rad), std::sin(a * Mathf::Deg2Rad));
    // Turning by a - 90 takes the heart's upright axis onto dir, so its lobes face outwards.
    auto placed = Transformed(heart, a - 90.0f, dir * 0.056f);
    // The inflation centre lies 0.008 further out than the leaf's offset, towards the lobes.
    // Alternate leaves are raised by 0.002; with four in the ring, neighbours always differ, so
    // overlapping leaves do not share a surface.
    leaves.Append(Inflate(placed, dir * 0.064f, 0.03f, 0.01f, 10), At({0, 0, 0.002f * static_cast<float>(i % 2)}));
  }
  k.Add("Leaves", leaves, Color::Hex(0x33A852));
  k.Add("Stem", Curve({0.0f, 0.0f, 0.006f}, {0.03f, -0.07f, 0.004f}, {0.075f, -0.12f, 0.004f}, 0.008f, 0.0055f),
        Color::Hex(0x24803D));
  return k.Done();
}

DecorationModel Strawberry() {
  KindBuilder k("strawberry");
  const float squash = 0.62f;
  // The berry's outline from its tip up to the top, turned about its upright axis.
  const std::vector<Vector2> profile = {{0, -0.118f},     {0.026f, -0.108f}, {0.05f, -0.082f},
                                        {0.07f, -0.045f}, {0.082f, -0.008f}, {0.084f, 0.022f},
                                        {0.075f, 0.045f}, {0.05f, 0.058f},   {0.0f, 0.062f}};
  // The berry's radius at height y, interpolated between profile points, which must therefore rise
  // in y. For y = -0.085 it lies between 0.026 and 0.05 and gives about 0.047. Heights beyond the
  // profile give 0.
  auto radiusAt = [&](float y) {
    for (std::size_t i = 0; i + 1 < profile.size(); ++i)
      if (y >= profile[i].y && y <= profile[i + 1].y) {
        float t = (y - profile[i].y) / (profile[i + 1].y - profile[i].y);
        return profile[i].x + (profile[i + 1].x - profile[i].x) * t;
      }
    return 0.0f;
  };
  // About 0.042, or 0.8 of the berry's flattened half-depth of 0.052, so its back sinks roughly
  // 0.01 below z = 0.
  const float lift = 0.084f * squash * 0.8f;
  // The berry is stood up first and squashed second, which flattens it from front to back. The
  // other way round, the squash would shorten it.
  const Matrix4x4 upright = glm::scale(At({0, 0, lift}), Vector3(1, 1, squash)) *
                            glm::rotate(Matrix4x4(1), -0.5f * Mathf::PI, Vector3(1, 0, 0));
  // The lathe's +Z becomes the berry's up; its radius lies in the x/z plane.
  MeshBuilder berry;
  {
    std::vector<Vector2> lathe;
    for (const Vector2& p : profile) lathe.push_back({p.x, p.y});
    // Turning about -90° on x maps lathe z to world y and lathe y to world -z.
    berry.Append(Lathe(lathe, 32), upright);
  }
  k.Add("Berry", berry, Color::Hex(0xF03A47));

  MeshBuilder seeds;
  int row = 0;
  // Gives five rows, from -0.085 to 0.023.
  for (float y = -0.085f; y <= 0.03f; y += 0.027f, ++row) {
    float r = radiusAt(y);
    // Odd rows start 0.02 further right, so seeds are staggered. The limit is 0.061 rather than
    // 0.06 so that rounding in the sums does not drop the last seed.
    for (float x = -0.06f + (row % 2) * 0.02f; x <= 0.061f; x += 0.04f) {
      // Leaves out seeds close to the silhouette: in the lowest row the limit is about 0.039, so x
      // = -0.02 and 0.02 stay and -0.06 and 0.06 go.
      if (std::fabs(x) > r * 0.82f) continue;
      float zLocal = std::sqrt(std::max(0.0f, r * r - x * x));
      Vector3 at(x, y, lift + zLocal * squash);
      // Dividing by squash gives the normal of the flattened cross-section; multiplying, as for
      // the position, would tilt the seeds wrongly. The y share is a fixed slight lean upwards,
      // not the profile's real slope.
      Vector3 n = glm::normalize(Vector3(x, 0.2f * r, zLocal / squash));
      seeds.Append(Ellipsoid({0.0055f, 0.0085f, 0.003f}, 8, 4), Facing(at, n));
    }
  }
  k.Add("Seeds", seeds, Color::Hex(0xFFE48A), false);

  const auto calyx = StarOutline(5, 0.058f, 0.022f, 0.01f, 2);
  const std::vector<ProfilePoint> front = {{1, 0}, {0.5f, 0.008f}, {0, 0.011f}};
  const std::vector<ProfilePoint> back = {{1, 0}, {0, -0.006f}};
  MeshBuilder top;
  // The tilt turns the star's face mostly upwards and partly to the front, so it caps the berry
  // and is still seen from ahead.
  top.Append(Pillow(calyx, {0, 0}, front, back),
             At({0, 0.05f, lift + 0.03f}) * glm::rotate(Matrix4x4(1), -55.0f * Mathf::Deg2Rad, Vector3(1, 0, 0)));
  top.Append(Curve({0, 0.055f, lift + 0.03f}, {0.004f, 0.075f, lift + 0.028f}, {0.012f, 0.09f, lift + 0.022f}, 0.0075f,
                   0.006f));
  k.Add("Calyx", top, Color::Hex(0x3E9B3A));
  k.Glint({-0.04f, 0.02f, lift + 0.05f}, {0.016f, 0.008f}, 60);
  return k.Done();
}

DecorationModel Gem() {
  KindBuilder k("gem");
  // A round brilliant seen from above: an octagonal table, triangular crown facets down to a
  // sixteen-sided girdle, and a pavilion that points into the coil.
  MeshBuilder g;
  constexpr int GIRDLE = 16, TABLE = 8;
  const float girdleR = 0.118f, tableR = 0.062f, tableZ = 0.07f, girdleTop = 0.02f, girdleBottom = 0.01f;
  const float culetZ = -0.012f;
  std::vector<std::uint32_t> table, top, bottom;
  const std::uint32_t centre = g.Vertex({0, 0, tableZ});
  for (int i = 0; i < TABLE; ++i) {
    // Odd multiples of 22.5 degrees, while girdle points lie at all multiples of it. That
    // half-step offset is what the facet indices below rely on.
    float a = (2.0f * static_cast<float>(i) + 1.0f) * Mathf::PI / TABLE;
    table.push_back(g.Vertex({tableR * std::cos(a), tableR * std::sin(a), tableZ}));
  }
  for (int j = 0; j < GIRDLE; ++j) {
    float a = 2.0f * Mathf::PI * static_cast<float>(j) / GIRDLE;
    top.push_back(g.Vertex({girdleR * std::cos(a), girdleR * std::sin(a), girdleTop}));
    bottom.push_back(g.Vertex({girdleR * std::cos(a), girdleR * std::sin(a), girdleBottom}));
  }
  const std::uint32_t culet = g.Vertex({0, 0, culetZ});
  for (int i = 0; i < TABLE; ++i) g.Triangle(centre, table[i], table[(i + 1) % TABLE]);
  for (int i = 0; i < TABLE; ++i) {
    // Table point i sits above girdle point 2i + 1.
    std::uint32_t t0 = table[i], t1 = table[(i + 1) % TABLE];
    // For i = 7 this takes girdle points 14, 15 and, wrapped round, 0. Two triangles rise from the
    // girdle to t0, and a third fills the gap to the next table point.
    std::uint32_t g0 = top[2 * i], g1 = top[2 * i + 1], g2 = top[(2 * i + 2) % GIRDLE];
    g.Triangle(g0, g1, t0);
    g.Triangle(g1, g2, t0);
    g.Triangle(t0, g2, t1);
  }
  for (int j = 0; j < GIRDLE; ++j) {
    int n = (j + 1) % GIRDLE;
    g.Quad(bottom[j], bottom[n], top[n], top[j]);
    // Listed in the opposite direction to the table's fan, because these facets face backwards;
    // outlines depend on which side of a triangle is its front.
    g.Triangle(culet, bottom[n], bottom[j]);
  }
  k.Add("Gem", g, Color::Hex(0xA46BF0), true, 12.0f);
  k.Glint({-0.03f, 0.03f, tableZ + 0.001f}, {0.018f, 0.007f}, 40);
  return k.Done();
}

}  // namespace

namespace DecorationContent {

// Built on first use and kept for the life of the program, so references into it stay valid. Ids
// must be unique: Model() caches by id alone, and a repeated one would return the first kind's
// shape.
const std::vector<DecorationKind>& Kinds() {
  static const std::vector<DecorationKind> kinds = {
      {"bow", &Bow},       {"button", &Button}, {"heart", &Heart},           {"star", &Star},
      {"flower", &Flower}, {"leaf", &Leaf},     {"ladybug", &Ladybug},       {"cherry", &Cherry},
      {"moon", &Moon},     {"clover", &Clover}, {"strawberry", &Strawberry}, {"gem", &Gem}};
  return kinds;
}

const DecorationModel& Model(const DecorationKind& kind) {
  static std::unordered_map<std::string, DecorationModel> built;
  auto it = built.find(kind.id);
  // The build function runs only on a miss. References handed out earlier survive new entries,
  // since an unordered_map does not move its elements when it grows.
  if (it == built.end()) it = built.emplace(kind.id, kind.build()).first;
  return it->second;
}

Prefab Template(const DecorationKind& kind) {
  // Captures the kind by value and builds no model yet; the parts are made when the function first
  // runs. Instances share the cached meshes and materials, so editing one material in place
  // changes them all.
  return Prefab{"Decoration_" + kind.id, [kind](GameObject& root) {
                  const DecorationModel& m = Model(kind);
                  const int layer = LayerMask::NameToLayer("Decoration");
                  root.SetLayer(layer);
                  root.AddComponent<Decoration>()->_id = kind.id;
                  GameObject* model = GameObject::Create("Model", root.transform());
                  model->SetLayer(layer);
                  // The offset goes on the child, so the root's own position stays free for
                  // whoever places the decoration.
                  model->transform()->SetLocalPosition({0, 0, STAND_OFF});
                  for (const DecorationPart& part : m.parts) {
                    auto add = [&](const std::string& name, const std::shared_ptr<Mesh>& mesh,
                                   const std::shared_ptr<Material>& material) {
                      GameObject* go = GameObject::Create(name, model->transform());
                      go->SetLayer(layer);
                      go->AddComponent<MeshFilter>()->sharedMesh = mesh;
                      go->AddComponent<MeshRenderer>()->sharedMaterial = material;
                    };
                    add(part.name, part.mesh, part.material);
                    if (part.outline) add(part.name + " outline", part.outline, part.outlineMaterial);
                  }
                }};
}

}  // namespace DecorationContent
}  // namespace sw
