/*
 * Checks where rects end up for given anchors, pivots, offsets, sizes and scales, in canvas units
 * and in screen pixels. Tests build small trees under the fixture's canvas, set them up through
 * RectTransform and compare the resulting rects with numbers worked out by hand. The origin is the
 * bottom-left corner and y grows upwards. Some tests read a rect, change something above it and
 * read it again, so a value kept from the first read would make them fail.
 */
#include "platform/ui/rect_transform.h"

#include "platform/ui/ui_test_support.h"

#include <functional>

using namespace sw;
using namespace sw::test;

namespace {

// One layout: setup changes a new object that still has its default values, and canvasRect is the
// result in canvas units.
struct LayoutCase {
  const char* name;
  std::function<void(RectTransform&)> setup;
  Rect canvasRect;
};

class RectTransformTest : public UITest {};

// Children of the 1440 × 2560 canvas.
TEST_F(RectTransformTest, RectTransform_PlacesByAnchorsPivotPositionAndSize) {
  // The pivot is placed at the anchor point plus the anchored position, and the rect is laid
  // around it. For the off-centre pivot that is 720 + 100 = 820 across, so the left edge is 820 -
  // 0.25 * 400 = 720, and the bottom edge is 1280 - 0.75 * 200 = 1130.
  const LayoutCase cases[] = {
      {"centred default", [](RectTransform&) {}, {670, 1230, 100, 100}},
      {"bottom-left corner",
       [](RectTransform& r) {
         r.SetAnchors({0, 0}, {0, 0});
         r.SetPivot({0, 0});
         r.SetAnchoredPosition({10, 20});
         r.SetSizeDelta({200, 100});
       },
       {10, 20, 200, 100}},
      {"top-right corner, inward offset",
       [](RectTransform& r) {
         r.SetAnchors({1, 1}, {1, 1});
         r.SetPivot({1, 1});
         r.SetAnchoredPosition({-10, -20});
         r.SetSizeDelta({200, 100});
       },
       {1230, 2440, 200, 100}},
      {"off-centre pivot",
       [](RectTransform& r) {
         r.SetPivot({0.25f, 0.75f});
         r.SetAnchoredPosition({100, 0});
         r.SetSizeDelta({400, 200});
       },
       {720, 1130, 400, 200}},
      {"full stretch", [](RectTransform& r) { r.Stretch(); }, {0, 0, 1440, 2560}},
      {"stretch with insets", [](RectTransform& r) { r.Stretch(10, 20, 30, 40); }, {10, 20, 1400, 2500}},
      {"stretch with insets, corner pivot",
       [](RectTransform& r) {
         // Insets are measured from the parent's edges in the order left, bottom, right, top, so
         // the pivot must not change the result: 1440 - 10 - 30 = 1400 and 2560 - 20 - 40 = 2500.
         r.SetPivot({1, 0});
         r.Stretch(10, 20, 30, 40);
       },
       {10, 20, 1400, 2500}},
      {"top bar stretched across",
       [](RectTransform& r) {
         // Where the anchors are apart, the size delta is added to the distance between them: 1440
         // - 100 = 1340 wide. On the other axis they coincide, so 200 is the height itself,
         // hanging from 2560 - 50 = 2510 down to 2310.
         r.SetAnchors({0, 1}, {1, 1});
         r.SetPivot({0.5f, 1});
         r.SetAnchoredPosition({0, -50});
         r.SetSizeDelta({-100, 200});
       },
       {50, 2310, 1340, 200}},
      {"anchor range as a share of the parent",
       [](RectTransform& r) {
         // The anchors span half the width, 0.25 * 1440 = 360 to 1080, and a delta of 0 keeps
         // exactly that.
         r.SetAnchors({0.25f, 0.5f}, {0.75f, 0.5f});
         r.SetSizeDelta({0, 300});
       },
       {360, 1130, 720, 300}},
      {"placed at the bottom-right",
       [](RectTransform& r) {
         // Place uses its first argument as both anchor and pivot, so the rect's own corner sits
         // at the parent's corner: 1440 - 20 - 300 = 1120.
         r.Place({1, 0}, {300, 100}, {-20, 30});
       },
       {1120, 30, 300, 100}},
      {"scaled around its pivot",
       [](RectTransform& r) {
         r.Place({0, 0}, {400, 200}, {100, 100});
         // The pivot corner at 100, 100 stays put and only the extent is halved.
         r.SetLocalScale({0.5f, 0.5f, 1});
       },
       {100, 100, 200, 100}},
      {"scaled around a centred pivot",
       [](RectTransform& r) {
         r.SetSizeDelta({400, 200});
         // Around the centre both edges move: 400 * 0.5 = 200 wide starts at 720 - 100 = 620, and
         // 200 * 2 = 400 high starts at 1280 - 200 = 1080.
         r.SetLocalScale({0.5f, 2.0f, 1});
       },
       {620, 1080, 200, 400}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = CreateUIObject(c.name, canvas->transform());
    c.setup(*RT(go));
    EXPECT_TRUE(RectNear(RT(go)->CanvasRect(), c.canvasRect));
    const Rect px{c.canvasRect.x * SCALE, c.canvasRect.y * SCALE, c.canvasRect.width * SCALE,
                  c.canvasRect.height * SCALE};
    EXPECT_TRUE(RectNear(RT(go)->ScreenRect(), px));
  }
}

TEST_F(RectTransformTest, RectTransform_LocalRectHasThePivotAtTheOrigin) {
  GameObject* go = CreateUIObject("Box", canvas->transform());
  // With this pivot a quarter of the width lies to the left of the origin and the whole height
  // below it, hence -100 and -200.
  RT(go)->SetPivot({0.25f, 1.0f});
  RT(go)->SetSizeDelta({400, 200});
  EXPECT_TRUE(RectNear(RT(go)->rect(), {-100, -200, 400, 200}));
  RT(go)->SetLocalScale({2, 2, 1});  // scale shows in the canvas rect, not in the local one
  EXPECT_TRUE(RectNear(RT(go)->rect(), {-100, -200, 400, 200}));
}

TEST_F(RectTransformTest, RectTransform_NestedRectsFollowTheirParentAndItsScale) {
  GameObject* panel = CreateUIObject("Panel", canvas->transform());
  // The panel's centre is at 720 + 100 = 820 across and 1280 up, and the scaling below works
  // around this point.
  RT(panel)->Place({0.5f, 0.5f}, {800, 400}, {100, 0});
  GameObject* fill = CreateUIObject("Fill", panel->transform());
  RT(fill)->Stretch(10, 10, 10, 10);
  GameObject* badge = CreateUIObject("Badge", panel->transform());
  RT(badge)->Place({1, 0}, {100, 50});
  GameObject* dot = CreateUIObject("Dot", badge->transform());
  // The badge spans 1120 to 1220 and 1080 to 1130, so its centre is 1170, 1105 and the dot starts
  // 10 units before that on both axes.
  RT(dot)->Place({0.5f, 0.5f}, {20, 20});

  EXPECT_TRUE(RectNear(RT(panel)->CanvasRect(), {420, 1080, 800, 400}));
  EXPECT_TRUE(RectNear(RT(fill)->CanvasRect(), {430, 1090, 780, 380}));
  EXPECT_TRUE(RectNear(RT(badge)->CanvasRect(), {1120, 1080, 100, 50}));
  EXPECT_TRUE(RectNear(RT(dot)->CanvasRect(), {1160, 1095, 20, 20}));

  // A press squash of the panel shrinks everything in it towards the panel's pivot (its centre).
  RT(panel)->SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_TRUE(RectNear(RT(panel)->CanvasRect(), {620, 1180, 400, 200}));
  EXPECT_TRUE(RectNear(RT(fill)->CanvasRect(), {625, 1185, 390, 190}));
  // The badge hangs on the panel's right edge, now at 820 + 200 = 1020, and is half as wide, so it
  // starts at 970.
  EXPECT_TRUE(RectNear(RT(badge)->CanvasRect(), {970, 1180, 50, 25}));
  // Scales multiply down the tree, each around its own pivot.
  RT(badge)->SetLocalScale({2, 2, 1});
  EXPECT_TRUE(RectNear(RT(badge)->CanvasRect(), {920, 1180, 100, 50}));
  // The factors 0.5 and 2 cancel out, so the dot has its full size again, centred in the badge at
  // 970, 1205.
  EXPECT_TRUE(RectNear(RT(dot)->CanvasRect(), {960, 1195, 20, 20}));
}

TEST_F(RectTransformTest, RectTransform_FollowsChangesAfterBeingRead) {
  GameObject* panel = CreateUIObject("Panel", canvas->transform());
  RT(panel)->Place({0, 0}, {800, 400});
  GameObject* child = CreateUIObject("Child", panel->transform());
  RT(child)->Stretch();
  // This read comes before the changes on purpose: a rect worked out once must not survive a
  // change to its parent.
  ASSERT_TRUE(RectNear(RT(child)->CanvasRect(), {0, 0, 800, 400}));

  RT(panel)->SetSizeDelta({600, 300});
  EXPECT_TRUE(RectNear(RT(child)->CanvasRect(), {0, 0, 600, 300}));

  // A taller phone: the canvas grows in height and stretched rects follow it.
  RT(panel)->Stretch();
  // The scale stays at 1080 / 1440 = 0.75, so the canvas height becomes 2340 / 0.75 = 3120.
  Screen::SetSize(1080, 2340);
  EXPECT_TRUE(RectNear(RT(child)->CanvasRect(), {0, 0, 1440, 3120}));
  EXPECT_TRUE(RectNear(RT(child)->ScreenRect(), {0, 0, 1080, 2340}));

  // Moving the child under another parent lays it out there.
  GameObject* other = CreateUIObject("Other", canvas->transform());
  RT(other)->Place({1, 1}, {100, 100});
  // The child keeps its full stretch and so fills the new parent, whose corner is at 1440 - 100 =
  // 1340 and 3120 - 100 = 3020.
  RT(child)->SetParent(RT(other), false);
  EXPECT_TRUE(RectNear(RT(child)->CanvasRect(), {1340, 3020, 100, 100}));
}

TEST_F(RectTransformTest, RectTransform_MapsScreenPointsIntoItsRect) {
  GameObject* go = CreateUIObject("Box", canvas->transform());
  RT(go)->Place({0, 0}, {400, 200}, {100, 100});
  const Vector2 inside = Px({150, 150});
  ASSERT_TRUE(RT(go)->ScreenToLocalPoint(inside).has_value());
  // Local points count from the pivot, here the bottom-left corner at 100, so 150 on the canvas
  // becomes 50.
  EXPECT_NEAR(RT(go)->ScreenToLocalPoint(inside)->x, 50, 1e-3);
  EXPECT_TRUE(RT(go)->ContainsScreenPoint(inside));
  EXPECT_FALSE(RT(go)->ContainsScreenPoint(Px({550, 150})));
  // Squashed to nothing mid-animation, it has no inside.
  RT(go)->SetLocalScale({0, 1, 1});
  // A zero scale cannot be undone to get a local point, so the result is empty, and callers have
  // to test it before use.
  EXPECT_FALSE(RT(go)->ScreenToLocalPoint(inside).has_value());
  // Even a point on the line the rect has collapsed to does not count as inside.
  EXPECT_FALSE(RT(go)->ContainsScreenPoint(Px({100, 150})));
}

TEST_F(RectTransformTest, RectTransform_WithoutACanvasLaysOutInTheScreen) {
  GameObject* loose = CreateUIObject("Loose", nullptr);
  // The top inset of 1280 leaves the lower half of the 2560 units. The scale of 0.75 applies
  // without a canvas too: 1280 units become 960 pixels.
  RT(loose)->Stretch(0, 0, 0, 1280);
  EXPECT_TRUE(RectNear(RT(loose)->CanvasRect(), {0, 0, 1440, 1280}));
  EXPECT_TRUE(RectNear(RT(loose)->ScreenRect(), {0, 0, 1080, 960}));
}

}  // namespace
