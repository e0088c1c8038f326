#include "coil/spool_object.h"
#include "coil_fixture.h"
#include "platform/anim/animator.h"

using namespace sw;

class DeformElementTest : public test::CoilTest {};

TEST_F(DeformElementTest, HeightIsHalfTheMeshXExtentTimesWorldScale) {
  auto rings = MakeRings(1, 0.1f, 0.05f, nullptr, 2.0f);
  EXPECT_NEAR(rings[0]->Height(), 0.1f, 1e-5f);
  EXPECT_NEAR(rings[0]->StartHeight(), 0.1f, 1e-5f);
}

TEST_F(DeformElementTest, RaisingMovesEveryVertexAwayFromTheAxisAndKeepsItsX) {
  GameObject* parent = GameObject::Create("Coil");
  parent->transform()->SetPosition({0.3f, 1.0f, -2.0f});
  auto rings = MakeRings(1, 0.05f, 0.3f, parent->transform());
  DeformElement* ring = rings[0];
  MeshFilter* f = ring->_mishFilter.Get();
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
    float r0 = glm::length(Vector2(before[i].y - c.y, before[i].z - c.z));
    float r1 = glm::length(Vector2(p.y - c.y, p.z - c.z));
    if (r0 < 1e-6f)
      EXPECT_LT(r1, 1e-6f) << "a vertex on the axis stays there";
    else
      EXPECT_NEAR(r1 - r0, 0.2f, 1e-4f);
  }
}

TEST_F(DeformElementTest, TemplateMeshIsNeverTouchedAndComesBackOnDeinitialize) {
  auto rings = MakeRings(1, 0.05f, 0.2f);
  DeformElement* ring = rings[0];
  MeshFilter* f = ring->_mishFilter.Get();
  std::shared_ptr<Mesh> working = f->sharedMesh;
  ring->SetHeight(0.4f);
  ring->ForceDeinitialize();
  EXPECT_NE(f->sharedMesh, working);
  EXPECT_NEAR(f->sharedMesh->GetBounds().extents.x, 0.2f, 1e-5f) << "the template kept its shape";
  ring->SetHeight(0.9f);  // ignored while uninitialised
  EXPECT_NEAR(f->sharedMesh->GetBounds().extents.x, 0.2f, 1e-5f);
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
  auto hit = Physics::Raycast({0, 2, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 0.2f, 1e-3f) << "the ray still meets the old shape";
  rings[0]->UpdateMesh();
  hit = Physics::Raycast({0, 2, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f);
}

namespace {

class CoilAssembly : public test::CoilTest {
 protected:
  Coil* coil = nullptr;
  std::vector<DeformElement*> rings;
  void SetUp() override {
    CoilTest::SetUp();
    Coil::SelectedSpoolProvider = [] { return CoilContent::DefaultSpoolBody(); };
    GameObject* holder = GameObject::Create("Holder");
    GameObject* go = GameObject::Create("Coil", holder->transform());
    coil = go->AddComponent<Coil>();
    GameObject* root = GameObject::Create("Rings", GameObject::Create("RingsHolder", go->transform())->transform());
    GameObject* spoolRoot = GameObject::Create("SpoolRoot", go->transform());
    coil->_root = root->transform()->SelfRef(root->transform());
    coil->_spoolRoot = spoolRoot->transform()->SelfRef(spoolRoot->transform());
    auto* anim = go->AddComponent<Animator>();
    coil->_animator = anim->SelfRef(anim);
    rings = MakeRings(10, 0.05f, 0.2f, root->transform());
  }
  void TearDown() override {
    Coil::SelectedSpoolProvider = nullptr;
    CoilTest::TearDown();
  }
};

}  // namespace

TEST_F(CoilAssembly, FinishHidesEveryRingThatWasNeverWound) {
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
  coil->FinishImmedeately();
  Vector3 axis = coil->transform()->TransformDirection({1, 0, 0});
  EXPECT_NEAR(axis.y, -1.0f, 1e-5f);
  EXPECT_FALSE(coil->GetSpoolObject()->gameObject()->activeSelf());
  EXPECT_EQ(coil->ActiveElements().size(), 1u);
}
