// The placeholder screen (settings) is a card over the dimmed scene: nothing it
// draw across the whole screen is opaque, and the dim still catches the touches meant for the scene.
#include "gui/gui_screen.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "support/game_harness.h"

using namespace sw;

class CardScreens : public test::GameTest {};

TEST_F(CardScreens, DimTheSceneInsteadOfHidingIt) {
  Boot({{"current_level_key", "1"}});
  for (ScreenTypes type : {ScreenTypes::Settings}) {
    SCOPED_TRACE(static_cast<int>(type));
    Gui()->ShowScreen(type);
    WaitForCoverToLift();
    GUIScreen* screen = Gui()->ActiveScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->ScreenType(), type);
    int fullScreen = 0;
    for (UIImage* image : screen->gameObject()->GetComponentsInChildren<UIImage>()) {
      const Rect r = image->rectTransform()->ScreenRect();
      if (r.x > 0 || r.y > 0 || r.width < 1080 || r.height < 1920) continue;
      ++fullScreen;
      EXPECT_LT(image->color.a, 0.8f) << image->gameObject()->name() << " hides the scene";
      EXPECT_GT(image->color.a, 0.2f) << image->gameObject()->name() << " hardly dims the scene";
      EXPECT_TRUE(image->raycastTarget) << "touches would reach the scene behind the card";
    }
    EXPECT_EQ(fullScreen, 1);
  }
}
