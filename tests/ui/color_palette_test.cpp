// The colour palette and the level's road to its result, in the real game: the palette offers the
// level's colours in the colour stage only, the first is active as the stage begins, a tap makes
// another the brush's, and the finish button leads through the stages to the result.
#include "coil/coil.h"
#include "coil/deform_element.h"
#include "stages/brush.h"
#include "ui/color_palette_fixture.h"
#include "ui/gui_color_item.h"

#include <nlohmann/json.hpp>

using namespace sw;
using nlohmann::json;

namespace {

using ColorPalette = test::ColorPaletteTest;
using test::THREE_COLOUR_LEVEL;

TEST_F(ColorPalette, ShowsTheLevelsColoursInTheColourStageWithTheFirstActive) {
  BootLevel(THREE_COLOUR_LEVEL);
  EXPECT_FALSE(RowShown()) << "hidden while the thread is wound";
  EXPECT_EQ(session->Report()["palette"]["active"], nullptr);
  Finish();
  ASSERT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Color);
  ASSERT_TRUE(RowShown());

  const std::vector<Color>& colors = Progress()->UniqueColors();
  ASSERT_EQ(colors.size(), 3u);
  std::vector<GUIColorItem*> shown = palette->ShownItems();
  ASSERT_EQ(shown.size(), colors.size()) << "one button per colour, the rest hidden";
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_TRUE(ColorsEqual(shown[i]->GetColor(), colors[i])) << i;
  EXPECT_EQ(palette->ActiveItem(), shown[0]);
  EXPECT_TRUE(ColorsEqual(stage->ActiveColor(), colors[0]));
  EXPECT_TRUE(ColorsEqual(stage->GetBrush()->GetColor(), colors[0]));
  for (GUIColorItem* item : shown)
    EXPECT_FLOAT_EQ(item->transform()->localScale().x, item == shown[0] ? item->_activeScale : item->_defaultScale);

  const json p = session->Report()["palette"];
  EXPECT_EQ(p["active"], 0);
  EXPECT_EQ(p["colors"].size(), 3u);
}

TEST_F(ColorPalette, ATapMakesItsColourTheBrushsAndTheShineFollows) {
  BootLevel(THREE_COLOUR_LEVEL);
  Finish();
  std::vector<GUIColorItem*> shown = palette->ShownItems();
  ASSERT_EQ(shown.size(), 3u);
  // Picked in any order, and the selected one again: each tap makes its colour the active one.
  for (std::size_t pick : {2u, 1u, 1u, 0u}) {
    ASSERT_TRUE(Click("Color" + std::to_string(pick)));
    Frames(1);
    EXPECT_EQ(palette->ActiveItem(), shown[pick]);
    EXPECT_TRUE(ColorsEqual(stage->GetBrush()->GetColor(), shown[pick]->GetColor()));
    EXPECT_EQ(session->Report()["palette"]["active"], static_cast<int>(pick));
    for (GUIColorItem* item : shown) EXPECT_EQ(item->IsSelected(), item == shown[pick]);
    // The rings that shine are those whose target is the picked colour.
    ASSERT_FALSE(stage->TargetDeformElements().empty());
    for (DeformElement* ring : stage->TargetDeformElements())
      EXPECT_TRUE(ColorsEqual(ring->TargetColor(), shown[pick]->GetColor()));
  }
}

TEST_F(ColorPalette, TheFinishButtonLeadsThroughColourAndDecorationToTheResult) {
  BootLevel(0);
  json r = session->Report();
  EXPECT_EQ(r["result"], nullptr);
  Finish();
  EXPECT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Color);
  Finish();
  EXPECT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Decoration);
  EXPECT_FALSE(RowShown()) << "the palette goes with the colour stage";
  EXPECT_EQ(session->Report()["result"], nullptr) << "no result before the last press";
  Finish();
  ASSERT_TRUE(RunUntil([] { return CurrentLevel()->ResultInfo().has_value(); }));
  const LevelResultInfo& result = *CurrentLevel()->ResultInfo();
  r = session->Report();
  EXPECT_FLOAT_EQ(r["result"]["progress"].get<float>(), result._progress);
  EXPECT_EQ(r["result"]["stars"], result._stars);
  EXPECT_EQ(r["result"]["reward"], result._resultProgressInfo._reward);
  EXPECT_EQ(r["result"]["levelNumber"], 0);
  EXPECT_TRUE(r["result"]["tier"].is_number());
  // The result is what the level's own settings give at its progress, and it is built once: the
  // result screen takes the finish button's place.
  const LevelResultInfo again = CurrentLevel()->BuildResult(result._progress);
  EXPECT_EQ(again._stars, result._stars);
  Frames(30);
  EXPECT_FALSE(HasButton("FinishButton"));
  EXPECT_EQ(session->Report()["screen"], "Result");
  EXPECT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Result);
  EXPECT_FLOAT_EQ(CurrentLevel()->ResultInfo()->_progress, result._progress);
}

}  // namespace
