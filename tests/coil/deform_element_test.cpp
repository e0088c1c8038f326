/*
 * Checks how setting a ring's height reshapes its mesh: vertices off the axis move outwards on a
 * working copy, the template stays as it was, and the height is read back from the mesh. Rings
 * must be initialised and available for a height to take effect, and the collider follows only
 * when it is refreshed. Normals and tangents are compared with a full recompute, both for a shape
 * that keeps them and for one that does not. The last tests put ten rings under a coil and check
 * which rings and which spool body remain after finishing.
 */
#include "coil/spool_object.h"
#include "coil_fixture.h"
#include "platform/anim/animator.h"
#include "platform/render/mesh.h"
#include "scoring/coil_progress_controller.h"
#include "support/store_fixture.h"
#include "support/tuning_fixture.h"

#include <algorithm>

using namespace sw;

class DeformElementTest : public test::CoilTest {};

TEST_F(DeformElementTest, HeightIsHalfTheMeshXExtentTimesWorldScale) {
  auto rings = MakeRings(1, 0.1f, 0.05f, nullptr, 2.0f);
  // Heights are in world units: a radius of 0.05 at scale 2 gives 0.1.
  EXPECT_NEAR(rings[0]->Height(), 0.1f, 1e-5f);
  EXPECT_NEAR(rings[0]->StartHeight(), 0.1f, 1e-5f);
}

TEST_F(DeformElementTest, RaisingMovesEveryVertexAwayFromTheAxisAndKeepsItsX) {
  GameObject* parent = GameObject::Create("Coil");
  parent->transform()->SetPosition({0.3f, 1.0f, -2.0f});
  auto rings = MakeRings(1, 0.05f, 0.3f, parent->transform());
  DeformElement* ring = rings[0];
  MeshFilter* f = ring->_mishFilter.Get();
  // The matrix is taken once and used for both sets of vertices, so any difference between them
  // comes from the mesh and not from the transform.
  const Matrix4x4 toWorld = f->transform()->localToWorldMatrix();
  std::vector<Vector3> before;
  for (auto& v : f->sharedMesh->Vertices()) before.push_back(Vector3(toWorld * Vector4(v, 1)));
  ring->SetHeight(0.5f);
  EXPECT_NEAR(ring->Height(), 0.5f, 1e-4f);
  const Vector3 c = f->transform()->position();
  const auto& after = f->sharedMesh->Vertices();
  for (std::size_t i = 0; i < before.size(); ++i) {
    Vector3 p = Vector3(toWorld * Vector4(after[i], 1));
    EXPECT_NEAR(p.x, before[i].x, 1e-5f);
    // The coil's axis runs along X, so the distance from it is measured in the YZ plane around the
    // ring's centre.
    float r0 = glm::length(Vector2(before[i].y - c.y, before[i].z - c.z));
    float r1 = glm::length(Vector2(p.y - c.y, p.z - c.z));
    // A vertex on the axis has no outward direction to move in. The others all move by the same
    // distance, 0.5 - 0.3 = 0.2, whatever radius they started from.
    if (r0 < 1e-6f)
      EXPECT_LT(r1, 1e-6f) << "a vertex on the axis stays there";
    else
      EXPECT_NEAR(r1 - r0, 0.2f, 1e-4f);
  }
}

namespace {

/// The normals, then the tangents, of the mesh's present vertices, recomputed from scratch.
Mesh Recomputed(const Mesh& mesh) {
  // The order matters: the recomputes read the vertices, triangles and UVs, and tangents are built
  // against the normals, so normals come first.
  Mesh fresh;
  fresh.SetVertices(mesh.Vertices());
  fresh.SetTriangles(mesh.Triangles());
  fresh.SetUV(mesh.UV());
  fresh.RecalculateNormals();
  fresh.RecalculateTangents();
  fresh.RecalculateBounds();
  return fresh;
}

template <class V>
float MaxDifference(const std::vector<V>& a, const std::vector<V>& b) {
  // A size mismatch is recorded without ending the function, so the loop stops at the shorter
  // list; two empty lists give 0.
  EXPECT_EQ(a.size(), b.size());
  float worst = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) worst = std::max(worst, glm::length(a[i] - b[i]));
  return worst;
}

}  // namespace

