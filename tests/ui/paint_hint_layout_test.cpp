// Where the colour stage's "swipe to paint" hint stands on screens of every shape a phone or a
// browser gives: its caption and its swiping hand between the palette's row and the top of the
// screen, never over a swatch (nor, below the row, the finish button), so a player can read it and
// still see and tap every colour.
#include "gui/gui_screen.h"
#include "platform/ui/rect_transform.h"
#include "support/game_harness.h"
#include "ui/gui_color_item.h"
#include "ui/gui_colors_controller.h"
#include "ui/gui_stage_tutorials.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace sw;

namespace {

// Level 14 (zero-based 13) has three colours: a row wider than the first level's one swatch.
constexpr int THREE_COLOUR_LEVEL = 13;

struct ScreenShape {
  const char* name;
  int width, height;
};

void PrintTo(const ScreenShape& s, std::ostream* out) { *out << s.name << " " << s.width << "x" << s.height; }

class PaintHintLayout : public test::GameTest, public ::testing::WithParamInterface<ScreenShape> {};

Rect ScreenRectOf(Transform* t) { return static_cast<RectTransform*>(t)->ScreenRect(); }

std::string Describe(const Rect& r) { return "[" + std::to_string(r.y) + ", " + std::to_string(r.y + r.height) + "]"; }

TEST_P(PaintHintLayout, StandsAboveThePalettesRowAndOnScreen) {
  const ScreenShape shape = GetParam();
  configure = [](SessionOptions& o) { o.startLevel = THREE_COLOUR_LEVEL; };
  Boot({}, shape.width, shape.height);
  GUIScreen* game = Gui()->FindScreen(ScreenTypes::Game);
  ASSERT_NE(game, nullptr);
  auto* palette = game->GetComponentInChildren<GUIColorsController>(true);
  auto* tutorial = game->GetComponentInChildren<GUIRecolorTutorial>(true);
  ASSERT_TRUE(palette && tutorial);

  const Vector2 middle{shape.width * 0.5f, shape.height * 0.5f};
  Down(middle);
  ASSERT_TRUE(RunUntil([this] { return HasButton("FinishButton"); }));
  Up(middle);
  ASSERT_TRUE(Click("FinishButton"));
  ASSERT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Color);
  ASSERT_TRUE(RunUntil([tutorial] { return tutorial->IsShown(); }));

  GameObject* hint = tutorial->_recolorTutorial.Get();
  ASSERT_NE(hint, nullptr);
  Transform* caption = hint->transform()->Find("PaintHintLabel");
  Transform* hand = hint->transform()->Find("Hand");
  ASSERT_TRUE(caption && hand);

  // The hand swings sideways, so only heights can keep it clear: the lowest of the hint's pieces
  // stands above the highest swatch (the picked one is drawn larger).
  const std::vector<GUIColorItem*> swatches = palette->ShownItems();
  ASSERT_EQ(swatches.size(), 3u);
  float rowTop = 0;
  for (GUIColorItem* s : swatches) {
    const Rect r = ScreenRectOf(s->transform());
    rowTop = std::max(rowTop, r.y + r.height);
  }
  for (Transform* piece : {caption, hand}) {
    const Rect r = ScreenRectOf(piece);
    EXPECT_GE(r.y, rowTop) << piece->gameObject()->name() << " at " << Describe(r)
                           << " reaches down into the palette's row, whose top is at " << rowTop;
    EXPECT_LE(r.y + r.height, static_cast<float>(shape.height)) << piece->gameObject()->name() << " runs off the top";
  }
  // The caption reads under the hand, not through it.
  EXPECT_LE(ScreenRectOf(caption).y + ScreenRectOf(caption).height, ScreenRectOf(hand).y + 1.0f)
      << "caption " << Describe(ScreenRectOf(caption)) << ", hand " << Describe(ScreenRectOf(hand));
}

INSTANTIATE_TEST_SUITE_P(Screens, PaintHintLayout,
                         ::testing::Values(ScreenShape{"Portrait9x16", 1080, 1920},
                                           ScreenShape{"Phone390x844at3", 1170, 2532},
                                           ScreenShape{"Phone20x9", 1080, 2400}, ScreenShape{"Small", 540, 960},
                                           ScreenShape{"Tablet3x4", 1536, 2048}),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
