// A screen camera's kept background picture: frames started from a copy of it are the frames drawn
// in full, pixel for pixel, and whatever went into the picture makes it drawn again.
#include "platform/components/background_key.h"
#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/core/time.h"
#include "platform/render/display.h"
#include "platform/render/material.h"
#include "platform/render/render_test_support.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture_2d.h"
#include "support/engine_fixture.h"
#include "support/gradient_grid.h"

#include <functional>
#include <string>
#include <vector>

using namespace sw;

namespace {

constexpr int WIDTH = 120;
constexpr int HEIGHT = 200;
const Color PANEL = Color::Hex(0xFF00FF);

std::shared_ptr<Material> BackgroundMaterial() {
  auto m = std::make_shared<Material>("Unlit");
  m->SetRenderQueue(Shader::BACKGROUND_QUEUE);
  return m;
}

class KeptBackground : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    display = Display::CreateHeadless(WIDTH, HEIGHT);
    if (!display) GTEST_SKIP() << "headless EGL is not available here";
    SceneRenderer::SetDevice(&display->Device());
    Screen::SetSize(WIDTH, HEIGHT);
    GameObject* camObj = GameObject::Create("Camera");
    camObj->transform()->SetPosition({0, 0.3f, 6});
    camera = camObj->AddComponent<Camera>();
    camera->fieldOfView = 50;
    camera->backgroundColor = Color::Hex(0x203040);

    wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0, 0, -8});
    wall->AddComponent<MeshFilter>()->sharedMesh =
        test::GradientGrid(30, 12, Color::Hex(0xF0C8A0), Color::Hex(0x6080C0));
    wallRenderer = wall->AddComponent<MeshRenderer>();
    wallRenderer->sharedMaterial = BackgroundMaterial();

    // In front of the wall: a lit cube and a transparent square, which must land on the copy as
    // they land on a drawn background.
    cube = GameObject::Create("Cube");
    cube->transform()->SetPosition({0.4f, 0.2f, 0});
    cube->transform()->SetEulerAngles({20, 30, 0});
    cube->AddComponent<MeshFilter>()->sharedMesh = test::MakeCubeMesh(1.2f);
    auto lit = std::make_shared<Material>("Standard");
    lit->SetColor("_Color", Color::Hex(0x50A070));
    cube->AddComponent<MeshRenderer>()->sharedMaterial = lit;
    // Behind the cube and drawn after it (opaque draws go front to back): only the depth buffer
    // keeps it off the cube, whichever colour buffer the frame went on in.
    GameObject* panel = GameObject::Create("Panel");
    panel->transform()->SetPosition({0, 0, -1.5f});
    panel->AddComponent<MeshFilter>()->sharedMesh = test::MakeQuadMesh(3.0f);
    auto flat = std::make_shared<Material>("Unlit");
    flat->SetColor("_Color", PANEL);
    panel->AddComponent<MeshRenderer>()->sharedMaterial = flat;
    GameObject* glass = GameObject::Create("Glass");
    glass->transform()->SetPosition({-0.6f, -0.4f, 1});
    glass->AddComponent<MeshFilter>()->sharedMesh = test::MakeQuadMesh(1.5f);
    auto clear = std::make_shared<Material>("Unlit");
    clear->SetBlendMode(BlendMode::AlphaBlend);
    clear->SetColor("_Color", Color(1, 1, 1, 0.5f));
    glass->AddComponent<MeshRenderer>()->sharedMaterial = clear;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({-40, -30, 0});
    sun->AddComponent<Light>();
  }
  void TearDown() override {
    test::EngineTest::TearDown();
    display.reset();
  }

  struct Frame {
    Image picture;
    RenderStats stats;
  };
  /// One frame through the scene renderer, as the game draws it.
  Frame Render() {
    GraphicsDevice& device = display->Device();
    const RenderStats before = device.FrameStats();
    SceneRenderer::RenderCameras(device);
    Frame f{device.ReadPixels(0, 0, device.BackbufferWidth(), device.BackbufferHeight()), device.FrameStats()};
    f.stats.colorCopies -= before.colorCopies;
    f.stats.drawCalls -= before.drawCalls;
    f.stats.screenDrawCalls -= before.screenDrawCalls;
    return f;
  }
  /// The same camera drawn in full, every renderer anew, outside the frame's own render.
  Image RenderInFull() {
    GraphicsDevice& device = display->Device();
    camera->Render();
    return device.ReadPixels(0, 0, device.BackbufferWidth(), device.BackbufferHeight());
  }

  std::unique_ptr<Display> display;
  Camera* camera = nullptr;
  GameObject* wall = nullptr;
  MeshRenderer* wallRenderer = nullptr;
  GameObject* cube = nullptr;
};

::testing::AssertionResult SamePicture(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height)
    return ::testing::AssertionFailure() << a.width << "x" << a.height << " against " << b.width << "x" << b.height;
  int differ = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 4;
      if (std::equal(a.rgba.begin() + i, a.rgba.begin() + i + 4, b.rgba.begin() + i)) continue;
      if (differ++ == 0) firstX = x, firstY = y;
    }
  if (differ == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differ << " pixels differ, the first at (" << firstX << ", " << firstY << ")";
}

}  // namespace