// A rise only pushes the vertices away from the axis; for the ring that leaves its normals and
// tangents where they were, so a rise skips recomputing them. This holds the skip to the truth:
// after rises of every size, on the shipped ring and a spinning, scaled coil, the kept frame is
// the one a full recompute of the raised vertices gives.
TEST_F(DeformElementTest, ARiseKeepsTheRingsNormalsAndTangentsAsAFullRecomputeHasThem) {
  // The shipped tuning is loaded before the layout is asked for, so the ring mesh is tested with
  // the measurements the game uses.
  test::LoadShippedTuning();
  const CoilLayout& layout = CoilContent::Layout();
  EXPECT_TRUE(
      DeformElement::RaiseKeepsFrame(*CoilContent::RingMesh(layout.coreRadius, layout.spacing, layout.segments)));
  GameObject* coil = GameObject::Create("Coil");
  coil->transform()->SetLocalScale({1.3f, 1.3f, 1.3f});
  auto rings = MakeRings(2, 0.05f, 0.17f, coil->transform());
  // Rises add up on the same ring, which ends 0.01 + 0.3 + 1.5 = 1.81 above its start, so an error
  // in the kept normals or tangents would carry into the later rounds.
  for (float rise : {0.01f, 0.3f, 1.5f}) {
    SCOPED_TRACE(rise);
    coil->transform()->Rotate({1, 0, 0}, 37.0f, Space::Self);  // the coil spins between rises
    DeformElement* ring = rings[0];
    ring->SetHeight(ring->Height() + rise);
    const Mesh& mesh = *ring->_mishFilter.Get()->sharedMesh;
    const Mesh fresh = Recomputed(mesh);
    EXPECT_LT(MaxDifference(mesh.Normals(), fresh.Normals()), 1e-5f);
    EXPECT_LT(MaxDifference(mesh.Tangents(), fresh.Tangents()), 1e-5f);
    EXPECT_EQ(mesh.GetBounds(), fresh.GetBounds()) << "the bounds found while writing are exact";
  }
}

TEST_F(DeformElementTest, AMeshWhoseFrameARiseTurnsIsRecomputedNormalsFirst) {
  // A slanted triangle: pushed away from the axis by the same distance, its vertices leave the
  // plane they were in.
  auto wedge = std::make_shared<Mesh>();
  // Normals and bounds are built here but tangents are not, so the tangents compared at the end
  // come from the ring's own work.
  wedge->SetVertices(std::vector<Vector3>{{0.1f, 0, 0}, {0, 0.3f, 0}, {0.05f, 0.05f, 0.4f}});
  wedge->SetUV(std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}});
  wedge->SetTriangles(std::vector<std::uint32_t>{0, 1, 2});
  wedge->RecalculateNormals();
  wedge->RecalculateBounds();
  EXPECT_FALSE(DeformElement::RaiseKeepsFrame(*wedge));
  GameObject* go = GameObject::Create("Wedge");
  // The turn lays the mesh's Z along the coil's X axis and leaves its own X across it. That X runs
  // from 0 to 0.1, so the ring starts with a height of 0.05.
  go->transform()->SetLocalEulerAngles({0, 90, 0});
  auto* filter = go->AddComponent<MeshFilter>();
  filter->sharedMesh = wedge;
  auto* ring = go->AddComponent<DeformElement>();
  ring->_mishFilter = filter->SelfRef(filter);
  ring->ForceInitialize();
  // Read after initialising, from the working copy, and stored by value because the rise rewrites
  // that mesh. Without a real turn of the face, the comparisons below would also pass for normals
  // that were never recomputed.
  const Vector3 restNormal = filter->sharedMesh->Normals()[0];
  ring->SetHeight(ring->Height() + 0.5f);
  const Mesh& mesh = *filter->sharedMesh;
  const Mesh fresh = Recomputed(mesh);
  EXPECT_GT(glm::length(mesh.Normals()[0] - restNormal), 0.05f) << "the rise did turn the face";
  EXPECT_LT(MaxDifference(mesh.Normals(), fresh.Normals()), 1e-6f);
  EXPECT_LT(MaxDifference(mesh.Tangents(), fresh.Tangents()), 1e-6f) << "tangents made from the new normals";
}

TEST_F(DeformElementTest, TemplateMeshIsNeverTouchedAndComesBackOnDeinitialize) {
  auto rings = MakeRings(1, 0.05f, 0.2f);
  DeformElement* ring = rings[0];
  MeshFilter* f = ring->_mishFilter.Get();
  // Holding a shared pointer keeps the working copy alive, so a later mesh cannot reuse its
  // address and upset the inequality checks.
  std::shared_ptr<Mesh> working = f->sharedMesh;
  ring->SetHeight(0.4f);
  ring->ForceDeinitialize();
  EXPECT_NE(f->sharedMesh, working);
  EXPECT_NEAR(f->sharedMesh->GetBounds().extents.x, 0.2f, 1e-5f) << "the template kept its shape";
  ring->SetHeight(0.9f);  // ignored while uninitialised
  EXPECT_NEAR(f->sharedMesh->GetBounds().extents.x, 0.2f, 1e-5f);
  // Initialising again starts from the template, so neither the earlier 0.4 nor the ignored 0.9
  // shows in the height.
  ring->ForceInitialize();
  EXPECT_NE(f->sharedMesh, working) << "a fresh working copy";
  EXPECT_NEAR(ring->Height(), 0.2f, 1e-5f);
}

