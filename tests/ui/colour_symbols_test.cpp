// The colour symbols in the real game: off until the player turns them on in the settings, kept
// for the next run, and then worn by the palette's buttons and, faintly, by the rings that shine
// for the selected colour until they are painted.
#include "coil/coil.h"
#include "coil/deform_element.h"
#include "model/saves/saves.h"
#include "stages/colour_symbol.h"
#include "stages/ring_symbol_decals.h"
#include "ui/color_palette_fixture.h"
#include "ui/gui_color_item.h"

#include <nlohmann/json.hpp>

#include <cmath>

using namespace sw;
using nlohmann::json;

namespace {

using test::THREE_COLOUR_LEVEL;

class ColourSymbols : public test::ColorPaletteTest {
 protected:
  RingSymbolDecals* decals = nullptr;

  /// Starts the level and holds the screen until the finish button leads into the colour stage.
  void ReachColourStage(std::vector<std::pair<std::string, std::string>> prefs = {}) {
    BootLevel(THREE_COLOUR_LEVEL, std::move(prefs));
    if (HasFatalFailure()) return;
    decals = stage->GetComponent<RingSymbolDecals>();
    ASSERT_NE(decals, nullptr);
    Finish();
    if (HasFatalFailure()) return;
    ASSERT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Color);
  }
  std::string Label(const std::string& name) {
    for (auto& [n, text] : UIQuery::ActiveLabels())
      if (n == name) return text;
    return "<none>";
  }
  /// The target rings still waiting for the active colour.
  std::vector<DeformElement*> Shining() const {
    std::vector<DeformElement*> out;
    for (DeformElement* ring : stage->TargetDeformElements())
      if (!ColorsEqual(ring->GetColor(), ring->TargetColor())) out.push_back(ring);
    return out;
  }
  /// Every decal sits on the front of a shining ring of its run: beside one along the axis, as far
  /// from the axis as the run's outermost ring (plus the lift), and on the camera's side.
  void ExpectDecalsOnShiningRings() {
    const std::vector<DeformElement*> shining = Shining();
    const Vector3 eye = GameController::Instance()->GameCamera()->transform()->position();
    for (const Vector3& p : decals->ShownPositions()) {
      const DeformElement* nearest = nullptr;
      for (DeformElement* ring : shining)
        if (!nearest ||
            std::fabs(ring->transform()->position().x - p.x) < std::fabs(nearest->transform()->position().x - p.x))
          nearest = ring;
      ASSERT_NE(nearest, nullptr);
      const Vector3 centre = nearest->transform()->position();
      EXPECT_LE(std::fabs(centre.x - p.x), decals->_ringSpacing) << "over a shining ring";
      const Vector3 out = p - centre;
      const float fromAxis = std::hypot(out.y, out.z);
      EXPECT_GE(fromAxis, nearest->CachedHeight()) << "outside the ring's surface";
      EXPECT_LE(fromAxis, nearest->CachedHeight() + 0.2f) << "and close to it";
      EXPECT_LT(glm::distance(p, eye), glm::distance(centre, eye)) << "on the side the camera sees";
    }
  }
};

TEST_F(ColourSymbols, OffByDefaultNothingWearsASymbol) {
  ReachColourStage();
  EXPECT_EQ(Saves::IsColourSymbols().Value(), 0);
  const std::vector<GUIColorItem*> shown = palette->ShownItems();
  ASSERT_EQ(shown.size(), 3u);
  ASSERT_FALSE(Shining().empty()) << "the first colour's rings shine";
  for (std::size_t pick : {0u, 1u, 2u}) {
    ASSERT_TRUE(Click("Color" + std::to_string(pick)));
    Frames(2);
    for (GUIColorItem* item : shown) EXPECT_FALSE(item->IsSymbolShown());
    EXPECT_EQ(decals->ShownCount(), 0);
    const json r = session->Report();
    EXPECT_EQ(r["palette"]["symbols"], nullptr);
    EXPECT_EQ(r["palette"]["ringSymbols"], 0);
    EXPECT_EQ(r["settings"]["colourSymbols"], 0);
  }
}