TEST_F(KeptBackground, FramesFromTheKeptPictureEqualFramesDrawnInFullThroughEveryChange) {
  if (!display->Device().CopiesBeatDraws()) GTEST_SKIP() << "this GL draws its backgrounds each frame";
  std::shared_ptr<Mesh> otherMesh = test::GradientGrid(26, 8, Color::Hex(0x304010), Color::Hex(0xE0E0F0));
  GameObject* second = nullptr;
  struct Step {
    std::string what;
    std::function<void()> change;
    bool redraws;  // the kept picture must be drawn again
  };
  const std::vector<Step> steps = {
      {"the first frame", [] {}, true},
      {"a frame with nothing changed", [] {}, false},
      {"the foreground moving",
       [&] {
         cube->transform()->SetPosition({-0.3f, 0.5f, 0.5f});
       },
       false},
      {"the camera moving",
       [&] {
         camera->transform()->SetPosition({0.2f, 0.6f, 7});
       },
       true},
      {"the camera turning",
       [&] {
         camera->transform()->SetEulerAngles({-4, 3, 0});
       },
       true},
      {"the field of view", [&] { camera->fieldOfView = 44; }, true},
      {"the background's colour", [&] { wallRenderer->sharedMaterial->SetColor("_Color", Color::Hex(0xC0E0FF)); },
       true},
      {"the same colour set again", [&] { wallRenderer->sharedMaterial->SetColor("_Color", Color::Hex(0xC0E0FF)); },
       false},
      {"another material",
       [&] {
         auto m = BackgroundMaterial();
         m->SetColor("_Color", Color::Hex(0xFFD0D0));
         wallRenderer->sharedMaterial = m;
       },
       true},
      {"a property block",
       [&] {
         MaterialPropertyBlock block;
         block.SetColor("_Color", Color::Hex(0xA0FFA0));
         wallRenderer->SetPropertyBlock(block);
       },
       true},
      {"the mesh's colours edited",
       [&] {
         Mesh& mesh = *wall->GetComponent<MeshFilter>()->sharedMesh;
         std::vector<Color> colors = mesh.Colors();
         for (Color& c : colors) c.b *= 0.5f;
         mesh.SetColors(std::move(colors));
       },
       true},
      {"another mesh", [&] { wall->GetComponent<MeshFilter>()->sharedMesh = otherMesh; }, true},
      {"the background moving",
       [&] {
         wall->transform()->SetPosition({1.5f, -1, -9});
       },
       true},
      {"the clear colour", [&] { camera->backgroundColor = Color::Hex(0x402010); }, true},
      {"a second, nearer background",
       [&] {
         second = GameObject::Create("Band");
         second->transform()->SetPosition({0, -2, -5});
         second->AddComponent<MeshFilter>()->sharedMesh =
             test::GradientGrid(4, 2, Color::Hex(0xFF8000), Color::Hex(0xFFFF00));
         second->AddComponent<MeshRenderer>()->sharedMaterial = BackgroundMaterial();
       },
       true},
      {"the second one leaving", [&] { second->SetActive(false); }, true},
      {"a resize",
       [&] {
         display->SetSize(WIDTH + 40, HEIGHT - 30);
         Screen::SetSize(WIDTH + 40, HEIGHT - 30);
       },
       true},
      {"a frame after the resize", [] {}, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const Frame kept = Render();
    EXPECT_EQ(kept.stats.colorCopies, 1) << "the frame starts from the kept picture";
    EXPECT_EQ(kept.stats.drawCalls > kept.stats.screenDrawCalls, step.redraws) << "the picture drawn again";
    EXPECT_TRUE(SamePicture(kept.picture, RenderInFull()));
    const Vector3 cubeAt = camera->WorldToScreenPoint(cube->transform()->position());
    EXPECT_FALSE(test::PixelIs(kept.picture, static_cast<int>(cubeAt.x), static_cast<int>(cubeAt.y), PANEL, 8))
        << "the panel behind the cube shows through it";
    display->Present();
  }
  EXPECT_EQ(SceneRenderer::KeptBackgrounds(), 1u);
  camera->SetEnabled(false);
  EXPECT_EQ(SceneRenderer::KeptBackgrounds(), 0u) << "a camera that stops lets its picture go";
}

TEST_F(KeptBackground, ANewDeviceDrawsThePictureAgainAndNoKeepingDrawsEveryFrame) {
  if (!display->Device().CopiesBeatDraws()) GTEST_SKIP() << "this GL draws its backgrounds each frame";
  Render();
  display->Present();
  // The first device's picture is gone with it; the next device must not copy a blank one.
  display.reset();
  display = Display::CreateHeadless(WIDTH, HEIGHT);
  ASSERT_TRUE(display);
  SceneRenderer::SetDevice(&display->Device());
  const Frame fresh = Render();
  EXPECT_GT(fresh.stats.drawCalls, fresh.stats.screenDrawCalls);
  EXPECT_TRUE(SamePicture(fresh.picture, RenderInFull()));
  display->Present();

  // Turned off, every frame clears and draws its backgrounds, and the pictures are the same.
  SceneRenderer::SetKeepsBackgrounds(false);
  const Frame drawn = Render();
  SceneRenderer::SetKeepsBackgrounds(true);
  EXPECT_EQ(drawn.stats.colorCopies, 0);
  EXPECT_EQ(drawn.stats.drawCalls, drawn.stats.screenDrawCalls);
  EXPECT_EQ(SceneRenderer::KeptBackgrounds(), 0u);
  EXPECT_TRUE(SamePicture(drawn.picture, fresh.picture));
}

// The key alone, on the null device: cheap enough to try every input.
class BackgroundKeyTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    display = Display::CreateNull(WIDTH, HEIGHT);
    SceneRenderer::SetDevice(&display->Device());
    Screen::SetSize(WIDTH, HEIGHT);
    camera = GameObject::Create("Camera")->AddComponent<Camera>();
    wall = GameObject::Create("Wall");
    wall->AddComponent<MeshFilter>()->sharedMesh = test::GradientGrid(10, 2, Color::White(), Color::Black());
    renderer = wall->AddComponent<MeshRenderer>();
    renderer->sharedMaterial = BackgroundMaterial();
    backgrounds = {renderer};
  }
  bool Key(BackgroundKey& key) { return MakeBackgroundKey(display->Device(), *camera, light, backgrounds, key); }
  std::unique_ptr<Display> display;
  Camera* camera = nullptr;
  GameObject* wall = nullptr;
  MeshRenderer* renderer = nullptr;
  std::vector<Renderer*> backgrounds;
  LightInfo light;
};