TEST_F(DeformElementTest, UnavailableRingsIgnoreHeightAndUninitialisedIgnoreColour) {
  auto rings = MakeRings(1, 0.05f, 0.2f);
  rings[0]->SetIsAvailable(false);
  rings[0]->SetHeight(0.6f);
  EXPECT_NEAR(rings[0]->Height(), 0.2f, 1e-5f);
  rings[0]->ForceDeinitialize();
  rings[0]->SetColor(Color(1, 0, 0));
  EXPECT_EQ(rings[0]->GetColor(), Color::White());
}

TEST_F(DeformElementTest, ColliderKeepsItsShapeUntilRefreshed) {
  auto rings = MakeRings(1, 0.05f, 0.2f);
  rings[0]->SetHeight(0.5f);
  // The ring is centred on the origin, so a ray straight down from y = 2 hits at a y equal to the
  // collider's radius.
  auto hit = Physics::Raycast({0, 2, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 0.2f, 1e-3f) << "the ray still meets the old shape";
  // SetHeight changes only the visible mesh; this call brings the collider up to the same shape.
  rings[0]->UpdateMesh();
  hit = Physics::Raycast({0, 2, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
}

namespace {

// Builds by hand the hierarchy a coil expects: rings under one root, the spool body under another,
// and an animator, each wired to the coil's fields. The progress controller is added last, when
// the rings are already in place below the coil.
class CoilAssembly : public test::StoreTest {
 protected:
  Coil* coil = nullptr;
  std::vector<DeformElement*> rings;
  void SetUp() override {
    StoreTest::SetUp();
    MakeStore();
    GameObject* holder = GameObject::Create("Holder");
    GameObject* go = GameObject::Create("Coil", holder->transform());
    coil = go->AddComponent<Coil>();
    GameObject* root = GameObject::Create("Rings", GameObject::Create("RingsHolder", go->transform())->transform());
    GameObject* spoolRoot = GameObject::Create("SpoolRoot", go->transform());
    coil->_root = root->transform()->SelfRef(root->transform());
    coil->_spoolRoot = spoolRoot->transform()->SelfRef(spoolRoot->transform());
    auto* anim = go->AddComponent<Animator>();
    coil->_animator = anim->SelfRef(anim);
    rings = test::MakeTestRings(10, 0.05f, 0.2f, root->transform());
    // The progress measure owns the list of rings that count, and hides the unwound ones.
    go->AddComponent<CoilProgressController>();
  }
};

}  // namespace

TEST_F(CoilAssembly, FinishHidesEveryRingThatWasNeverWound) {
  // Five rings rise 0.1 above their start of 0.2; rings 0 to 2 and 9 are left alone.
  for (int i = 3; i <= 7; ++i) rings[static_cast<std::size_t>(i)]->SetHeight(0.3f);
  rings[8]->SetHeight(0.205f);  // less than 0.01 above its start: counts as unwound
  coil->Finish();
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(rings[static_cast<std::size_t>(i)]->gameObject()->activeSelf(), i >= 3 && i <= 7) << "ring " << i;
}

TEST_F(CoilAssembly, CreateSpoolTwiceLeavesOneBodyNamedSpool) {
  coil->CreateSpool();
  coil->CreateSpool();
  Step();
  Transform* spoolRoot = coil->_spoolRoot.Get();
  ASSERT_EQ(spoolRoot->childCount(), 1);
  EXPECT_EQ(spoolRoot->GetChild(0)->gameObject()->name(), "Spool");
  ASSERT_NE(coil->MinTransform(), nullptr);
  EXPECT_LT(coil->MinTransform()->position().x, coil->MaxTransform()->position().x);
}

TEST_F(CoilAssembly, FinishImmediatelyStandsTheCoilUpAndHidesTheBody) {
  coil->CreateSpool();
  rings[2]->SetHeight(0.4f);
  // No step follows this call, so the upright pose, the hidden body and the ring selection must
  // all be done by the time it returns, unlike Finish, which plays an animation.
  coil->FinishImmedeately();
  Vector3 axis = coil->transform()->TransformDirection({1, 0, 0});
  EXPECT_NEAR(axis.y, -1.0f, 1e-5f);
  EXPECT_FALSE(coil->GetSpoolObject()->gameObject()->activeSelf());
  // Ring 2 is the only one raised, from 0.2 to 0.4, so it alone stays active.
  EXPECT_EQ(coil->ActiveElements().size(), 1u);
}
