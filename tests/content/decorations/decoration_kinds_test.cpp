// The authored decoration kinds: closed, outward-facing, properly lit models of a readable size
// that sit on the coil, each in the catalogue once with a template and an icon.
#include "content/decorations/decoration_kinds.h"
#include "content/art/model_icon.h"
#include "content/decorations/decoration_catalogue.h"
#include "content/decorations/decoration_icon_warmer.h"
#include "content/decorations/decoration_mesh.h"
#include "platform/components/renderers.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/mesh.h"
#include "platform/render/texture_2d.h"
#include "stages/decoration.h"
#include "stages/decorations_controller.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <set>

using namespace sw;

namespace {

/// Every corner's normal is unit length and on the outer side of its triangle.
::testing::AssertionResult NormalsFaceOut(const Mesh& mesh) {
  // Takes each triangle's direction from its winding: corners (0,0,0), (1,0,0), (0,1,0) give a
  // face towards +z. The normals are therefore judged against the winding alone, and it is the
  // SignedVolume check in the test below that shows the winding itself turns outward.
  const auto& v = mesh.Vertices();
  const auto& n = mesh.Normals();
  const auto& t = mesh.Triangles();
  if (n.size() != v.size()) return ::testing::AssertionFailure() << mesh.name << ": no normal per vertex";
  int wrong = 0;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
    // A triangle squashed to nothing has no direction, and its zero dot product would count as
    // wrong.
    if (glm::length(face) < 1e-12f) continue;
    for (int k = 0; k < 3; ++k) {
      const Vector3& normal = n[t[i + k]];
      // The count is of triangle corners, so a bad vertex shared by six triangles adds six.
      if (std::fabs(glm::length(normal) - 1.0f) > 1e-3f || glm::dot(normal, face) <= 0) ++wrong;
    }
  }
  if (wrong) return ::testing::AssertionFailure() << mesh.name << ": " << wrong << " corners lit from the wrong side";
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(DecorationKinds, EveryPartIsAClosedOutwardFacingSolid) {
  for (const DecorationKind& kind : DecorationContent::Kinds()) {
    const DecorationModel& model = DecorationContent::Model(kind);
    ASSERT_FALSE(model.parts.empty()) << kind.id;
    for (const DecorationPart& part : model.parts) {
      ASSERT_TRUE(part.mesh && part.material) << kind.id << "/" << part.name;
      // Triangles() holds three indices per triangle, so this asks for at least 41 triangles.
      EXPECT_GT(part.mesh->Triangles().size(), 3u * 40) << kind.id << "/" << part.name << " is a real model";
      // Turning a closed mesh inside out flips the sign of its volume, so a positive value means
      // it faces out.
      EXPECT_GT(DecorationMesh::SignedVolume(*part.mesh), 0.0f) << kind.id << "/" << part.name;
      EXPECT_TRUE(NormalsFaceOut(*part.mesh)) << kind.id;
      if (part.outline) {
        // An outline is optional. With the part's own volume positive, an outline wound inwards
        // fails here as well as one that is too small.
        EXPECT_GT(DecorationMesh::SignedVolume(*part.outline), DecorationMesh::SignedVolume(*part.mesh));
      }
    }
  }
}

TEST(DecorationKinds, ThereAreEnoughWithUniqueIds) {
  std::set<std::string> ids;
  for (const DecorationKind& kind : DecorationContent::Kinds()) {
    EXPECT_FALSE(kind.id.empty());
    EXPECT_TRUE(ids.insert(kind.id).second) << kind.id << " twice";
  }
  EXPECT_GE(ids.size(), 10u);
}

namespace {

class DecorationCatalogue : public test::EngineTest {};

/// The box around every part of an instantiated decoration, in the decoration's own space.
Bounds ModelBounds(const Decoration& d) {
  // The box starts inside out, so the first vertex sets both corners; without vertices it would
  // stay that way.
  Vector3 lo(INFINITY), hi(-INFINITY);
  for (MeshFilter* f : d.GetComponentsInChildren<MeshFilter>()) {
    for (const Vector3& v : f->sharedMesh->Vertices()) {
      // Out to world space through the part's transform and back through the decoration's, which
      // cancels wherever the instance stands and keeps only the part's place in the model.
      Vector3 p = d.transform()->InverseTransformPoint(f->transform()->TransformPoint(v));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  return Bounds::FromMinMax(lo, hi);
}

}  // namespace

TEST_F(DecorationCatalogue, EveryKindMakesAReadableModelThatSitsInFrontOfItsPoint) {
  const auto infos = DecorationContent::Catalogue();
  ASSERT_EQ(infos.size(), DecorationContent::Kinds().size());
  for (const GeneralDecorationInfo& info : infos) {
    GameObject* go = Instantiate(info._decorationTemplate);
    auto* d = go->GetComponent<Decoration>();
    ASSERT_NE(d, nullptr) << info._id;
    EXPECT_EQ(d->Id(), info._id) << "the entry and its template name the same kind";
    EXPECT_TRUE(d->CanMove());
    const auto renderers = go->GetComponentsInChildren<MeshRenderer>();
    EXPECT_GE(renderers.size(), 2u) << info._id;
    for (MeshRenderer* r : renderers) {
      EXPECT_TRUE(r->sharedMaterial) << info._id;
      EXPECT_EQ(r->gameObject()->layer(), LayerMask::NameToLayer("Decoration")) << info._id;
    }
    const Bounds b = ModelBounds(*d);
    const float across = std::max(b.Size().x, b.Size().y);
    EXPECT_GT(across, 0.18f) << info._id << " reads at phone size";
    EXPECT_LT(across, 0.34f) << info._id << " leaves room for others";
    // Local +z is the front: the whole model must lie between 0 and 0.16, so nothing sinks behind
    // the touched point.
    EXPECT_GT(b.Min().z, 0.0f) << info._id << " stands in front of the point it touches";
    EXPECT_LT(b.Max().z, 0.16f) << info._id << " lies flat on the coil";
    EXPECT_LT(glm::length(Vector2(b.center)), 0.05f) << info._id << " is centred on its point";
    DestroyImmediate(go);
  }
}

TEST_F(DecorationCatalogue, EveryEntryHasAnIconOfTheIconSize) {
  for (int size : {DecorationContent::ICON_SIZE, 64}) {
    for (const GeneralDecorationInfo& info : DecorationContent::Catalogue(size)) {
      // Each Catalogue call must hand out entries whose icons are not drawn yet, also for the
      // second size after the first pass has drawn its own.
      EXPECT_FALSE(info.IconDrawn()) << info._id << ": drawn when first asked for";
      const std::shared_ptr<Sprite>& icon = info.GuiIcon();
      ASSERT_TRUE(icon && icon->texture) << info._id;
      EXPECT_TRUE(info.IconDrawn()) << info._id;
      // Compares the shared pointers, so a second drawing of the same picture would fail.
      EXPECT_EQ(info.GuiIcon(), icon) << info._id << ": and kept";
      EXPECT_EQ(icon->texture->Width(), size) << info._id;
      EXPECT_EQ(icon->texture->Height(), size) << info._id;
      EXPECT_EQ(icon->rect.width, static_cast<float>(size)) << info._id;
      EXPECT_EQ(icon->rect.height, static_cast<float>(size)) << info._id;
    }
  }
  EXPECT_EQ(RenderModelIcon(Prefab{}, 32).width, 32) << "no template, still a picture of the size asked";
  // Without a GL device nothing is drawn ahead of need: the tests pay for no model they never use.
  DecorationsController* catalogue = DecorationContent::BuildDecorationCatalogue();
  // Makes sure the warmer is present, so that icons still undrawn after the steps are its doing
  // and not due to its absence.
  ASSERT_TRUE(catalogue->GetComponent<DecorationIconWarmer>());
  Step(40);
  for (const GeneralDecorationInfo& info : catalogue->DecorationInfos()) EXPECT_FALSE(info.IconDrawn()) << info._id;
  // The template is a real one, so it is the size of 0 that must give the empty image.
  EXPECT_TRUE(RenderModelIcon(DecorationContent::Catalogue(8)[0]._decorationTemplate, 0).Empty());
}
