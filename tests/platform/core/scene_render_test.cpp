// The scene components end to end: a camera component, a mesh renderer and a collider, as the game
// uses them.
#include "platform/components/camera.h"
#include "platform/components/collider.h"
#include "platform/components/renderers.h"
#include "platform/core/time.h"
#include "platform/render/display.h"
#include "platform/render/material.h"
#include "platform/render/render_test_support.h"
#include "support/engine_fixture.h"

using namespace sw;

class SceneComponents : public test::EngineTest {
 protected:
  // The camera is not turned and looks down -z, so from z = 6 it sees the plane z = 0 at depth 6.
  // With a vertical field of view of 60 degrees half the height there is 6 * tan(30) = 3.46, and
  // on a 160 by 240 screen half the width is 2.31. The black background lets a green of 0 stand
  // for nothing drawn.
  Camera* MakeCamera(Vector3 at) {
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition(at);
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->backgroundColor = Color(0, 0, 0, 1);
    return cam;
  }
};

TEST_F(SceneComponents, AMeshLandsAtThePixelItsCameraProjectsItTo) {
  auto display = Display::CreateHeadless(160, 240);
  if (!display) GTEST_SKIP() << "headless EGL is not available here";
  // The size matches the display's, so that a point the camera computes can be used as a pixel of
  // the image read back.
  Screen::SetSize(160, 240);
  Camera* cam = MakeCamera({0, 0, 6});
  GameObject* cube = GameObject::Create("Cube");
  cube->transform()->SetPosition({0.8f, -0.5f, 0});
  cube->AddComponent<MeshFilter>()->sharedMesh = test::MakeCubeMesh(0.6f);
  auto material = std::make_shared<Material>("Unlit");
  material->SetColor("_Color", Color(0.1f, 0.8f, 0.3f));
  cube->AddComponent<MeshRenderer>()->sharedMaterial = material;

  GraphicsDevice& device = display->Device();
  SceneRenderer::RenderCameras(device);
  // At depth 6 one unit covers 120 / 3.46 = 34.6 pixels, which puts the cube's centre near x = 80
  // + 27.7 and y = 120 - 17.3. Screen y grows upwards, so a cube below the centre has a y under
  // 120.
  Vector3 p = cam->WorldToScreenPoint(cube->transform()->position());
  EXPECT_GT(p.x, 80);
  EXPECT_LT(p.y, 120);
  Image img = device.ReadPixels(0, 0, 160, 240);
  Color c = img.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  EXPECT_NEAR(c.r, 0.1f, 0.02f);
  EXPECT_NEAR(c.g, 0.8f, 0.02f);
  EXPECT_NEAR(c.b, 0.3f, 0.02f);
  Color corner = img.GetPixel(5, 5);
  EXPECT_NEAR(corner.g, 0.0f, 0.02f) << "the clear colour around it";

  // A layer the camera does not draw disappears.
  cube->SetLayer(9);
  // The mask keeps each layer bit but 9. Neither cube nor camera has moved, so the same pixel now
  // has to show the background.
  cam->cullingMask = LayerMask(~(1u << 9));
  SceneRenderer::RenderCameras(device);
  img = device.ReadPixels(0, 0, 160, 240);
  EXPECT_NEAR(img.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y)).g, 0.0f, 0.02f);
}

TEST_F(SceneComponents, ScreenPointsAndRaysRoundTrip) {
  Screen::SetSize(1080, 1920);
  Camera* cam = MakeCamera({0, 1, 7});
  cam->transform()->SetEulerAngles({-9, 0, 0});
  Vector3 world(0.7f, 0.2f, -0.4f);
  Vector3 screen = cam->WorldToScreenPoint(world);
  EXPECT_NEAR(glm::length(cam->ScreenToWorldPoint(screen) - world), 0, 1e-3f);
  // A ray needs only x and y, whereas ScreenToWorldPoint above also takes the z that
  // WorldToScreenPoint returned, to recover the depth.
  Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
  Vector3 toPoint = glm::normalize(world - cam->transform()->position());
  EXPECT_NEAR(glm::dot(ray.direction, toPoint), 1.0f, 1e-5f);
}

TEST_F(SceneComponents, CollidersFollowTheirTransformsLayersAndActivity) {
  GameObject* box = GameObject::Create("Box");
  box->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
  // No frame is stepped between the move and the next query, so the query itself has to pick up
  // the new position.
  box->transform()->SetPosition({3, 0, 0});
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0})) << "synced before the query";
  auto hit = Physics::Raycast({3, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->transform(), box->transform());
  EXPECT_NEAR(hit->point.y, 0.5f, 1e-4f);
  box->SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
  EXPECT_FALSE(Physics::Raycast({3, 5, 0}, {0, -1, 0}));
  // The layer hides the box from rays but not from overlap queries; only deactivating the object
  // removes it from those.
  EXPECT_EQ(Physics::OverlapSphere({3, 0, 0}, 0.1f).size(), 1u);
  box->SetActive(false);
  EXPECT_TRUE(Physics::OverlapSphere({3, 0, 0}, 0.1f).empty());
}