TEST_F(ColourSymbols, TheSwitchIsStoredAtOnceAndLastsIntoTheNextRun) {
  persistentPrefs = true;
  Boot({{"current_level_key", "1"}});
  ASSERT_TRUE(Click("SettingsButton"));
  EXPECT_EQ(Label("SymbolsButtonLabel"), "Off");
  EXPECT_EQ(session->Report()["settings"]["colourSymbolsLabel"], "Off");
  ASSERT_TRUE(Click("SymbolsButton"));
  EXPECT_EQ(Label("SymbolsButtonLabel"), "On");
  EXPECT_EQ(Saves::IsColourSymbols().Value(), 1);
  // Killed with the settings still up: the value was written by the press itself.
  EndRun();
  Boot();
  EXPECT_EQ(Saves::IsColourSymbols().Value(), 1);
  ASSERT_TRUE(Click("SettingsButton"));
  EXPECT_EQ(Label("SymbolsButtonLabel"), "On");
  json settings = session->Report()["settings"];
  EXPECT_EQ(settings["colourSymbols"], 1);
  EXPECT_EQ(settings["colourSymbolsLabel"], "On");
  // And off again, for the run after.
  ASSERT_TRUE(Click("SymbolsButton"));
  ASSERT_TRUE(Click("CloseButton"));
  EndRun();
  Boot();
  EXPECT_EQ(Saves::IsColourSymbols().Value(), 0);
}

TEST_F(ColourSymbols, OnTheButtonsAndTheShiningRingsWearTheColoursSymbol) {
  ReachColourStage({{"IS_COLOUR_SYMBOLS_KEY", "1"}});
  const std::vector<GUIColorItem*> shown = palette->ShownItems();
  ASSERT_EQ(shown.size(), 3u);
  const std::vector<Color>& colours = Progress()->UniqueColors();
  // Two blues: both crosses, the darker solid and the lighter hollow, so every button differs.
  const ColourMark expected[] = {{ColourSymbol::Cross, ColourShade::Solid},
                                 {ColourSymbol::Cross, ColourShade::Hollow},
                                 {ColourSymbol::Ring, ColourShade::Solid}};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_TRUE(shown[i]->IsSymbolShown()) << i;
    EXPECT_EQ(shown[i]->Mark().symbol, ColourSymbolFor(colours[i])) << i;
    EXPECT_EQ(shown[i]->Mark(), expected[i]) << i;
  }
  EXPECT_EQ(session->Report()["palette"]["symbols"], json::parse(R"(["cross", "hollow cross", "ring"])"));

  for (std::size_t pick : {2u, 0u, 1u}) {
    SCOPED_TRACE(pick);
    ASSERT_TRUE(Click("Color" + std::to_string(pick)));
    Frames(2);
    ASSERT_FALSE(Shining().empty());
    EXPECT_GE(decals->ShownCount(), 1);
    EXPECT_LE(decals->ShownCount(), static_cast<int>(Shining().size())) << "at most one decal per ring";
    EXPECT_EQ(decals->ShownMark(), shown[pick]->Mark()) << "the button's mark";
    EXPECT_EQ(session->Report()["palette"]["ringSymbols"], decals->ShownCount());
    ExpectDecalsOnShiningRings();
  }

  // Painted rings stop shining and lose their symbol; the last one painted takes the last decal.
  std::vector<DeformElement*> shining = Shining();
  for (std::size_t i = 0; i + 1 < shining.size(); ++i) shining[i]->SetColor(shining[i]->TargetColor());
  Frames(2);
  EXPECT_EQ(decals->ShownCount(), 1);
  ExpectDecalsOnShiningRings();
  shining.back()->SetColor(shining.back()->TargetColor());
  Frames(2);
  EXPECT_EQ(decals->ShownCount(), 0);

  // The palette and the decals go with the colour stage.
  ASSERT_TRUE(Click("Color0"));
  Frames(2);
  EXPECT_GE(decals->ShownCount(), 1);
  ASSERT_TRUE(Click("FinishButton"));
  Frames(2);
  ASSERT_EQ(CurrentLevel()->CurrentLevelState(), LevelState::Decoration);
  EXPECT_EQ(decals->ShownCount(), 0);
  EXPECT_EQ(session->Report()["palette"]["symbols"], nullptr);
}

}  // namespace
