// The shipped coil as a level uses it: its layout, its finishing animation and its tuning.
#include "content/coil/coil_content.h"
#include "coil/coil.h"
#include "coil/deform_element.h"
#include "coil/spool_object.h"
#include "platform/components/renderers.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/mesh.h"
#include "support/store_fixture.h"

using namespace sw;

class ShippedCoil : public test::StoreTest {
 protected:
  Coil* coil = nullptr;
  GameObject* holder = nullptr;
  void SetUp() override {
    StoreTest::SetUp();
    MakeStore();
    holder = GameObject::Create("CoilHolder");
    coil = CoilContent::BuildCoil(holder->transform(), LayerMask::NameToLayer("Coil"));
    coil->Initialize();
  }
};

TEST_F(ShippedCoil, RingsLieAlongWorldXInsideTheSpoolBody) {
  auto rings = coil->AllElements();
  const CoilLayout& L = CoilContent::Layout();
  ASSERT_EQ(static_cast<int>(rings.size()), L.ringCount);
  for (std::size_t i = 1; i < rings.size(); ++i)
    EXPECT_NEAR(rings[i]->transform()->position().x - rings[i - 1]->transform()->position().x, L.spacing, 1e-5f);
  EXPECT_NEAR(rings[0]->Height(), L.coreRadius, 1e-4f);
  EXPECT_LT(coil->MinTransform()->position().x, rings.front()->transform()->position().x);
  EXPECT_GT(coil->MaxTransform()->position().x, rings.back()->transform()->position().x);
}

TEST_F(ShippedCoil, FinishStandsItUpRemovesTheBodyAndKeepsOnlyWoundRings) {
  auto rings = coil->AllElements();
  rings[10]->SetHeight(0.4f);
  rings[11]->SetHeight(0.35f);
  Step();
  coil->Finish();
  Step(70);  // the finishing pose takes under a second
  EXPECT_NEAR(holder->transform()->TransformDirection({1, 0, 0}).y, -1.0f, 1e-4f);
  EXPECT_FALSE(coil->GetSpoolObject()->gameObject()->activeSelf());
  EXPECT_EQ(coil->ActiveElements().size(), 2u);
}

TEST_F(ShippedCoil, BareRingsHideInTheEmptyCoreAndWoundThreadShowsAboveIt) {
  Transform* core = coil->GetSpoolObject()->transform()->Find("Core");
  ASSERT_NE(core, nullptr);
  auto* renderer = core->GetComponent<MeshRenderer>();
  // Across the coil's axis: the mesh's Y is radial whichever way the body lays its core along X.
  const float coreRadius = renderer->filter()->sharedMesh->GetBounds().extents.y;
  auto rings = coil->AllElements();
  for (DeformElement* ring : rings) EXPECT_LT(ring->Height(), coreRadius);
  // The core is not dressed as thread: it has a look of its own.
  EXPECT_NE(renderer->sharedMaterial, rings[0]->GetRenderer()->sharedMaterial);
  rings[5]->SetHeight(rings[5]->StartHeight() + 0.02f);
  EXPECT_GT(rings[5]->Height(), coreRadius);
}
