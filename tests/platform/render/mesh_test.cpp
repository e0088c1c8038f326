/*
 * Checks what a mesh derives from its data: normals, tangents, bounds and a version number. Some
 * cases fill a mesh by hand, others start from the shared quad, whose helper has already run the
 * three Recalculate calls. Derived data is computed on request, so a case that changes vertices,
 * triangles or UVs calls the matching Recalculate before it reads the result. The tangent cases
 * run one test body over a table of UV layouts.
 */
#include "platform/render/mesh.h"

#include "platform/render/render_test_support.h"

#include <gtest/gtest.h>

#include <set>

using namespace sw;

namespace {

// The tolerance applies to each component, not to the length of the difference. A failure here
// does not stop the calling test.
void ExpectNear(const Vector3& got, const Vector3& want, float eps = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

}  // namespace

TEST(Mesh, RecalculateNormalsOfAFlatQuadPointsOutOfItsFrontFace) {
  auto quad = test::MakeQuadMesh(2.0f);
  ASSERT_EQ(quad->Normals().size(), 4u);
  for (const Vector3& n : quad->Normals()) ExpectNear(n, {0, 0, 1});
}

TEST(Mesh, RecalculateNormalsWeightsSharedVertexByFaceArea) {
  // Vertex 0 is shared by a triangle in the XY plane (area 2, normal +Z) and one in the XZ
  // plane (area 0.5, normal +Y). Equal weights would give 45°; area weights give (0, 0.5, 2).
  Mesh mesh;
  mesh.SetVertices(std::vector<Vector3>{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1, 0, 0}, {0, 0, -1}});
  // Edge cross products carry the weight: (2,0,0) x (0,2,0) = (0,0,4) and (1,0,0) x (0,0,-1) =
  // (0,1,0), each twice its triangle's area. Their sum (0,1,4) has the direction expected of
  // vertex 0.
  mesh.SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 0, 3, 4});
  mesh.RecalculateNormals();
  ExpectNear(mesh.Normals()[0], glm::normalize(Vector3(0, 0.5f, 2.0f)));
  ExpectNear(mesh.Normals()[1], {0, 0, 1});
  ExpectNear(mesh.Normals()[4], {0, 1, 0});
}

TEST(Mesh, RecalculateNormalsSkipsTrianglesWithIndicesPastTheVertices) {
  Mesh mesh;
  mesh.SetVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  // Index 7 is past the three vertices. The second triangle must be dropped whole, so its valid
  // corners 0 and 2 keep the normal of the first triangle.
  mesh.SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 7});
  mesh.RecalculateNormals();
  for (const Vector3& n : mesh.Normals()) ExpectNear(n, {0, 0, 1});
}

TEST(Mesh, RecalculateBoundsSpansAllVertices) {
  Mesh mesh;
  // The box runs from (-1,-2,0) to (3,2,5), corners no single vertex has. Extents are half sizes:
  // x spans 4, so 2.
  mesh.SetVertices(std::vector<Vector3>{{-1, 2, 0}, {3, -2, 1}, {0, 0, 5}});
  mesh.RecalculateBounds();
  ExpectNear(mesh.GetBounds().center, {1, 0, 2.5f});
  ExpectNear(mesh.GetBounds().extents, {2, 2, 2.5f});
  ExpectNear(mesh.GetBounds().Min(), {-1, -2, 0});
  ExpectNear(mesh.GetBounds().Max(), {3, 2, 5});

  // With no vertices left, the bounds must go back to the default value instead of keeping the
  // previous box.
  mesh.Clear();
  mesh.RecalculateBounds();
  EXPECT_EQ(mesh.GetBounds(), Bounds{});
}

namespace {

struct TangentCase {
  const char* name;
  std::vector<Vector2> uv;
  Vector4 expected;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TangentCase& c, std::ostream* os) { *os << c.name; }

class MeshTangents : public ::testing::TestWithParam<TangentCase> {};

}  // namespace

TEST_P(MeshTangents, FollowTheFirstUVAxisWithHandedness) {
  auto quad = test::MakeQuadMesh();
  quad->SetUV(GetParam().uv);
  // The helper computed tangents from its own UVs, so they have to be computed again for the ones
  // just set.
  quad->RecalculateTangents();
  ASSERT_EQ(quad->Tangents().size(), 4u);
  for (const Vector4& t : quad->Tangents()) {
    ExpectNear(Vector3(t), Vector3(GetParam().expected));
    EXPECT_EQ(t.w, GetParam().expected.w);
  }
}

// The w sign tells whether cross(normal, tangent) runs along growing V or against it. In UMirrored
// U grows towards -X and V towards +Y; cross(+Z, -X) is -Y, hence -1. In UAlongY V grows towards
// -X, which is cross(+Z, +Y), hence +1.
INSTANTIATE_TEST_SUITE_P(Mesh, MeshTangents,
                         ::testing::Values(TangentCase{"UAlongX", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {1, 0, 0, 1}},
                                           TangentCase{"UMirrored", {{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {-1, 0, 0, -1}},
                                           TangentCase{"UAlongY", {{0, 0}, {0, -1}, {1, -1}, {1, 0}}, {0, 1, 0, 1}},
                                           // Every UV equal: no direction to follow, any perpendicular will do.
                                           TangentCase{"DegenerateUV", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {1, 0, 0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, RecalculateTangentsWithoutNormalsStaysPerpendicularToTheFaces) {
  Mesh mesh;
  // A quad in the XZ plane facing -Y, given no normals.
  mesh.SetVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
  mesh.SetUV(std::vector<Vector2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  mesh.SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
  mesh.RecalculateTangents();
  // Computing tangents must not fill in normals as a side effect.
  EXPECT_TRUE(mesh.Normals().empty());
  for (const Vector4& t : mesh.Tangents()) ExpectNear(Vector3(t), {1, 0, 0});
}

TEST(Mesh, EveryChangeGivesANewVersionAndCopiesAreIndependent) {
  auto quad = test::MakeQuadMesh();
  std::set<std::uint64_t> seen{quad->Version()};
  // True only if the version differs from all those seen so far, so going back to an earlier
  // number would fail too.
  auto changed = [&] { return seen.insert(quad->Version()).second; };
  // Setting the same vertices again still counts as a change; contents are not compared.
  quad->SetVertices(quad->Vertices());
  EXPECT_TRUE(changed());
  quad->SetColors(std::vector<Color>(4, Color::White()));
  EXPECT_TRUE(changed());
  quad->RecalculateNormals();
  EXPECT_TRUE(changed());
  quad->RecalculateBounds();
  EXPECT_TRUE(changed());

  Mesh copy = *quad;
  EXPECT_EQ(copy.Vertices(), quad->Vertices());
  EXPECT_EQ(copy.Triangles(), quad->Triangles());
  EXPECT_TRUE(seen.insert(copy.Version()).second) << "a copy must not share its original's version";
  copy.SetVertices(std::vector<Vector3>{{9, 9, 9}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  EXPECT_EQ(quad->Vertices()[0], Vector3(-0.5f, -0.5f, 0));

  Mesh assigned;
  const std::uint64_t before = assigned.Version();
  assigned = *quad;
  // Assignment gives the target a fresh version: neither the one it had nor the one of its source.
  EXPECT_NE(assigned.Version(), before);
  EXPECT_NE(assigned.Version(), quad->Version());
}
