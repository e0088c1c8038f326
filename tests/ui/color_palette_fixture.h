#pragma once
// The real game booted into a level, with its colour palette and its colour stage at hand, and a
// player's way through the level's stages: hold until the finish button shows, then press it.
#include "core/gameplay_controller.h"
#include "scoring/coil_progress_controller.h"
#include "stages/gameplay_stage_recolor.h"
#include "support/game_harness.h"
#include "ui/gui_colors_controller.h"

#include <string>
#include <utility>
#include <vector>

namespace sw::test {

// Level 14 (zero-based 13) has three colours: navy, sky blue and white.
inline constexpr int THREE_COLOUR_LEVEL = 13;

class ColorPaletteTest : public GameTest {
 protected:
  GUIColorsController* palette = nullptr;
  GameplayStageRecolor* stage = nullptr;

  void BootLevel(int level, std::vector<std::pair<std::string, std::string>> prefs = {}) {
    configure = [level](SessionOptions& o) { o.startLevel = level; };
    Boot(std::move(prefs));
    palette = Gui()->FindScreen(ScreenTypes::Game)->GetComponentInChildren<GUIColorsController>(true);
    ASSERT_NE(palette, nullptr);
    stage = dynamic_cast<GameplayStageRecolor*>(GameplayController::Instance()->GetStageByType(LevelState::Color));
    ASSERT_NE(stage, nullptr);
  }
  static CoilProgressController* Progress() {
    return GameController::Instance()->GetCoil()->GetComponent<CoilProgressController>();
  }
  /// Holds the screen until the finish button shows, then presses it.
  void Finish() {
    if (!HasButton("FinishButton")) {
      Down({540, 1400});
      ASSERT_TRUE(RunUntil([this] { return HasButton("FinishButton"); }));
      Up({540, 1400});
    }
    ASSERT_TRUE(Click("FinishButton"));
    Frames(2);
  }
  bool RowShown() const { return palette->_root.Get()->activeInHierarchy(); }
};

}  // namespace sw::test
