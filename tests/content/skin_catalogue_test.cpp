// The shipped skin catalogue and the turned meshes its models are made of.
#include "content/skins/skin_catalogue.h"
#include "coil/spool_object.h"
#include "content/coil/coil_content.h"
#include "content/primitives.h"
#include "content/skins/brush_models.h"
#include "content/skins/spool_bodies.h"
#include "content/skins/thread_skins.h"
#include "platform/components/renderers.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "stages/brush.h"
#include "support/engine_fixture.h"
#include "support/tuning_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace sw;

namespace {

// Gives the first settings of the category, or null when the catalogue has none.
std::shared_ptr<ShopCategorySettings> CategoryOf(const std::vector<std::shared_ptr<ShopCategorySettings>>& catalogue,
                                                 ShopCategory c) {
  for (const auto& s : catalogue)
    if (s->_shopCategory == c) return s;
  return nullptr;
}

}  // namespace

TEST(SkinCatalogue, EveryCategoryHasItsItemsOneOwnedFromTheStartAndRareOnesInChests) {
  const auto catalogue = SkinCatalogue::Build();
  struct Want {
    ShopCategory category;
    std::size_t atLeast;
  };
  // Declared outside the loop, so an id must be unique across all three categories, not just
  // within its own.
  std::set<std::string> ids;
  int forced = 0;
  for (Want w : {Want{ShopCategory::Spool, 4}, Want{ShopCategory::Thread, 8}, Want{ShopCategory::Brush, 4}}) {
    auto c = CategoryOf(catalogue, w.category);
    ASSERT_TRUE(c) << ShopCategoryName(w.category);
    EXPECT_GE(c->_shopItems.size(), w.atLeast) << ShopCategoryName(w.category);
    EXPECT_GT(c->GetPrice(0), 0);
    EXPECT_GT(c->GetPrice(1), c->GetPrice(0)) << "each purchase raises the price";
    int unlocked = 0, chest = 0, shop = 0;
    for (const auto& item : c->_shopItems) {
      EXPECT_EQ(item->GetShopCategory(), w.category) << item->Id();
      EXPECT_TRUE(ids.insert(item->Id()).second) << item->Id() << " is not unique";
      // The flag adds 0 or 1. The conditional below picks which counter to raise, and whatever is
      // not a chest item counts towards the shop's page.
      unlocked += item->IsUnlockedOnStart();
      (item->GetDistributionType() == DistributionType::Chest ? chest : shop) += 1;
      // A number of 0 or more marks an item that a given chest is forced to hold; a negative one
      // means no such chest. Such an item must also be a chest item.
      forced += item->ForceWinChestNumber() >= 0;
      if (item->ForceWinChestNumber() >= 0) {
        EXPECT_EQ(item->GetDistributionType(), DistributionType::Chest) << item->Id();
      }
      EXPECT_EQ(item->Description(), "") << "a skin shows as its icon alone";
    }
    EXPECT_GE(unlocked, 1) << ShopCategoryName(w.category);
    EXPECT_GE(chest, 1) << ShopCategoryName(w.category);
    EXPECT_LE(shop, 6) << "the shop sells from one page of six";
  }
  // Summed over all the categories: the whole catalogue has a single forced item.
  EXPECT_EQ(forced, 1);
}

// The item's id is the link between the catalogue and the model lists: the prefab an item carries
// must have the same name as the one listed under that id.
TEST(SkinCatalogue, EachItemCarriesTheModelMadeForIt) {
  const auto catalogue = SkinCatalogue::Build();
  std::map<std::string, const Prefab*> spools, brushes;
  // The maps keep pointers to the prefabs, so All() has to return a list that outlives these
  // loops.
  for (const SpoolBody& b : SpoolBodies::All()) spools[b.id] = &b.prefab;
  for (const BrushModel& b : BrushModels::All()) brushes[b.id] = &b.prefab;
  for (const auto& item : CategoryOf(catalogue, ShopCategory::Spool)->_shopItems) {
    // Checked before the lookup, because operator[] would insert a null pointer for an unknown id
    // and the next line would dereference it.
    ASSERT_TRUE(spools.count(item->Id())) << item->Id();
    // The cast is to a reference, so an item of the wrong settings type throws instead of giving
    // null.
    EXPECT_EQ(dynamic_cast<ShopItemSpoolSettings&>(*item).SpoolObject().name, spools[item->Id()]->name);
  }
  for (const auto& item : CategoryOf(catalogue, ShopCategory::Brush)->_shopItems) {
    ASSERT_TRUE(brushes.count(item->Id())) << item->Id();
    EXPECT_EQ(dynamic_cast<ShopItemBrushSettings&>(*item).Brush().name, brushes[item->Id()]->name);
  }
  // Filled across all the thread skins, so a material used twice is caught both between two skins
  // and within one.
  std::set<const Material*> materials;
  for (const auto& item : CategoryOf(catalogue, ShopCategory::Thread)->_shopItems) {
    const ThreadMaterialInfo& m = dynamic_cast<ShopItemThreadSettings&>(*item).MaterialInfo();
    EXPECT_EQ(m._materialId, item->Id());
    ASSERT_TRUE(m._coilMaterial && m._coilActiveMaterial && m._threadMaterial) << item->Id();
    EXPECT_NE(m._coilMaterial, m._coilActiveMaterial) << "a wound ring is told apart from a plain one";
    EXPECT_EQ(m._coilActiveMaterial->GetShader().Kind(), ShaderKind::Standard);
    EXPECT_EQ(m._threadMaterial->GetShader().Kind(), ShaderKind::Line);
    for (const Material* x : {m._coilMaterial.get(), m._coilActiveMaterial.get(), m._threadMaterial.get()})
      EXPECT_TRUE(materials.insert(x).second) << item->Id() << " shares a material with another skin";
  }
}

