// The target pictures as the game scene makes them: the scene's own target coil, camera and
// creator, a shipped record, and either no GL (pictures of the right size) or headless GL (real
// pixels).
#include "scoring/target_coil_creater.h"

#include "coil/coil.h"
#include "coil/deform_element.h"
#include "coil/materials_controller.h"
#include "content/coil/coil_content.h"
#include "content/scoring/target_stage_builder.h"
#include "content/skins/store_builder.h"
#include "model/saves/saves.h"
#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/core/time.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/display.h"
#include "platform/render/graphics_device.h"
#include "platform/render/material.h"
#include "platform/render/render_test_support.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture_2d.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/storage/temp_dir.h"
#include "scoring/spools_targets_controller.h"
#include "scoring_fixture.h"
#include "support/tuning_fixture.h"

using namespace sw;

namespace {

constexpr Color DECORATION_COLOR{1, 0, 1, 1};

/// Makes magenta cubes, so the pictures show where decorations are.
class CubeCatalog : public Component, public IDecorationCatalog {
 public:
  int made = 0;
  GameObject* CreateDecoration(const std::string& id) override {
    ++made;
    GameObject* go = GameObject::Create("Decoration_" + id);
    go->AddComponent<MeshFilter>()->sharedMesh = test::MakeCubeMesh(0.25f);
    auto material = std::make_shared<Material>("Unlit");
    material->SetColor("_Color", DECORATION_COLOR);
    go->AddComponent<MeshRenderer>()->sharedMaterial = material;
    go->AddComponent<test::TestDecoration>()->_id = id;
    return go;
  }
  bool HasDecoration(const std::string&) const override { return true; }
};

class TargetPictures : public test::EngineTest {
 protected:
  test::TempDir tmp;
  MemoryPreferenceStore store;
  Paths paths;
  std::unique_ptr<Display> display;
  TargetCoilCreater* creater = nullptr;
  CubeCatalog* catalog = nullptr;
  const Color coral = Color::Hex(0xF2545B);

  void SetUp() override {
    test::LoadShippedTuning();
    paths.SetDataDir(tmp / "data");
    paths.SetResourcesDir(tmp.Path());
    Saves::Install(store, paths);
    EngineTest::SetUp();
  }
  void TearDown() override {
    EngineTest::TearDown();
    display.reset();
    Saves::ResetForTests();
  }

  /// The middle third of the rings rises to 0.45 in coral; decorations as given.
  void Ship(std::vector<DecorationInfo> decorations) {
    const CoilLayout& L = CoilContent::Layout();
    SpoolTargetInfo t;
    t._id = "spool_3";
    for (int i = 0; i < L.ringCount; ++i) {
      const bool raised = i >= L.ringCount / 3 && i < 2 * L.ringCount / 3;
      t._targetHeights.push_back(raised ? 0.45f : L.coreRadius);
      t._colors.emplace_back(coral);
    }
    t._decorationInfos = std::move(decorations);
    SpoolsTargetsStorage s;
    s._targetInfos = {t};
    Saves::Save(SpoolsTargetsController::STORAGE_FILE_NAME, s, true);
  }

  /// The game scene's scoring pieces on a display (null: no GL) of a portrait screen.
  void Build(std::unique_ptr<Display> d) {
    display = std::move(d);
    Screen::SetSize(display->Width(), display->Height());
    SceneRenderer::SetDevice(&display->Device());
    {
      // The store puts its selected spool body on the target coil, as in the game.
      BuildScope scope;
      BuildStore();
    }
    GameObject::Create("Targets")->AddComponent<SpoolsTargetsController>();
    GameObject::Create("Sun")->AddComponent<Light>();
    creater = BuildTargetStage();
    catalog = GameObject::Create("Catalog")->AddComponent<CubeCatalog>();
    creater->_targetCoil->_decorationCatalog = Ref<IDecorationCatalog>(catalog->SelfRef(catalog));
  }

  static int Count(const Texture2D& image, const std::function<bool(const Color&)>& is) {
    int n = 0;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) n += is(image.GetPixel(x, y)) ? 1 : 0;
    return n;
  }
};

