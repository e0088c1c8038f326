// Every shipped level, as the build made it from assets/levels: its target record and its
// catalogue entry hold what the game relies on.
#include "content/coil/coil_content.h"
#include "content/decorations/decoration_kinds.h"
#include "content/levels/colour_vision.h"
#include "content/levels/level_catalogue.h"
#include "content/levels/level_templates.h"
#include "model/saves/saves.h"
#include "platform/storage/memory_preference_store.h"
#include "platform/storage/paths.h"
#include "scoring/coil_progress_controller.h"
#include "scoring/spools_targets_controller.h"
#include "stages/colour_symbol.h"

#include "support/tuning_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

using namespace sw;

namespace {

// Loads the shipped catalogue and target records anew for each test. The two are joined by level
// index: a level's record is the one whose id is TargetId of its index.
class ShippedLevels : public ::testing::Test {
 protected:
  MemoryPreferenceStore store;
  Paths paths;
  std::optional<LevelCatalogue> catalogue;
  std::optional<SpoolsTargetsStorage> targets;

  void SetUp() override {
    test::LoadShippedTuning();
    // Both folders, the source assets and the generated ones, are in place before Saves is
    // installed and anything is loaded through the paths.
    paths.SetResourcesDir(SPOOLWRIGHT_ASSETS_DIR);
    paths.AddResourcesDir(SPOOLWRIGHT_GENERATED_ASSETS_DIR);
    Saves::Install(store, paths);
    catalogue = LevelCatalogue::LoadPackaged();
    targets = Saves::LoadFromResources<SpoolsTargetsStorage>(SpoolsTargetsController::STORAGE_FILE_NAME);
    // A fatal failure in SetUp keeps the test body from running, so the tests use catalogue and
    // targets without checking them again.
    ASSERT_TRUE(catalogue);
    ASSERT_TRUE(targets);
  }
  // Runs before the fixture's members are destroyed, so Saves is reset while the store and paths
  // it was installed with still exist.
  void TearDown() override { Saves::ResetForTests(); }

  // Returns all matches, so a missing record shows as an empty list and a duplicate as two. The
  // pointers lead into targets and hold only while its list is left alone.
  std::vector<const SpoolTargetInfo*> RecordsOf(int index) const {
    std::vector<const SpoolTargetInfo*> out;
    for (const SpoolTargetInfo& t : targets->_targetInfos)
      if (t._id == SpoolsTargetsController::TargetId(index)) out.push_back(&t);
    return out;
  }
  // Keeps the order of first appearance: rings coloured A, A, B, A give A, B. Collision indices
  // and marks in the tests below refer to positions in this list.
  static std::vector<Color> DistinctColours(const SpoolTargetInfo& t) {
    std::vector<Color> out;
    for (const CustomColor& c : t._colors)
      if (std::find(out.begin(), out.end(), c.ToColor()) == out.end()) out.push_back(c.ToColor());
    return out;
  }
};

TEST_F(ShippedLevels, EveryLevelHasExactlyOneTargetAndEveryTargetALevel) {
  ASSERT_GE(catalogue->_levels.size(), 30u);
  std::set<int> indices;
  for (const LevelTemplateInfo& level : catalogue->_levels) {
    EXPECT_TRUE(indices.insert(level._index).second) << "index " << level._index << " twice";
    EXPECT_EQ(RecordsOf(level._index).size(), 1u) << level._name;
  }
  // With unique indices and one record found for each level, equal totals leave no record over
  // that belongs to no level.
  EXPECT_EQ(targets->_targetInfos.size(), catalogue->_levels.size());
  EXPECT_EQ(LevelTemplates().size(), catalogue->_levels.size()) << "one template per catalogue entry";
}

TEST_F(ShippedLevels, EachTargetFitsTheCoilAndAsksForSomeWinding) {
  const CoilLayout& L = CoilContent::Layout();
  for (const LevelTemplateInfo& level : catalogue->_levels) {
    SCOPED_TRACE(level._name);
    auto records = RecordsOf(level._index);
    ASSERT_EQ(records.size(), 1u);
    const SpoolTargetInfo& t = *records[0];
    ASSERT_EQ(t._targetHeights.size(), static_cast<std::size_t>(L.ringCount));
    ASSERT_EQ(t._colors.size(), static_cast<std::size_t>(L.ringCount));
    int eligible = 0;
    for (float h : t._targetHeights) {
      EXPECT_GE(h, L.coreRadius - 0.005f);
      EXPECT_LE(h, 0.62f) << "inside the spool body's flanges";
      // Counts the rings that rise at least MIN_RISE above the core; a target may leave other
      // rings at core height, but not all of them.
      eligible += h - L.coreRadius >= CoilProgressController::MIN_RISE ? 1 : 0;
    }
    EXPECT_GE(eligible, 1) << "no ring rises: the form and colour measures would have nothing to measure";
    EXPECT_EQ(t._materialId, level._materialId);
  }
}

TEST_F(ShippedLevels, DistinctColoursAreFarEnoughApartForThePalette) {
  for (const LevelTemplateInfo& level : catalogue->_levels) {
    SCOPED_TRACE(level._name);
    const std::vector<Color> colours = DistinctColours(*RecordsOf(level._index).at(0));
    EXPECT_LE(colours.size(), 5u);
    for (std::size_t i = 0; i < colours.size(); ++i) {
      EXPECT_NE(colours[i], Color::Black());
      for (std::size_t j = i + 1; j < colours.size(); ++j) {
        const Color &a = colours[i], &b = colours[j];
        // The widest gap in a single channel decides: colours equal in red and green but 0.04
        // apart in blue pass, while gaps of 0.02 in all three channels fail.
        EXPECT_GE(std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}), 0.03f);
      }
    }
  }
}