TEST_F(BackgroundKeyTest, EveryInputOfThePictureChangesItAndNothingElseDoes) {
  auto texture = std::make_shared<Texture2D>(Image(2, 2));
  renderer->sharedMaterial->SetTexture("_MainTex", texture);
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"camera position",
       [&] {
         camera->transform()->SetPosition({0, 0, 1});
       }},
      {"camera rotation",
       [&] {
         camera->transform()->SetEulerAngles({0, 10, 0});
       }},
      {"orthographic size",
       [&] {
         camera->orthographic = true;
         camera->orthographicSize = 3;
       }},
      {"clear colour", [&] { camera->backgroundColor = Color::Hex(0x010203); }},
      {"back buffer size", [&] { display->SetSize(WIDTH, HEIGHT + 1); }},
      {"light", [&] { light.intensity = 0.5f; }},
      {"matrix",
       [&] {
         wall->transform()->SetLocalScale({2, 1, 1});
       }},
      {"mesh contents", [&] { wall->GetComponent<MeshFilter>()->sharedMesh->RecalculateNormals(); }},
      {"material value", [&] { renderer->sharedMaterial->SetFloat("_bwBlend", 0.5f); }},
      {"material cull", [&] { renderer->sharedMaterial->SetCullMode(CullMode::Front); }},
      {"texture pixels",
       [&] {
         texture->SetPixel(0, 0, Color::Hex(0xFF0000));
         texture->Apply();
       }},
      {"texture scale",
       [&] {
         renderer->sharedMaterial->SetTextureScale("_MainTex", {2, 2});
       }},
      {"property block",
       [&] {
         MaterialPropertyBlock block;
         block.SetFloat("_bwBlend", 1);
         renderer->SetPropertyBlock(block);
       }},
      {"set of backgrounds", [&] { backgrounds.push_back(renderer); }},
  };
  BackgroundKey last;
  ASSERT_TRUE(Key(last));
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    BackgroundKey same;
    ASSERT_TRUE(Key(same));
    EXPECT_TRUE(same == last) << "unchanged inputs give the same key";
    change();
    BackgroundKey changed;
    ASSERT_TRUE(Key(changed));
    EXPECT_FALSE(changed == last);
    last = changed;
  }
  // Setting what a value already is leaves the key.
  renderer->sharedMaterial->SetFloat("_bwBlend", 0.5f);
  renderer->sharedMaterial->SetCullMode(CullMode::Front);
  BackgroundKey again;
  ASSERT_TRUE(Key(again));
  EXPECT_TRUE(again == last);
}

TEST_F(BackgroundKeyTest, BackgroundsWhosePixelsChangeUnseenAreNotKept) {
  BackgroundKey key;
  renderer->sharedMaterial->SetTexture("_MainTex", std::make_shared<RenderTexture>(4, 4));
  EXPECT_FALSE(Key(key)) << "a render texture's pixels change without a new version";
  renderer->sharedMaterial->SetTexture("_MainTex", nullptr);
  EXPECT_TRUE(Key(key));
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->sharedMaterial = BackgroundMaterial();
  backgrounds.push_back(line);
  EXPECT_FALSE(Key(key)) << "a line's points change without telling";

  // The null device says copies do not beat draws: nothing is kept however often it draws.
  EXPECT_FALSE(display->Device().CopiesBeatDraws());
  for (int i = 0; i < 2; ++i) SceneRenderer::RenderCameras(display->Device());
  EXPECT_EQ(SceneRenderer::KeptBackgrounds(), 0u);
}
