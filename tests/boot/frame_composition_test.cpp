// The composed frame on real pixels: the interface is drawn over the 3D scene, so nothing of the
// scene (the thread included) can cross a label or a button.
#include "boot/game_session.h"
#include "content/primitives.h"
#include "core/game_controller.h"
#include "gui/gui_manager.h"
#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/render/material.h"
#include "platform/ui/ui_query.h"
#include "support/headless_session.h"

#include <gtest/gtest.h>

using namespace sw;

TEST(FrameComposition, TheInterfaceIsDrawnOverTheScene) {
  constexpr int WIDTH = 270, HEIGHT = 480;
  GameSession session(test::HeadlessSessionOptions(WIDTH, HEIGHT));
  ASSERT_TRUE(session.ok());
  if (session.displayMode() != DisplayMode::Headless) GTEST_SKIP() << "no headless GL ES 3 context on this machine";
  auto settled = [] {
    GUIManager* g = GUIManager::Instance();
    return g && g->ActiveScreen() && !g->IsTransactionShown() && GameController::Instance();
  };
  for (int i = 0; i < 600 && !settled(); ++i) session.Frame(1.0f / 60);
  ASSERT_TRUE(settled());
  session.Frame(1.0f / 60);

  // A red wall just in front of the game camera hides the whole scene.
  Camera* camera = GameController::Instance()->GameCamera();
  ASSERT_NE(camera, nullptr);
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetRotation(camera->transform()->rotation());
  wall->transform()->SetPosition(camera->transform()->position() + camera->transform()->forward() * -1.0f);
  auto red = std::make_shared<Material>("Unlit");
  red->SetColor("_Color", Color(1, 0, 0, 1));
  red->SetCullMode(CullMode::Off);
  wall->AddComponent<MeshFilter>()->sharedMesh = QuadMesh(4, 4);
  wall->AddComponent<MeshRenderer>()->sharedMaterial = red;
  session.Frame(1.0f / 60);
  const Image frame = session.CaptureFrame();

  auto isRed = [&](Vector2 p) {
    const Color c = frame.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    return c.r > 0.95f && c.g < 0.05f && c.b < 0.05f;
  };
  // Beside the controls the wall shows...
  EXPECT_TRUE(isRed({WIDTH * 0.08f, HEIGHT * 0.5f}));
  // ...and the restart button lies over it.
  std::optional<Vector2> restart = UIQuery::ButtonScreenCenter("RestartButton");
  ASSERT_TRUE(restart);
  EXPECT_FALSE(isRed(*restart));
}
