// Rewarded videos through the whole game, driven the way QA drives them: the --ads modes of the
// desktop ad service, the harness's ad steps, and the report's "ads" section.
#include "boot/script_runner.h"
#include "platform/services/services.h"
#include "support/fake_ad_network.h"
#include "support/game_harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

using namespace sw;
using nlohmann::json;

namespace {

class AdsHarness : public test::GameTest {
 protected:
  /// Boots with the desktop ad service in that mode and a device that is online (or offline).
  void BootWith(const std::string& mode, bool online = true, std::function<void(DesktopAdSettings&)> tweak = {}) {
    configure = [mode, online, tweak](SessionOptions& o) {
      o.ads = *DesktopAdSettings::ForMode(mode);
      if (tweak) tweak(o.ads);
      o.reachability = online ? InternetReachability::ReachableViaLocalAreaNetwork : InternetReachability::NotReachable;
    };
    Boot();
  }
  json RunScript(const std::string& text) {
    ScriptRunner runner(*session, DT);
    ScriptResult r = runner.Run(json::parse(text));
    EXPECT_TRUE(r.ok) << r.error;
    return session->Report();
  }
  static std::string DocsText() {
    std::ifstream in(std::string(SPOOLWRIGHT_SOURCE_DIR) + "/docs/SCRIPTING.md");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  /// The documentation's rewarded-video section, up to the next section.
  static std::string AdsSection() {
    const std::string docs = DocsText();
    const auto start = docs.find("## Rewarded videos");
    if (start == std::string::npos) return {};
    const auto end = docs.find("\n## ", start + 1);
    return docs.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
};

TEST_F(AdsHarness, EveryModeReachesItsPathOfTheRewardedFlow) {
  struct Case {
    const char* mode;
    bool online;
    const char* script;
    int earned, notEarned, noInternet, noVideo, shows, requests;
  };
  // Times: the service reports ready a quarter second in, and a video takes a second to load.
  const std::vector<Case> cases = {
      {"ok", true, R"([{"wait": 2}, {"showRewarded": "Result"}, {"houseVideo": "watch"}])", 1, 0, 0, 0, 1, 2},
      {"ok", true, R"([{"wait": 2}, {"showRewarded": "Result"}, {"wait": 3}, {"houseVideo": "close"}])", 0, 1, 0, 0, 1,
       2},
      {"close-early", true, R"([{"wait": 2}, {"showRewarded": "Gift_screen"}, {"wait": 5.5}])", 0, 1, 0, 0, 1, 2},
      {"no-fill", true, R"([{"wait": 2}, {"showRewarded": "Result"}])", 0, 0, 0, 1, 0, 2},
      {"no-connection", true, R"([{"wait": 2}, {"showRewarded": "Result"}])", 0, 0, 1, 0, 0, 1},
      // House videos load on an offline device too; with none to give, the attempt says why.
      {"no-fill", false, R"([{"wait": 2}, {"showRewarded": "Result"}])", 0, 0, 1, 0, 0, 1},
      {"slow-load", true, R"([{"wait": 2}, {"showRewarded": "Result"}, {"showRewarded": "Shop"}])", 0, 0, 0, 2, 0, 1},
      // Loaded at 1.27 s, stale at 4.27 s and asked for again: the attempt finds the request under way.
      {"expire", true, R"([{"wait": 4.5}, {"showRewarded": "Chest_room"}])", 0, 0, 0, 1, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.online ? "" : " offline") + " " + c.script);
    TearDown();
    BootWith(c.mode, c.online);
    const json ads = RunScript(c.script)["ads"];
    EXPECT_EQ(ads["results"]["earned"], c.earned);
    EXPECT_EQ(ads["results"]["notEarned"], c.notEarned);
    EXPECT_EQ(ads["events"]["OnRewardedShowFailed"]["NoInternet"], c.noInternet);
    EXPECT_EQ(ads["events"]["OnRewardedShowFailed"]["NoVideoAvailable"], c.noVideo);
    EXPECT_EQ(ads["events"]["OnShowRewarded"], c.shows);
    EXPECT_EQ(ads["network"]["requests"], c.requests);
    EXPECT_EQ(ads["network"]["mode"], c.mode);
    EXPECT_EQ(ads["network"]["rewardReceived"], c.earned);
    EXPECT_FALSE(ads["houseVideo"]["playing"].get<bool>());
    EXPECT_FALSE(ads["awaitingClose"].get<bool>());
    // Every path leaves the game as it was: the game screen, uncovered.
    EXPECT_EQ(session->Report()["screen"], "Game");
    EXPECT_FALSE(session->Report()["cover"].get<bool>());
  }
}

TEST_F(AdsHarness, TheReportNamesTheUnitItsStatusTheLastPlacementAndTheConnection) {
  // The service takes its time to get ready here, so the report can be read before it is.
  BootWith("ok", true, [](DesktopAdSettings& s) { s.initSeconds = 3.0f; });
  json ads = session->Report()["ads"];
  EXPECT_TRUE(ads["status"].is_null()) << "not before the service is ready";
  EXPECT_TRUE(ads["unitId"].is_null());
  ads = RunScript(R"([{"wait": 4.5}])")["ads"];
  EXPECT_EQ(ads["status"], "Ready");
  EXPECT_EQ(ads["unitId"], "spoolwright-desktop-house-rewarded");
  EXPECT_EQ(ads["reachability"], "ReachableViaLocalAreaNetwork");
  EXPECT_EQ(ads["network"]["initialized"], 1);
  EXPECT_EQ(ads["network"]["loaded"], 1);
  ads = RunScript(R"([{"showRewarded": "Shop"}, {"wait": 1}])")["ads"];
  EXPECT_EQ(ads["lastPlacement"], "Shop");
  EXPECT_EQ(ads["triesByPlacement"]["Shop"], 1);
  EXPECT_EQ(ads["events"]["OnTryShowRewarded"], 1);
  EXPECT_TRUE(ads["awaitingClose"].get<bool>());
  EXPECT_TRUE(ads["houseVideo"]["playing"].get<bool>());
  EXPECT_NEAR(ads["houseVideo"]["remaining"].get<double>(), 14.0, 0.05);
  EXPECT_EQ(ads["network"]["shown"], 1);
  ads = RunScript(R"([{"houseVideo": "close"}])")["ads"];
  EXPECT_EQ(ads["results"]["last"], false);
  EXPECT_EQ(ads["status"], "None") << "the next video is on its way";
  EXPECT_EQ(ads["network"]["closed"], 1);
  ads = RunScript(R"([{"showRewarded": "Result"}])")["ads"];
  EXPECT_EQ(ads["lastFailure"], "NoVideoAvailable");
}

TEST_F(AdsHarness, ThePlayingVideoTakesEveryTouchAndTheGameIsPlayableAfterwards) {
  BootWith("ok");
  RunScript(R"([{"wait": 2}, {"showRewarded": "Result"}, {"down": [540, 900]}, {"wait": 1}, {"up": [540, 900]}])");
  ASSERT_TRUE(CurrentLevel());
  EXPECT_FALSE(CurrentLevel()->IsStarted()) << "the touch landed on the video, not the coil";
  RunScript(R"([{"houseVideo": "close"}, {"down": [540, 900]}, {"wait": 0.5}, {"up": [540, 900]}])");
  EXPECT_TRUE(CurrentLevel()->IsStarted());
}

TEST_F(AdsHarness, AdStepsSayWhatIsWrong) {
  BootWith("ok");
  ScriptRunner runner(*session, DT);
  struct Case {
    const char* script;
    const char* error;
  };
  for (Case c : {Case{R"([{"showRewarded": 3}])", "showRewarded wants a placement"},
                 Case{R"([{"houseVideo": "skip"}])", "houseVideo wants"},
                 Case{R"([{"houseVideo": "close"}])", "no house video is playing"},
                 Case{R"([{"houseVideo": "watch"}])", "no house video is playing"}}) {
    ScriptResult r = runner.Run(json::parse(c.script));
    EXPECT_FALSE(r.ok) << c.script;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

TEST_F(AdsHarness, AScriptedFakeServiceTakesTheDesktopOnesPlace) {
  test::FakeAdNetwork* fake = nullptr;
  configure = [&fake](SessionOptions& o) {
    o.reachability = InternetReachability::ReachableViaLocalAreaNetwork;
    o.makeAdNetwork = [&fake] {
      auto n = std::make_unique<test::FakeAdNetwork>();
      fake = n.get();
      return n;
    };
  };
  Boot();
  ASSERT_TRUE(fake);
  fake->Later([](test::FakeAdNetwork& n) { n.Initialized(); });
  Frames(1);
  ASSERT_EQ(fake->requests.size(), 1u);
  const std::string unit = fake->requests[0].unitId;
  fake->Later([unit](test::FakeAdNetwork& n) { n.Loaded(unit); });
  RunScript(R"([{"frames": 1}, {"showRewarded": "Result"}])");
  ASSERT_EQ(fake->shows.size(), 1u);
  // A close and a duplicate, with no reward: one false, and the next video is asked for once per close.
  fake->Later([unit](test::FakeAdNetwork& n) {
    n.Shown(unit);
    n.Closed(unit);
    n.Closed(unit);
  });
  const json ads = RunScript(R"([{"frames": 1}])")["ads"];
  EXPECT_EQ(ads["results"]["notEarned"], 1);
  EXPECT_EQ(ads["results"]["earned"], 0);
  EXPECT_EQ(ads["network"]["closed"], 2);
  EXPECT_FALSE(ads["network"].contains("requests")) << "only the desktop service counts its requests";
  EXPECT_EQ(fake->requests.size(), 3u);
}

// The section's examples run through the real binary with the other docs examples
// (tests/app/docs_examples_test.cpp); here, every key it names is in the report.
TEST_F(AdsHarness, EveryDocumentedAdsKeyIsInTheReport) {
  const std::string section = AdsSection();
  ASSERT_FALSE(section.empty()) << "docs/SCRIPTING.md has no rewarded-video section";
  BootWith("ok");
  RunScript(R"([{"wait": 2}, {"showRewarded": "Result"}])");
  // Each key the section names ("`ads.x.y`") is there.
  const json report = session->Report();
  std::regex key("`ads\\.([A-Za-z.]+)`");
  int keys = 0;
  for (std::sregex_iterator it(section.begin(), section.end(), key), end; it != end; ++it) {
    const json* at = &report["ads"];
    std::stringstream path((*it)[1].str());
    std::string part;
    while (std::getline(path, part, '.')) {
      ASSERT_TRUE(at->contains(part)) << (*it)[1].str();
      at = &(*at)[part];
    }
    ++keys;
  }
  EXPECT_GE(keys, 10);
}

}  // namespace
