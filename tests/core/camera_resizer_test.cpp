/*
 * Checks how the camera's position follows the screen's shape, first through the static factor
 * alone, then through a component on a live object. The factor blends from _maxPosition at 0
 * towards _defaultPosition, and a negative factor leaves the camera where it stood.
 */
#include "core/camera_resizer.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"

using namespace sw;

class CameraResizerTest : public test::EngineTest {};

TEST_F(CameraResizerTest, NarrowScreensPullTheCameraBackAlongTheLine) {
  EXPECT_NEAR(CameraResizer::PlacementFactor(1080, 2340), 0.176f, 1e-3f);
  EXPECT_LT(CameraResizer::PlacementFactor(1080, 1920), 0.0f) << "the reference screen leaves it alone";
  EXPECT_LT(CameraResizer::PlacementFactor(1536, 2048), 0.0f);
  EXPECT_FLOAT_EQ(CameraResizer::PlacementFactor(1000, 2500), 0.0f) << "0.4 is past the narrowest: the far end";

  Screen::SetSize(1080, 2340);
  GameObject* cam = GameObject::Create("Camera");
  cam->transform()->SetPosition({0, 1, 7});
  auto* r = cam->AddComponent<CameraResizer>();
  r->_defaultPosition = {0, 1, 7};
  r->_maxPosition = {0, 2, 10};
  Step();
  // A factor of 0.176 lies near the far end: 10 - 3 * 0.176 = 9.472.
  EXPECT_NEAR(cam->transform()->position().z, 10 + (7 - 10) * 0.176f, 1e-2f);
}

TEST_F(CameraResizerTest, AResizeMovesTheCameraAgainAndAWideScreenPutsItBack) {
  Screen::SetSize(1080, 1920);
  GameObject* cam = GameObject::Create("Camera");
  // 7.5 differs from the default 7, so a return to the wrong position would show.
  cam->transform()->SetPosition({0, 1, 7.5f});
  auto* r = cam->AddComponent<CameraResizer>();
  r->_defaultPosition = {0, 1, 7};
  r->_maxPosition = {0, 2, 10};
  Step();
  EXPECT_FLOAT_EQ(cam->transform()->position().z, 7.5f) << "wide enough: where the scene put it";
  Screen::SetSize(1000, 2500);
  // No step runs after SetSize, so the move must happen within the resize itself.
  EXPECT_FLOAT_EQ(cam->transform()->position().z, 10.0f) << "the narrowest: the far end";
  Screen::SetSize(1080, 1920);
  EXPECT_FLOAT_EQ(cam->transform()->position().z, 7.5f);
}
