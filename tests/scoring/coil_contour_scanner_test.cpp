#include "scoring/coil_contour_scanner.h"

#include "coil/deform_element.h"
#include "platform/components/camera.h"
#include "platform/components/collider.h"
#include "platform/components/renderers.h"
#include "platform/core/time.h"
#include "platform/render/display.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "scoring_fixture.h"

#include <gmock/gmock.h>

using namespace sw;
using ::testing::ElementsAre;

namespace {

class ContourScanner : public test::ProgressTest {
 protected:
  CoilContourScanner* scanner = nullptr;
  /// Outlives the engine: meshes free their GPU copies on it.
  std::unique_ptr<Display> display;
  void SetUp() override {
    ProgressTest::SetUp();
    BuildCoil(5);
    scanner = coilObj->AddComponent<CoilContourScanner>();
  }
  void TearDown() override {
    ProgressTest::TearDown();
    display.reset();
  }
};

std::vector<std::pair<int, int>> Pixels(const CoilContourScanner& s) {
  std::vector<std::pair<int, int>> out;
  for (auto& h : s._heights) out.emplace_back(h._pixelPosX, h._pixelPosY);
  return out;
}

TEST_F(ContourScanner, EachColumnGivesItsLowestLitPixelAndADarkColumnNothing) {
  Image image(4, 5, Color::Black());
  image.SetPixel(0, 3, Color::White());
  image.SetPixel(0, 4, Color::White());
  // Column 1 stays black from bottom to top.
  image.SetPixel(2, 0, Color(0, 0, 0.5f, 1));
  image.SetPixel(3, 2, Color(0.2f, 0, 0, 0));  // any channel but alpha lights a pixel
  scanner->Scan(image);
  EXPECT_THAT(Pixels(*scanner), ElementsAre(std::pair{0, 3}, std::pair{2, 0}, std::pair{3, 2}));
  scanner->ScanEditor(image);
  ASSERT_EQ(scanner->_heights.size(), 6u) << "every scan appends";
  EXPECT_NEAR(scanner->_heights[4]._color.b, 0.5f, 0.01f);
}

TEST_F(ContourScanner, EachRingTakesTheFirstPointToItsRight) {
  // Rings at x = 0, 0.05, ... 0.2 and y = 0.
  const std::vector<Vector3> points = {{-0.1f, 0.9f, 0}, {0.01f, 0.3f, 0}, {0.02f, 0.9f, 0}, {0.12f, 0.4f, 0}};
  std::vector<float> heights;
  for (auto [ring, h] : scanner->Assign(points)) heights.push_back(h);
  // Ring 0 (x 0) gets the point at 0.01; rings 1 and 2 share 0.12; rings 3 and 4 lie past the last.
  EXPECT_THAT(heights, ElementsAre(0.3f, 0.4f, 0.4f));
  rings[2]->gameObject()->SetActive(false);
  // Inactive rings are skipped: ring 3 lies right of the point ring 2 would have shared.
  auto assigned = scanner->Assign(points);
  ASSERT_EQ(assigned.size(), 2u);
  EXPECT_EQ(assigned[1].first, rings[1]);
}

TEST_F(ContourScanner, ASilhouetteSeenThroughTheGameCameraGivesTheRingsItsHeights) {
  display = Display::CreateHeadless(540, 960);
  if (!display) GTEST_SKIP() << "headless EGL is not available here";
  Screen::SetSize(540, 960);
  SceneRenderer::SetDevice(&display->Device());
  // A step: lit from 0.35 up over the left half of the rings, from 0.5 up over the right half.
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(std::vector<Vector3>{{-0.5f, 0.35f, 0},
                                         {0.1f, 0.35f, 0},
                                         {0.1f, 1.5f, 0},
                                         {-0.5f, 1.5f, 0},
                                         {0.1f, 0.5f, 0},
                                         {0.7f, 0.5f, 0},
                                         {0.7f, 1.5f, 0},
                                         {0.1f, 1.5f, 0}});
  mesh->SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
  mesh->RecalculateBounds();
  GameObject* silhouette = GameObject::Create("Silhouette");
  silhouette->AddComponent<MeshFilter>()->sharedMesh = mesh;
  auto white = std::make_shared<Material>("Unlit");
  white->SetCullMode(CullMode::Off);
  silhouette->AddComponent<MeshRenderer>()->sharedMaterial = white;

  // Both posed as the game's camera sits, a little above the coil and looking down at it.
  auto camera = [](const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({0, 1.25f, 7.2f});
    go->transform()->SetEulerAngles({-9, 0, 0});
    auto* c = go->AddComponent<Camera>();
    c->fieldOfView = 40;
    return c;
  };
  Camera* game = camera("GameCamera");
  Camera* scan = camera("ScannerCamera");
  scan->backgroundColor = Color::Black();
  scan->cullingMask = LayerMask(1u << 0);
  for (DeformElement* r : rings) r->gameObject()->SetLayer(8);
  GameObject* plane = GameObject::Create("Plane");
  plane->AddComponent<BoxCollider>()->SetSize({20, 20, 0.002f});
  plane->SetActive(false);
  scanner->_scannerCamera = scan->SelfRef(scan);
  scanner->_gameCamera = game->SelfRef(game);
  scanner->_raycastPlane = plane->ref();

  scanner->Initialize();
  std::vector<float> targets;
  for (DeformElement* r : rings) targets.push_back(r->TargetHeight());
  // Rings at x 0 and 0.05 lie over the low step, 0.1 at its edge takes the first point right of
  // it, which is on the high step; 0.15 and 0.2 over the high one. A pixel is about 0.006 here.
  const std::vector<float> expected = {0.35f, 0.35f, 0.5f, 0.5f, 0.5f};
  for (std::size_t i = 0; i < rings.size(); ++i) EXPECT_NEAR(targets[i], expected[i], 0.008f) << "ring " << i;
  EXPECT_FALSE(plane->activeSelf());
  EXPECT_FALSE(scan->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(rings[0]->Height(), START) << "the scan sets targets, not heights";
}

}  // namespace
