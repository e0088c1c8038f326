// The real window under a virtual 1366 x 768 display, as a laptop player and a QA script meet it.
// Skipped, with the reason, where Xvfb cannot start.
#include "support/app_runner.h"
#include "support/virtual_display.h"

#include <nlohmann/json.hpp>

#include <memory>

using namespace sw;
using nlohmann::json;

namespace {

class AppWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { display_ = std::make_unique<test::VirtualDisplay>("1366x768x24"); }
  static void TearDownTestSuite() { display_.reset(); }
  void SetUp() override {
    if (test::AppPath().empty()) GTEST_SKIP() << "this build has no game binary";
    if (!display_->available()) GTEST_SKIP() << "no virtual display: " << display_->why();
  }
  // As a player past the consent screen: these are about the window.
  test::AppRun Run(std::vector<std::string> args) {
    args.push_back("--accept-consent");
    return test::RunApp(args, cwd_.Path(), {"-WAYLAND_DISPLAY", "-SDL_VIDEODRIVER", "DISPLAY=" + display_->name()});
  }
  json Report() const { return json::parse(test::ReadText(cwd_ / "report.json")); }

  test::TempDir cwd_;
  static inline std::unique_ptr<test::VirtualDisplay> display_;
};

}  // namespace

TEST_F(AppWindow, TheDefaultWindowFitsALaptopScreenWithItsLabelAndRestartButtonOnIt) {
  test::AppRun run = Run({"--data-dir", "data", "--frames", "20", "--report", "report.json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json r = Report();
  const json& frame = r["window"]["frame"];
  const json& usable = r["window"]["usable"];
  EXPECT_EQ(usable["height"], 768);
  EXPECT_GE(frame["y"].get<int>(), usable["y"].get<int>()) << "not placed above the screen";
  EXPECT_LE(frame["y"].get<int>() + frame["height"].get<int>(), usable["y"].get<int>() + usable["height"].get<int>());
  EXPECT_GE(frame["x"].get<int>(), 0);
  EXPECT_NEAR(frame["width"].get<double>() / frame["height"].get<double>(), 540.0 / 960.0, 0.01);
  EXPECT_GT(frame["height"].get<int>(), 600) << "as large as fits";
  EXPECT_EQ(r["screen"], "Game");
  EXPECT_EQ(r["labels"]["LevelLabel"], "LEVEL 1") << r["labels"].dump();
  EXPECT_NE(std::find(r["buttons"].begin(), r["buttons"].end(), "RestartButton"), r["buttons"].end());
}

TEST_F(AppWindow, TheSameScriptPlaysInAVisibleWindowWithItsReportAndPicture) {
  // The window opens at 414 x 736 here; the coil's left end is near x = 40.
  std::ofstream(cwd_ / "script.json") << R"([{"down": [40, 360]}, {"wait": 1.5}, {"up": [40, 360]},
    {"resize": [360, 640]}, {"frames": 5}, {"key": "back"}, {"screenshot": "step.png"}])";
  test::AppRun run =
      Run({"--data-dir", "data", "--script", "script.json", "--report", "report.json", "--screenshot", "end.png"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const json r = Report();
  EXPECT_TRUE(r["warnings"].empty()) << r["warnings"].dump();
  EXPECT_TRUE(r["level"]["started"].get<bool>());
  // The leftmost ring the level's target raises (the bare ones before it cannot take thread).
  const json& rings = r["coil"]["rings"];
  std::size_t first = 0;
  while (first < rings.size() && !rings[first]["available"].get<bool>()) ++first;
  ASSERT_LT(first, rings.size());
  const json& ring = rings[first];
  // It rises little in the target (the foot of the bulge), so it slows early and is wound past it.
  EXPECT_GT(ring["height"].get<float>() - ring["start"].get<float>(), 0.02f) << "the held finger wound the left end";
  EXPECT_EQ(r["window"]["frame"]["width"], 360) << "the resize step reached the window";
  EXPECT_EQ(r["screen"], "Game") << "back does nothing in a level";
  for (const char* png : {"step.png", "end.png"}) EXPECT_EQ(test::ReadText(cwd_ / png).rfind("\x89PNG", 0), 0u) << png;
}

TEST_F(AppWindow, AnUnwritableDataFolderLetsThePlayerPlayAndSaysOnScreenThatProgressIsNotKept) {
  std::ofstream(cwd_ / "a-file") << "not a folder";
  test::AppRun run = Run({"--data-dir", "a-file/data", "--frames", "20", "--report", "report.json"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("progress lasts only for this run"), std::string::npos) << run.err;
  const json r = Report();
  EXPECT_EQ(r["labels"]["ProgressNoticeText"], "Progress will not be kept: the game cannot write its data folder")
      << r["labels"].dump();

  test::AppRun fine = Run({"--data-dir", "data", "--frames", "20", "--report", "report.json"});
  ASSERT_EQ(fine.exitCode, 0) << fine.err;
  EXPECT_FALSE(Report()["labels"].contains("ProgressNoticeText"));
}
