// The tuning files: the shipped ones load whole, and any damage stops the start with a line
// naming the file and the key.
#include "content/tuning/tuning.h"
#include "content/coil/coil_tuning.h"
#include "content/levels/levels_tuning.h"
#include "content/stages/thread_tuning.h"
#include "platform/storage/temp_dir.h"
#include "support/tuning_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace sw;

namespace {

std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// A copy of the shipped data folder with one file edited (or removed, when edit is empty).
class DamagedAssets {
 public:
  DamagedAssets(const std::string& file, const std::string& from, const std::string& to, bool remove = false) {
    std::filesystem::create_directories(dir_ / "data");
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(SPOOLWRIGHT_ASSETS_DIR) / "data"))
      std::filesystem::copy_file(entry.path(), dir_ / "data" / entry.path().filename());
    const std::filesystem::path target = dir_ / "data" / file;
    if (remove) {
      std::filesystem::remove(target);
      return;
    }
    std::string text = ReadText(target);
    auto at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error(file + " has no " + from);
    text.replace(at, from.size(), to);
    std::ofstream(target, std::ios::trunc) << text;
  }
  const std::filesystem::path& Path() const { return dir_.Path(); }

 private:
  test::TempDir dir_;
};

}  // namespace

TEST(Tuning, TheShippedFilesLoadWhole) {
  test::LoadShippedTuning();
  const CoilTuning& coil = Tuning::Get<CoilTuning>();
  EXPECT_GT(coil.layout.ringCount, 0);
  EXPECT_GT(coil.rotation.increaseCurve.length(), 0);
  EXPECT_GT(Tuning::Get<LevelsTuning>().key.overlapRadius, 0.0f);
}

TEST(Tuning, DamageStopsTheLoadNamingTheFileAndTheKey) {
  struct Case {
    const char* file;
    std::string from, to;
    std::string error;  // what the line ends with, after the file's path
    bool remove = false;
  };
  // Edits name keys, not values, so the cases hold while the values are tuned.
  const Case cases[] = {
      {"coil.json", R"("spacing":)", R"("spacinq":)", "coil.json: layout.spacing: missing"},
      {"coil.json", R"("ringCount":)", R"("ringCount": "forty", "#was":)",
       "coil.json: layout.ringCount: wants a number, found text"},
      {"coil.json", R"("ringCount":)", R"("ringCount": 0, "#was":)",
       "coil.json: layout.ringCount: wants at least one ring"},
      {"coil.json", R"("increaseCurve": [[)", R"("increaseCurve": [[9, )",
       "coil.json: rotation.increaseCurve[0]: wants a key [time, value, inTangent, outTangent]"},
      {"coil.json", R"("finishDuration":)", R"("finishDurration": 1, "finishDuration":)",
       "coil.json: finishDurration: unknown key"},
      {"thread.json", R"("line": {)", R"("line": {,)", "thread.json: not JSON: parse error at line"},
      {"thread.json", R"("left": [)", R"("left": [1, )", "thread.json: source.left: wants a list of 3 numbers"},
      {"thread.json", R"("right": [)", R"("right": [0, 9, 0], "#was": [)",
       "thread.json: source.right: wants the height and depth of left"},
      {"camera.json", R"("pitch":)", R"("pitch": -8, "pitch":)", "camera.json: key \"pitch\" appears twice"},
      {"levels.json", R"("heightTriggerOffset":)", R"("heightTriggerOffset": true, "#was":)",
       "levels.json: key.heightTriggerOffset: wants a number, found true or false"},
      {"ui.json", "", "", "ui.json: cannot open", true},
  };
  for (const Case& c : cases) {
    test::LoadShippedTuning();
    DamagedAssets assets(c.file, c.from, c.to, c.remove);
    std::optional<std::string> error = Tuning::Load(assets.Path());
    ASSERT_TRUE(error) << c.file << ": " << c.to;
    const std::string where = (assets.Path() / "data" / "").string();
    EXPECT_EQ(error->rfind(where, 0), 0u) << *error;
    EXPECT_EQ(error->substr(where.size(), c.error.size()), c.error) << *error;
    // Nothing half-read stays behind: every file's values are gone until a load succeeds.
    EXPECT_THROW(Tuning::Get<CoilTuning>(), std::logic_error);
    EXPECT_THROW(Tuning::Get<ThreadTuning>(), std::logic_error);
  }
  test::LoadShippedTuning();
}
