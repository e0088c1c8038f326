// The chest room and the gift through the harness: the step that reaches them, and the report's
// sections as the scripting guide documents them.
#include "boot/script_runner.h"
#include "support/game_harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

using namespace sw;
using nlohmann::json;

namespace {

// Returns the guide's text from the given heading up to the next "## " heading, or to the end of
// the file when none follows. A heading that is not found gives an empty string, which callers
// must check for.
std::string GuideSection(const std::string& heading) {
  std::ifstream in(SPOOLWRIGHT_SOURCE_DIR "/docs/SCRIPTING.md");
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  // The newlines on both sides make the match a whole line, so a longer heading that begins with
  // the same words is not taken for this one.
  const std::size_t at = text.find("\n" + heading + "\n");
  if (at == std::string::npos) return {};
  // `at` is the newline before the heading, so the search begins at the newline that closes it and
  // cannot find the heading itself. For an 8-letter heading with `at` 100, that is 109.
  const std::size_t end = text.find("\n## ", at + heading.size() + 1);
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

class RewardsHarness : public test::GameTest {
 protected:
  // Needs a session from Boot. Each call makes a new runner on the same session, so screens
  // reached by one call are still there for the next.
  ScriptResult Run(const std::string& text) {
    ScriptRunner runner(*session, DT);
    return runner.Run(json::parse(text));
  }
};

TEST_F(RewardsHarness, TheStepTakesOnlyItsThreeWays) {
  // Check is static and looks only at the steps, so no session is booted here.
  for (const char* bad : {R"([{"rewardScreen": "chest"}])", R"([{"rewardScreen": 1}])", R"([{"rewardScreen": null}])"})
    EXPECT_NE(ScriptRunner::Check(json::parse(bad), DT).find("rewardScreen wants"), std::string::npos) << bad;
  for (const char* good :
       {R"([{"rewardScreen": "next"}])", R"([{"rewardScreen": "chestRoom"}])", R"([{"rewardScreen": "gift"}])"})
    EXPECT_EQ(ScriptRunner::Check(json::parse(good), DT), "") << good;
}

TEST_F(RewardsHarness, NextLeadsByTheKeysInHand) {
  struct Case {
    const char* keys;
    const char* screen;
  };
  // The switch lies at three keys: 2 still leads to the gift, 3 to the chest room.
  for (const Case c : {Case{"0", "Gift"}, Case{"2", "Gift"}, Case{"3", "ChestRoom"}}) {
    Boot({{"current_level_key", "1"}, {"CHEST_KEYS_COUNT_KEY", c.keys}});
    ASSERT_TRUE(Run(R"([{"rewardScreen": "next"}])").ok);
    const json r = session->Report();
    EXPECT_EQ(r["screen"], c.screen) << c.keys << " keys";
    // Reaching the screen must not spend keys; the count stays as it was set.
    EXPECT_EQ(r["keys"], std::stoi(c.keys));
    EXPECT_EQ(r["chestRoom"]["shown"], std::string(c.screen) == "ChestRoom");
    EXPECT_EQ(r["gift"]["shown"], std::string(c.screen) == "Gift");
    EndRun();
  }
}

// Each key the guide's section names ("`chestRoom.x`", "`gift.x`") is in the report while its
// screen shows.
TEST_F(RewardsHarness, EveryDocumentedKeyIsInTheReport) {
  const std::string section = GuideSection("## The chest room and the gift");
  ASSERT_FALSE(section.empty());
  Boot({{"current_level_key", "1"}, {"CHEST_KEYS_COUNT_KEY", "3"}});
  int keys = 0;
  for (const char* screen : {"chestRoom", "gift"}) {
    // The pieces join into `[{"rewardScreen": "gift"}, {"wait": 2}]`, and the wait gives the
    // screen two seconds before the report is read.
    ASSERT_TRUE(Run(std::string(R"([{"rewardScreen": ")") + screen + R"("}, {"wait": 2}])").ok);
    const json report = session->Report();
    // Report keys, not file names such as `gift.png`.
    std::regex key(std::string("`(") + screen + ")\\.([A-Za-z]+)`");
    for (std::sregex_iterator it(section.begin(), section.end(), key), end; it != end; ++it) {
      // Group 2 is the name after the dot, so `gift.png` would otherwise count as a report key
      // called "png".
      if ((*it)[2].str() == "png" || (*it)[2].str() == "json") continue;
      EXPECT_TRUE(report[screen].contains((*it)[2].str())) << (*it)[0].str();
      ++keys;
    }
  }
  // Keeps the test from passing on nothing: if the guide's way of writing keys changed, the
  // pattern would match none and the loop would check none. A key named twice counts twice.
  EXPECT_GE(keys, 12);
}

}  // namespace
