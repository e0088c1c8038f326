/*
 * Checks how a canvas turns a screen size into its own units, and in what order active canvases
 * are listed. The first test sets the screen size before it reads the scale, because the factor
 * follows the current screen. The second adds canvases beside the fixture's own one, which is why
 * that one shows up in the expected lists.
 */
#include "platform/ui/canvas.h"

#include "platform/ui/ui_test_support.h"

#include <cmath>

using namespace sw;
using namespace sw::test;

namespace {

class CanvasTest : public UITest {};

struct ScalerCase {
  int width, height;
  // -1 leaves the choice to the scaler, 0 follows the width, 1 follows the height, and a value
  // between blends the two.
  float match;
  float scale;
  Vector2 canvasSize;
};

TEST_F(CanvasTest, Canvas_ScalerMatchesWidthOnPhonesAndHeightOnTablets) {
  // The width ratio 1536 / 1440 is about 1.067 and the height ratio is 2048 / 2560 = 0.8; the root
  // of their product is about 0.924.
  const float HALF_WAY = std::sqrt(1536.0f / 1440 * 0.8f);
  // With -1 the smaller ratio wins: 1080 by 2340 gives 0.75 against 0.914, and 1536 by 2048 gives
  // 1.067 against 0.8.
  const ScalerCase cases[] = {
      {1080, 1920, -1, 0.75f, {1440, 2560}},                             // 9:16
      {1080, 2340, -1, 0.75f, {1440, 3120}},                             // 9:19.5: taller canvas, same width
      {1080, 2520, -1, 0.75f, {1440, 3360}},                             // 9:21
      {1536, 2048, -1, 0.8f, {1920, 2560}},                              // 3:4: height matched so everything fits
      {1440, 2560, -1, 1.0f, {1440, 2560}},                              // the reference itself
      {1536, 2048, 0, 1536.0f / 1440, {1440, 1920}},                     // forced to width
      {1080, 2340, 1, 2340.0f / 2560, {1080 / (2340.0f / 2560), 2560}},  // forced to height
      {1536, 2048, 0.5f, HALF_WAY, {1536 / HALF_WAY, 2048 / HALF_WAY}},  // the geometric mean of both
  };
  auto* c = canvas->GetComponent<Canvas>();
  for (const ScalerCase& k : cases) {
    SCOPED_TRACE(testing::Message() << k.width << "x" << k.height << " match " << k.match);
    Screen::SetSize(k.width, k.height);
    c->matchWidthOrHeight = k.match;
    EXPECT_NEAR(c->scaleFactor(), k.scale, 1e-4);
    EXPECT_NEAR(c->CanvasSize().x, k.canvasSize.x, 0.05);
    EXPECT_NEAR(c->CanvasSize().y, k.canvasSize.y, 0.05);
    // The canvas's own rect is the screen divided by the factor.
    EXPECT_TRUE(RectNear(RT(canvas)->CanvasRect(), {0, 0, k.canvasSize.x, k.canvasSize.y}, 0.05f));
    EXPECT_TRUE(RectNear(RT(canvas)->ScreenRect(), {0, 0, float(k.width), float(k.height)}, 0.05f));
  }
}

TEST_F(CanvasTest, Canvas_ListsActiveCanvasesBySortingOrder) {
  GameObject* top = MakeCanvas("Top", 5);
  GameObject* bottom = MakeCanvas("Bottom", -1);
  // A canvas under another canvas is active but not a root, so it is in the first list and absent
  // from the second.
  GameObject* nested = CreateUIObject("Nested", canvas->transform());
  nested->AddComponent<Canvas>();
  auto names = [](const std::vector<Canvas*>& list) {
    std::vector<std::string> out;
    for (Canvas* c : list) out.push_back(c->name());
    return out;
  };
  EXPECT_THAT(names(Canvas::ActiveCanvases()), testing::ElementsAre("Bottom", "Canvas", "Nested", "Top"));
  EXPECT_THAT(names(Canvas::RootCanvases()), testing::ElementsAre("Bottom", "Canvas", "Top"));
  // Deactivating the object and disabling just the component both take a canvas off the list.
  top->SetActive(false);
  bottom->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_THAT(names(Canvas::RootCanvases()), testing::ElementsAre("Canvas"));
}

}  // namespace