class SkinModels : public test::EngineTest {
 protected:
  // This override replaces the base fixture's SetUp, so it has to call it; the shipped tuning is
  // loaded after that, before a test body runs.
  void SetUp() override {
    EngineTest::SetUp();
    test::LoadShippedTuning();
  }
};

TEST_F(SkinModels, SpoolBodiesHideTheBareRingsAndMarkTheirEnds) {
  // The coil is taken as centred on x = 0, so the end markers must lie beyond half the span on
  // either side.
  const float halfSpan = 0.5f * CoilContent::Layout().span();
  EXPECT_GT(SpoolBodies::CoreRadius(), CoilContent::Layout().coreRadius);
  for (const SpoolBody& body : SpoolBodies::All()) {
    GameObject* go = Instantiate(body.prefab);
    SpoolObject* spool = go->GetComponent<SpoolObject>();
    ASSERT_NE(spool, nullptr) << body.id;
    ASSERT_TRUE(spool->MinTransform() && spool->MaxTransform() && spool->RackTransform()) << body.id;
    EXPECT_LT(spool->MinTransform()->position().x, -halfSpan) << body.id;
    EXPECT_GT(spool->MaxTransform()->position().x, halfSpan) << body.id;
    EXPECT_GE(go->GetComponentsInChildren<MeshRenderer>().size(), 3u) << body.id << ": a core and two flanges";
  }
}

TEST_F(SkinModels, EveryBrushInstancePaintsWithItsOwnTip) {
  for (const BrushModel& brush : BrushModels::All()) {
    // Finds the tip by its object's name, or gives null, which is asserted below before use.
    auto tipOf = [&](GameObject* go) -> Renderer* {
      for (MeshRenderer* r : go->GetComponentsInChildren<MeshRenderer>())
        if (r->gameObject()->name() == BrushModels::TIP) return r;
      return nullptr;
    };
    // Two copies of one prefab must not share the tip's material, or recolouring one brush would
    // recolour the other. The comparison is of material identity, not of colour.
    Renderer* a = tipOf(Instantiate(brush.prefab));
    Renderer* b = tipOf(Instantiate(brush.prefab));
    ASSERT_TRUE(a && b) << brush.id;
    EXPECT_NE(a->sharedMaterial, b->sharedMaterial) << brush.id;
    Brush* paint = a->GetComponentInParent<Brush>();
    ASSERT_NE(paint, nullptr) << brush.id;
    EXPECT_EQ(paint->_colorMaterial, a->sharedMaterial) << brush.id << " paints with its tip's colour";
    for (MeshRenderer* r : paint->GetComponentsInChildren<MeshRenderer>(true))
      EXPECT_EQ(r->gameObject()->layer(), LayerMask::NameToLayer("Ignore Raycast"))
          << brush.id << ": " << r->gameObject()->name() << " would meet the paint rays";
    // The painting end sits at the origin, the handle above it.
    EXPECT_LT(a->transform()->position().y, 0.2f) << brush.id;
  }
}

// The profile lists points as position along the x axis and radius, turned around that axis. Caps
// and side meet at a hard rim, so positions repeat there with different normals.
TEST(LatheMesh, FacesOutwardWithOneNormalWhereTheSweepCloses) {
  // A closed can: bottom cap, side, top cap.
  auto mesh = LatheMesh({{-1, 0}, {-1, 0.5f, true}, {1, 0.5f, true}, {1, 0}}, {16});
  const auto& v = mesh->Vertices();
  const auto& n = mesh->Normals();
  ASSERT_EQ(v.size(), n.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Outward: on a cap along the axis, on the side away from it.
    const bool cap = std::fabs(std::fabs(v[i].x) - 1) < 1e-5f && std::fabs(n[i].x) > 0.5f;
    // A rim position belongs to both cap and side, so the normal decides which is meant. Cap
    // centres must take the first branch: with y and z at 0 the second would normalise a zero
    // vector. A normal blended across the rim, at 45 degrees, would score about 0.71 and fail.
    const Vector3 out = cap ? Vector3(v[i].x > 0 ? 1.0f : -1.0f, 0, 0) : glm::normalize(Vector3(0, v[i].y, v[i].z));
    EXPECT_GT(glm::dot(n[i], out), 0.99f) << "vertex " << i << " at " << v[i].x << ", " << v[i].y << ", " << v[i].z;
  }
  // Faces wind outward too: each triangle's own normal agrees with its vertices'.
  const auto& t = mesh->Triangles();
  for (std::size_t k = 0; k + 2 < t.size(); k += 3) {
    const Vector3 face = glm::cross(v[t[k + 1]] - v[t[k]], v[t[k + 2]] - v[t[k]]);
    // Triangles with two corners on the axis have no area, hence no direction to compare.
    if (glm::length(face) < 1e-8f) continue;
    // Only the sign matters, so neither vector is normalised.
    EXPECT_GT(glm::dot(face, n[t[k]] + n[t[k + 1]] + n[t[k + 2]]), 0) << "triangle " << k / 3;
  }
  // Extents are half sizes: x runs from -1 to 1, and the radius is 0.5.
  const Bounds& b = mesh->GetBounds();
  EXPECT_NEAR(b.extents.x, 1.0f, 1e-5f);
  EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
}