TEST_F(ShippedLevels, ColoursStayApartForColourBlindPlayersOrWearDifferentSymbols) {
  auto hex = [](const Color& c) {
    // Room for exactly '#', six digits and the terminator, which suits channels from 0 to 1.
    // Rounding makes 0.5 come out as 80, since 127.5 goes to 128.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    return std::string(text);
  };
  int resolvedBySymbols = 0;
  for (const LevelTemplateInfo& level : catalogue->_levels) {
    SCOPED_TRACE(level._name);
    const std::vector<Color> colours = DistinctColours(*RecordsOf(level._index).at(0));
    for (const ColourCollision& c : FindColourCollisions(colours)) {
      // A close pair is acceptable when its symbols differ; it is counted, and only a pair sharing
      // a symbol fails the test.
      if (c.symbolsDiffer) {
        ++resolvedBySymbols;
        continue;
      }
      ADD_FAILURE() << hex(colours[static_cast<std::size_t>(c.first)]) << " and "
                    << hex(colours[static_cast<std::size_t>(c.second)]) << " are " << c.difference << " apart for "
                    << ColourVisionName(c.vision) << " (at least " << MIN_COLOUR_DIFFERENCE
                    << " wanted) and wear the same symbol";
    }
  }
  // The shipped levels do lean on the symbols (yellow beside amber, navy beside plum): the check
  // above is not passing only because no pair ever comes close.
  EXPECT_GT(resolvedBySymbols, 0);
  // And every button of a palette wears a mark of its own.
  for (const LevelTemplateInfo& level : catalogue->_levels) {
    // Stricter than the check above: marks must differ between any two colours of a level, however
    // far apart the colours are.
    const std::vector<ColourMark> marks = ColourMarksFor(DistinctColours(*RecordsOf(level._index).at(0)));
    for (std::size_t i = 0; i < marks.size(); ++i)
      for (std::size_t j = i + 1; j < marks.size(); ++j)
        EXPECT_FALSE(marks[i] == marks[j]) << level._name << ": two buttons wear " << ColourMarkName(marks[i]);
  }
}