TEST_F(SceneComponents, ParticleBurstsRiseFadeAndEnd) {
  ParticleSystem* ps = nullptr;
  {
    BuildScope build;  // set up before it plays on enable, as a template would
    ps = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
    ps->burstCount = 10;
    ps->startLifetime = 0.5f;
  }
  ASSERT_EQ(ps->Billboards().size(), 10u);
  // Six frames at 60 fps are 0.1 s of the 0.5 s lifetime; the 30 further frames below bring it to
  // 0.6 s, past the end.
  Step(6);
  const auto& mid = ps->Billboards();
  ASSERT_EQ(mid.size(), 10u);
  EXPECT_LT(mid[0].color.a, 1.0f);
  EXPECT_GT(mid[0].position.y, 0.0f) << "bursts pop upwards first";
  Step(30);
  EXPECT_TRUE(ps->Billboards().empty());
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(SceneComponents, MeshesWhollyOutOfViewAreNotDrawnAndTheScreenIsClearedOnce) {
  auto display = Display::CreateNull(160, 240);
  Screen::SetSize(160, 240);
  GraphicsDevice& device = display->Device();
  Camera* cam = MakeCamera({0, 0, 6});
  auto material = std::make_shared<Material>("Unlit");
  auto cubeAt = [&](const char* name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    go->AddComponent<MeshFilter>()->sharedMesh = test::MakeCubeMesh(0.6f);
    go->AddComponent<MeshRenderer>()->sharedMaterial = material;
    return go;
  };
  struct Case {
    const char* name;
    Vector3 at;
    bool drawn;
  };
  // The cube is 0.6 wide, so its back face is at depth 6.3, where the view is widest for it: 2.43
  // to each side and 3.64 up. At x = -3 its right side is at -2.7, and at y = 4 its underside is
  // at 3.7, both just outside.
  const Case cases[] = {
      {"in front", {0.5f, 0.5f, 0}, true},
      {"half over the left edge", {-2.3f, 0, 0}, true},  // the view is ±2.31 wide at that depth
      {"wholly left", {-3.0f, 0, 0}, false},
      {"wholly above", {0, 4.0f, 0}, false},
      {"behind the camera", {0, 0, 8}, false},
      {"beyond the far plane", {0, 0, -2000}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* cube = cubeAt(c.name, c.at);
    SceneRenderer::RenderCameras(device);
    // Each render is presented before its counts are read, since LastFrameStats reports on the
    // finished frame.
    display->Present();
    EXPECT_EQ(device.LastFrameStats().drawCalls, c.drawn ? 1 : 0);
    EXPECT_EQ(device.LastFrameStats().clears, 1) << "the camera's clear is the frame's only one";
    // Bounds not recomputed since the vertices moved are not trusted to leave anything out.
    auto stale = std::make_shared<Mesh>(*test::MakeCubeMesh(0.6f));
    std::vector<Vector3> moved = stale->Vertices();
    // Moving the vertices by the negative of the object's position puts the shape at the world
    // origin, in view, while the old bounds still place it at the object. For the cube at x = -3
    // the vertices move by +3, and it has to be drawn although its old box is outside.
    for (Vector3& v : moved) v += Vector3(-c.at.x, -c.at.y, -c.at.z);
    stale->SetVertices(moved);
    cube->GetComponent<MeshFilter>()->sharedMesh = stale;
    SceneRenderer::RenderCameras(device);
    display->Present();
    EXPECT_EQ(device.LastFrameStats().drawCalls, 1);
    // Removed at once, so that the next case counts its own cube only.
    DestroyImmediate(cube);
  }

  // A camera that only clears depth leaves the colour clear to the frame.
  cam->clearFlags = CameraClearFlags::Depth;
  SceneRenderer::RenderCameras(device);
  display->Present();
  EXPECT_EQ(device.LastFrameStats().clears, 2);
  // With no camera the screen is still cleared, once.
  cam->SetEnabled(false);
  SceneRenderer::RenderCameras(device);
  display->Present();
  EXPECT_EQ(device.LastFrameStats().clears, 1);
  EXPECT_EQ(device.LastFrameStats().drawCalls, 0);
}

TEST_F(SceneComponents, MeshesBelowAMovingFrameAreLeftOutOfViewJustAsInWorldSpace) {
  auto display = Display::CreateNull(160, 240);
  Screen::SetSize(160, 240);
  GraphicsDevice& device = display->Device();
  MakeCamera({0, 0, 6});
  auto material = std::make_shared<Material>("Unlit");
  // The same cube twice, below a moving frame and below a plain transform posed alike.
  struct Copy {
    GameObject *root, *holder, *cube;
  };
  auto makeCopy = [&](bool movingFrame) {
    Copy c{};
    c.root = GameObject::Create("Frame");
    c.root->transform()->SetMovingFrame(movingFrame);
    c.holder = GameObject::Create("Holder", c.root->transform());
    c.cube = GameObject::Create("Cube", c.holder->transform());
    c.cube->AddComponent<MeshFilter>()->sharedMesh = test::MakeCubeMesh(0.6f);
    c.cube->AddComponent<MeshRenderer>()->sharedMaterial = material;
    return c;
  };
  Copy framed = makeCopy(true), plain = makeCopy(false);
  auto drawn = [&](const Copy& which) {
    // The copies are told apart by address, so this must be given framed or plain itself; a
    // duplicate of either would switch both cubes off. Just one is active at a time because they
    // lie in the same place and would be counted together.
    framed.cube->SetActive(&which == &framed);
    plain.cube->SetActive(&which == &plain);
    SceneRenderer::RenderCameras(device);
    display->Present();
    return device.LastFrameStats().drawCalls;
  };
  auto pose = [&](Vector3 position, Vector3 euler, Vector3 scale, Vector3 holderLocal, Vector3 cubeLocal) {
    for (Copy* c : {&framed, &plain}) {
      c->root->transform()->SetPosition(position);
      c->root->transform()->SetEulerAngles(euler);
      c->root->transform()->SetLocalScale(scale);
      c->holder->transform()->SetLocalPosition(holderLocal);
      c->cube->transform()->SetLocalPosition(cubeLocal);
    }
  };
  struct Case {
    const char* name;
    Vector3 framePosition, frameEuler, frameScale, cubeLocal;
    bool drawn;
  };
  // The view is about ±2.3 wide and ±3.5 high at the frame's depth.
  const Case cases[] = {
      {"at rest, in front", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0.5f, 0.5f, 0}, true},
      {"turned so the cube swings out to the left", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {0, 3.0f, 0}, false},
      {"turned so the cube swings into view", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {3.0f, 0, 0}, true},
      {"scaled so the cube leaves the top", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {0, 2.5f, 0}, false},
      {"scaled unevenly, still in view", {0, 0, 0}, {0, 0, 0}, {0.5f, 3, 1}, {2.0f, 0.5f, 0}, true},
      {"moved behind the camera", {0, 0, 9}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, false},
  };
  // A turn of 90 degrees about z takes (0, 3, 0) to (-3, 0, 0), past the left edge, and (3, 0, 0)
  // to (0, 3, 0), below the top. A scale of 2 lifts y = 2.5 to 5, out of view, while the uneven
  // scale takes (2, 0.5) to (1, 1.5).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pose(c.framePosition, c.frameEuler, c.frameScale, {0, 0, 0}, c.cubeLocal);
    EXPECT_EQ(drawn(plain), c.drawn ? 1 : 0);
    EXPECT_EQ(drawn(framed), c.drawn ? 1 : 0);
    // The same pose again: the cube's box in the frame's space is kept, and still right.
    EXPECT_EQ(drawn(framed), c.drawn ? 1 : 0);
  }
  // What lies between the frame and the mesh moves, and so does the mesh's own shape.
  pose({0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0});
  ASSERT_EQ(drawn(framed), 1);
  // The frame itself stays put here, so a box kept in its space has to be renewed when the holder
  // moves. At x = -4 the cube is out of view.
  framed.holder->transform()->SetLocalPosition({-4, 0, 0});
  EXPECT_EQ(drawn(framed), 0);
  framed.holder->transform()->SetLocalPosition({0, 0, 0});
  EXPECT_EQ(drawn(framed), 1);
  auto moved = std::make_shared<Mesh>(*test::MakeCubeMesh(0.6f));
  std::vector<Vector3> vertices = moved->Vertices();
  for (Vector3& v : vertices) v += Vector3(0, 5, 0);
  moved->SetVertices(vertices);
  // Without new bounds the mesh would still be drawn, as stale ones leave nothing out, even though
  // it now sits 5 units up.
  moved->RecalculateBounds();
  framed.cube->GetComponent<MeshFilter>()->sharedMesh = moved;
  EXPECT_EQ(drawn(framed), 0);
  // The renderer keeps the same mesh object and only its contents change, so a box remembered by
  // the mesh's identity alone would still leave it out.
  for (Vector3& v : vertices) v -= Vector3(0, 5, 0);
  moved->SetVertices(vertices);
  moved->RecalculateBounds();
  EXPECT_EQ(drawn(framed), 1) << "the same mesh, edited";
}
