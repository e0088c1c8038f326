// The harness's store steps and the report's "store" key, as docs/SCRIPTING.md describes them;
// the documented example is read from that page and played.
#include "boot/script_runner.h"
#include "support/game_harness.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

using namespace sw;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

/// The first JSON block after the heading of the page's store section.
nlohmann::json DocumentedExample() {
  std::ifstream in(std::string(SPOOLWRIGHT_SOURCE_DIR) + "/docs/SCRIPTING.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string page = text.str();
  const auto section = page.find("## Skins and the store");
  const auto open = page.find("```json\n", section);
  const auto close = page.find("```", open + 8);
  if (section == std::string::npos || open == std::string::npos || close == std::string::npos) return nullptr;
  return nlohmann::json::parse(page.substr(open + 8, close - open - 8));
}

class StoreHarness : public test::GameTest {};

}  // namespace

TEST_F(StoreHarness, TheDocumentedExampleBuysWinsAndPutsOnTheSkins) {
  Boot({{"soft_currency_key", "500"}});
  nlohmann::json example = DocumentedExample();
  ASSERT_TRUE(example.is_array());
  ScriptRunner runner(*session, DT);
  ScriptResult result = runner.Run(example);
  ASSERT_TRUE(result.ok) << result.error;
  const nlohmann::json store = session->Report()["store"];
  EXPECT_EQ(store["spool"]["items"],
            nlohmann::json::array({"spool_classic", "spool_oak", "spool_toy", "spool_steel", "spool_royal"}));
  EXPECT_EQ(store["spool"]["owned"], nlohmann::json::array({"spool_classic", "spool_oak"}));
  EXPECT_EQ(store["spool"]["selected"], "spool_oak");
  EXPECT_EQ(store["spool"]["buys"], 1);
  EXPECT_EQ(store["spool"]["price"], 450);
  EXPECT_EQ(store["thread"]["selected"], "thread_twist");
  EXPECT_EQ(store["thread"]["owned"], nlohmann::json::array({"thread_sky", "thread_twist"}));
  EXPECT_EQ(store["thread"]["buys"], 0) << "a prize is not a purchase";
  EXPECT_EQ(store["thread"]["price"], 200);
  EXPECT_EQ(store["thread"]["items"].size(), 8u);
  EXPECT_EQ(store["brush"]["selected"], "brush_classic");
  EXPECT_EQ(store["brush"]["items"].size(), 4u);
  EXPECT_EQ(store["soft"], 200);
  // The restarted level wears them: its rings take the new thread once wound.
  runner.Run(nlohmann::json::parse(R"([{"down": [20, 900]}, {"wait": 1}])"));
  bool twisted = false;
  const nlohmann::json report = session->Report();
  for (const auto& ring : report["coil"]["rings"]) twisted |= ring["materialId"] == "thread_twist";
  EXPECT_TRUE(twisted);
}

TEST_F(StoreHarness, StoreStepsRefuseWhatTheShopWouldRefuse) {
  Boot({{"soft_currency_key", "250"}});
  ScriptRunner runner(*session, DT);
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {R"([{"buy": "spool_classic"}])", "spool_classic is owned already"},
      {R"([{"buy": "spool_royal"}])", "spool_royal is not sold in the shop"},
      {R"([{"buy": "spool_oak"}])", "spool_oak costs 300, the balance is 250"},
      {R"([{"select": "thread_gold"}])", "thread_gold is not owned"},
      {R"([{"claim": "no_such_skin"}])", "no shop item named no_such_skin"},
      {R"([{"select": 3}])", "select wants an item id"},
  };
  for (const Case& c : cases) {
    ScriptResult r = runner.Run(nlohmann::json::parse(c.script));
    EXPECT_FALSE(r.ok) << c.script;
    EXPECT_THAT(r.error, HasSubstr(c.error)) << c.script;
  }
  const nlohmann::json store = session->Report()["store"];
  EXPECT_EQ(store["soft"], 250) << "nothing was paid";
  EXPECT_EQ(store["spool"]["owned"], nlohmann::json::array({"spool_classic"}));

  ASSERT_TRUE(runner.Run(nlohmann::json::parse(R"([{"buy": "thread_candy"}, {"select": "thread_sky"}])")).ok);
  EXPECT_EQ(session->Report()["store"]["thread"]["selected"], "thread_sky");
  EXPECT_EQ(session->Report()["store"]["soft"], 50);
}