TEST_F(TargetPictures, ThreeSquaresAsWideAsTheSpoolBodyOneAFrame) {
  Ship({});
  Build(Display::CreateNull(540, 960));
  Camera* camera = creater->_targetCamera.Get();
  const Vector3 cameraAt = camera->transform()->position();
  Coil* coil = creater->_targetCoil.Get();
  // The spool body's width in the pixels of the off-screen target, the screen's divided down.
  const float ds = creater->_screenSizeDownSampler;
  camera->targetTexture = std::make_shared<RenderTexture>(static_cast<int>(540 / ds), static_cast<int>(960 / ds));
  const float width = camera->WorldToScreenPoint(coil->MaxTransform()->position()).x -
                      camera->WorldToScreenPoint(coil->MinTransform()->position()).x;
  camera->targetTexture.reset();

  std::vector<std::string> calls;
  EventSubscription ready = TargetCoilCreater::OnReady.Subscribe(
      [&](const std::vector<std::shared_ptr<Texture2D>>& t) { calls.push_back("ready " + std::to_string(t.size())); });
  creater->CreateTargets(3, [&] { calls.push_back("complete"); });
  // The target loaded at the first end of frame, then one picture at each of the next three, and
  // between them the camera rests and the device is back on the screen.
  GraphicsDevice& device = display->Device();
  for (std::size_t pictures : {0u, 1u, 2u, 3u}) {
    Step(1);
    EXPECT_EQ(creater->Targets().size(), pictures);
    EXPECT_FALSE(camera->gameObject()->activeSelf()) << pictures;
    EXPECT_EQ(device.CurrentTarget(), nullptr) << pictures;
    EXPECT_FALSE(creater->IsReady());
  }
  Step(1);
  ASSERT_TRUE(creater->IsReady());
  EXPECT_EQ(calls, (std::vector<std::string>{"complete", "ready 3"}));

  ASSERT_EQ(creater->Targets().size(), 3u);
  const int side = static_cast<int>(width);  // truncated, not rounded
  EXPECT_GT(side, 100);
  for (const auto& image : creater->Targets()) {
    EXPECT_EQ(image->Width(), side);
    EXPECT_EQ(image->Height(), side);
  }
  // The camera stays where the finished picture was taken from; the camera and the coil rest.
  EXPECT_NEAR(glm::length(camera->transform()->position() - (cameraAt + TargetCoilCreater::FINISHED_VIEW_OFFSET)), 0.0f,
              1e-5f);
  EXPECT_FALSE(camera->gameObject()->activeSelf());
  EXPECT_FALSE(coil->gameObject()->activeSelf());
  EXPECT_EQ(catalog->made, 0) << "a target without decorations asks for none";
  // The target's storage is given back for good: the device is back on the screen, so a drawer
  // that restores the device's current target after its own (as the icons do) does not remake it.
  EXPECT_EQ(device.CurrentTarget(), nullptr);
  device.BeginPass(device.CurrentTarget());
  ASSERT_NE(creater->GetRenderTexture(), nullptr);
  EXPECT_FALSE(creater->GetRenderTexture()->GpuHandle().IsBound());
  // The target is wound in the thread the player has on, in its plain look.
  const ThreadMaterialInfo* thread = MaterialsController::Instance()->CurrentThreadMaterialInfo();
  ASSERT_NE(thread, nullptr);
  for (DeformElement* ring : coil->AllElements()) {
    EXPECT_EQ(ring->MaterialId(), thread->_materialId);
    ASSERT_NE(ring->GetRenderer(), nullptr);
    EXPECT_EQ(ring->GetRenderer()->sharedMaterial, thread->_coilMaterial);
  }
  Step(5);
  EXPECT_EQ(calls.size(), 2u) << "one run, one OnReady";
}

TEST_F(TargetPictures, FormThenColoursThenTheFinishedSpoolWithItsDecorations) {
  auto gl = Display::CreateHeadless(540, 960);
  if (!gl) GTEST_SKIP() << "headless EGL is not available here";
  Ship({{"cube", Position(0, 0, 0.45f)}, {"cube", Position(0, 0.3f, 0.3f)}});
  Build(std::move(gl));
  creater->CreateTargets(3, {});
  Step(5);
  ASSERT_TRUE(creater->IsReady());
  ASSERT_EQ(creater->Targets().size(), 3u);
  const Texture2D& form = *creater->Targets()[0];
  const Texture2D& colors = *creater->Targets()[1];
  const Texture2D& finished = *creater->Targets()[2];

  // The middle of the form is the thread in its own skin, sky blue; of the colour picture, coral.
  const Color middleForm = form.GetPixel(form.Width() / 2, form.Height() / 2);
  const Color middleColors = colors.GetPixel(colors.Width() / 2, colors.Height() / 2);
  EXPECT_GT(middleForm.b, middleForm.r + 0.1f);
  EXPECT_GT(middleColors.r, middleColors.b + 0.2f);
  // The bulge: a column through the middle shows more thread than one near the end of the coil.
  auto threadRows = [](const Texture2D& image, int x) {
    int n = 0;
    for (int y = 0; y < image.Height(); ++y) {
      Color c = image.GetPixel(x, y);
      n += c.r > c.b + 0.2f ? 1 : 0;
    }
    return n;
  };
  EXPECT_GT(threadRows(colors, colors.Width() / 2), 2 * threadRows(colors, colors.Width() / 5));

  // Only the finished picture shows the decorations.
  auto magenta = [](const Color& c) { return c.r > 0.9f && c.b > 0.9f && c.g < 0.15f; };
  EXPECT_EQ(Count(form, magenta), 0);
  EXPECT_EQ(Count(colors, magenta), 0);
  EXPECT_GT(Count(finished, magenta), 200);
  EXPECT_EQ(catalog->made, 2);
  // The pictures are opaque whatever the render left in alpha.
  EXPECT_FLOAT_EQ(finished.GetPixel(0, 0).a, 1.0f);
}

}  // namespace
