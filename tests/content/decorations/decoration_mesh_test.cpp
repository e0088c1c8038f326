// The building blocks of the decoration models: the solids they make and the normals that light them.
#include "content/decorations/decoration_mesh.h"

#include "platform/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sw;
using namespace sw::DecorationMesh;

TEST(DecorationMesh, SolidsEncloseTheirVolumeFacingOut) {
  const float pi = Mathf::PI;
  struct Case {
    const char* name;
    MeshBuilder shape;
    float volume;
    float tolerance;  // share of the volume; faceting loses a little
  };
  // Each point is (radius, z). Starting and ending at radius 0 closes the can with lids, for a
  // volume of pi * 0.2^2 * 0.2, about 0.025.
  const std::vector<Vector2> can = {{0, -0.1f}, {0.2f, -0.1f}, {0.2f, 0.1f}, {0, 0.1f}};
  std::vector<Vector3> straight;
  std::vector<float> radii;
  // Nine points from x = -0.5 to 0.5 make a run of length 1 with an even radius. The round ends
  // hold about 6% of the tube's volume, so leaving them off would break the 3% tolerance.
  for (int i = 0; i <= 8; ++i) {
    straight.push_back({-0.5f + 0.125f * static_cast<float>(i), 0, 0});
    radii.push_back(0.05f);
  }
  Case cases[] = {
      {"ellipsoid", Ellipsoid({0.3f, 0.2f, 0.1f}, 48, 24), 4.0f / 3.0f * pi * 0.3f * 0.2f * 0.1f, 0.02f},
      {"lathe cylinder", Lathe(can, 64), pi * 0.04f * 0.2f, 0.01f},
      // A tube with round ends: a cylinder and one sphere's worth of caps.
      {"swept tube", Sweep(straight, radii, 32), pi * 0.0025f * 1.0f + 4.0f / 3.0f * pi * 0.000125f, 0.03f},
  };
  for (Case& c : cases) {
    auto mesh = c.shape.Build(c.name);
    // The expected volume is positive, so a solid wound inwards fails too.
    EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volume * c.tolerance) << c.name;
  }
}

TEST(DecorationMesh, OutlinesRunCounterClockwise) {
  const std::vector<Vector2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  struct Case {
    const char* name;
    std::vector<Vector2> outline;
  };
  for (const Case& c : {Case{"circle", CircleOutline(0.1f, 32)}, Case{"heart", HeartOutline(0.2f, 64)},
                        Case{"star", StarOutline(5, 0.1f, 0.04f, 0.01f)}, Case{"leaf", LeafOutline(0.2f, 0.1f, 12)},
                        Case{"rounded square", RoundedPolygon(square, 0.2f)}}) {
    // The signed area is positive for points running counter-clockwise and negative for clockwise
    // ones.
    EXPECT_GT(SignedArea(c.outline), 0.0f) << c.name;
    // An infinite point could still leave a positive area, so the points are checked one by one.
    for (const Vector2& p : c.outline) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.name;
  }
  EXPECT_NEAR(SignedArea(CircleOutline(1, 256)), Mathf::PI, 1e-3f);
  // Rounding takes the corners off, never more.
  const float rounded = SignedArea(RoundedPolygon(square, 0.2f));
  // Each corner loses its 0.2 by 0.2 square less a quarter disc; for the four together that is (4
  // - pi) * 0.04, about 0.034, leaving 0.966.
  EXPECT_NEAR(rounded, 1.0f - (4.0f - Mathf::PI) * 0.04f, 2e-3f);
}

TEST(DecorationMesh, InflatingMakesASmoothMirroredCushionOfEitherWinding) {
  auto heart = HeartOutline(0.26f, 72);
  // Read backwards the outline runs clockwise, and the same checks must hold for it.
  auto reversed = std::vector<Vector2>(heart.rbegin(), heart.rend());
  for (const auto& outline : {heart, reversed}) {
    MeshBuilder cushion = Inflate(outline, {0, 0.02f}, 0.07f, 0.02f);
    auto mesh = cushion.Build("cushion");
    EXPECT_GT(SignedVolume(*mesh), 0.0f);
    // The last two arguments of Inflate are the rise above z = 0 and the depth below it.
    EXPECT_NEAR(mesh->GetBounds().Max().z, 0.07f, 1e-4f);
    EXPECT_NEAR(mesh->GetBounds().Min().z, -0.02f, 1e-4f);
    // A mirrored outline gives a mirrored cushion: no ridge or lean on either side.
    for (float x : {0.02f, 0.05f, 0.08f})
      for (float y : {-0.05f, 0.0f, 0.04f})
        EXPECT_NEAR(TopAt(cushion, {x, y}), TopAt(cushion, {-x, y}), 1e-3f) << x << ", " << y;
    // It rises from the rim to the middle.
    EXPECT_LT(TopAt(cushion, {0, -0.09f}), TopAt(cushion, {0, -0.05f}));
    EXPECT_LT(TopAt(cushion, {0, -0.05f}), TopAt(cushion, {0, 0.0f}));
    EXPECT_EQ(TopAt(cushion, {0.5f, 0.5f}), 0.0f) << "nothing outside";
  }
}

TEST(DecorationMesh, NormalsStaySmoothOnCurvesAndSplitAtCreases) {
  // How many distinct normals the vertices at one point carry.
  auto normalsAt = [](const Mesh& m, const Vector3& p) {
    // Collects directions, not vertices: two normals within about 2.5 degrees (a dot product above
    // 0.999) are one. Zero would mean that no vertex lies at the point, so an expected 1 also
    // proves there is one.
    std::vector<Vector3> seen;
    for (std::size_t i = 0; i < m.VertexCount(); ++i)
      if (glm::length(m.Vertices()[i] - p) < 1e-5f) {
        bool known = false;
        for (const Vector3& n : seen) known = known || glm::dot(n, m.Normals()[i]) > 0.999f;
        if (!known) seen.push_back(m.Normals()[i]);
      }
    return seen.size();
  };
  const std::vector<Vector2> can = {{0, -0.1f}, {0.2f, -0.1f}, {0.2f, 0.1f}, {0, 0.1f}};
  auto cylinder = Lathe(can, 32).Build("can");
  // The side's normal points along +x and the lid's along +z, so their dot product is 0 and they
  // stay apart.
  EXPECT_EQ(normalsAt(*cylinder, {0.2f, 0, 0.1f}), 2u) << "rim: side and lid";
  EXPECT_EQ(normalsAt(*cylinder, {0.2f, 0, 0.1f}), normalsAt(*cylinder, {0.2f, 0, -0.1f}));
  auto ball = Ellipsoid({0.1f, 0.1f, 0.1f}, 32, 16).Build("ball");
  EXPECT_EQ(normalsAt(*ball, {0.1f, 0, 0}), 1u) << "the seam of the turn does not show";
  EXPECT_EQ(normalsAt(*ball, {0, 0, 0.1f}), 1u) << "nor the pole";
  const Vector3 n = ball->Normals()[0];
  EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
}