TEST_F(ShippedLevels, EveryDecorationIsAKindOfTheCatalogueAndSitsOnWoundThread) {
  std::set<std::string> kinds;
  for (const DecorationKind& kind : DecorationContent::Kinds()) kinds.insert(kind.id);
  const CoilLayout& L = CoilContent::Layout();
  for (const LevelTemplateInfo& level : catalogue->_levels) {
    SCOPED_TRACE(level._name);
    const SpoolTargetInfo& t = *RecordsOf(level._index).at(0);
    for (const DecorationInfo& d : t._decorationInfos) {
      EXPECT_TRUE(kinds.count(d._id)) << d._id;
      // Finds the ring whose centre is closest in x. With rings at 0, 0.1 and 0.2, a decoration at
      // 0.14 belongs to ring 1; on a tie the lower index stays, as the comparison is strict.
      int nearest = 0;
      for (int i = 1; i < L.ringCount; ++i)
        if (std::fabs(L.RingX(i) - d._localPosition.x) < std::fabs(L.RingX(nearest) - d._localPosition.x)) nearest = i;
      EXPECT_GE(t._targetHeights[static_cast<std::size_t>(nearest)] - L.coreRadius, 0.01f) << d._id;
    }
  }
}

TEST_F(ShippedLevels, TiersAndStarsRiseAndTheKeyHangsOverARisingRing) {
  const CoilLayout& L = CoilContent::Layout();
  for (const LevelTemplateInfo& level : catalogue->_levels) {
    SCOPED_TRACE(level._name);
    const auto& tiers = level._progressSettings.ResultProgressInfos();
    ASSERT_FALSE(tiers.empty());
    for (std::size_t i = 1; i < tiers.size(); ++i) {
      // Neighbouring tiers may share a target progress, but the reward has to grow at every step.
      EXPECT_GE(tiers[i]._targetProgress, tiers[i - 1]._targetProgress);
      EXPECT_GT(tiers[i]._reward, tiers[i - 1]._reward);
    }
    EXPECT_TRUE(std::is_sorted(level._starFactors.begin(), level._starFactors.end()));
    for (float f : level._starFactors) {
      EXPECT_GT(f, 0.0f);
      EXPECT_LE(f, 1.0f);
    }
    // The same nearest-ring search as for decorations, here by the key's x. The ring found must
    // rise at least 0.01 over the core, and the key must hang strictly above its target height.
    int nearest = 0;
    for (int i = 1; i < L.ringCount; ++i)
      if (std::fabs(L.RingX(i) - level._keyX) < std::fabs(L.RingX(nearest) - level._keyX)) nearest = i;
    const float under = RecordsOf(level._index).at(0)->_targetHeights[static_cast<std::size_t>(nearest)];
    EXPECT_GE(under - L.coreRadius, 0.01f) << "the key hangs over a ring the thread can raise";
    EXPECT_GT(level._keyHeight, under);
  }
}

TEST_F(ShippedLevels, TheyGrowHarder) {
  const auto& levels = catalogue->_levels;
  // Returns a copy of the record, and at(0) throws if a level has none.
  auto record = [&](const LevelTemplateInfo& l) { return *RecordsOf(l._index).at(0); };
  // The first ones: one simple shape, one or two colours, nothing to place.
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_LE(DistinctColours(record(levels[i])).size(), 2u) << levels[i]._name;
    EXPECT_TRUE(record(levels[i])._decorationInfos.empty()) << levels[i]._name;
  }
  std::size_t mostColours = 0, mostDecorations = 0;
  // Looks at the last five in catalogue order, so difficulty here means position in the list, not
  // _index. The unsigned subtraction relies on there being at least five levels.
  for (std::size_t i = levels.size() - 5; i < levels.size(); ++i) {
    mostColours = std::max(mostColours, DistinctColours(record(levels[i])).size());
    mostDecorations = std::max(mostDecorations, record(levels[i])._decorationInfos.size());
  }
  // The two maxima are taken separately and may come from different levels. Five is also the most
  // colours the palette test allows, so one late level has to use the full palette.
  EXPECT_EQ(mostColours, 5u);
  EXPECT_GE(mostDecorations, 4u);
}

}  // namespace
