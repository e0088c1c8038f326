// The harness's store steps and the report's "store" key, as docs/SCRIPTING.md describes them
// (its examples run in tests/app/docs_examples_test.cpp).
#include "boot/script_runner.h"
#include "support/game_harness.h"

#include <gmock/gmock.h>

using namespace sw;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class StoreHarness : public test::GameTest {};

}  // namespace

TEST_F(StoreHarness, StoreStepsRefuseWhatTheShopWouldRefuse) {
  // A balance of 250 falls short of a spool at 300 but covers a thread at 200, so it serves both
  // the refusals and the purchase at the end.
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
  // The cases share one session, so a refused step that still paid or handed something over would
  // show in the store report after the loop.
  for (const Case& c : cases) {
    ScriptResult r = runner.Run(nlohmann::json::parse(c.script));
    EXPECT_FALSE(r.ok) << c.script;
    EXPECT_THAT(r.error, HasSubstr(c.error)) << c.script;
  }
  const nlohmann::json store = session->Report()["store"];
  EXPECT_EQ(store["soft"], 250) << "nothing was paid";
  EXPECT_EQ(store["spool"]["owned"], nlohmann::json::array({"spool_classic"}));

  // Selecting thread_sky without buying it works because it is owned from the start, and it
  // replaces whatever was selected before. Only thread_candy is paid for: 250 - 200 leaves 50.
  ASSERT_TRUE(runner.Run(nlohmann::json::parse(R"([{"buy": "thread_candy"}, {"select": "thread_sky"}])")).ok);
  EXPECT_EQ(session->Report()["store"]["thread"]["selected"], "thread_sky");
  EXPECT_EQ(session->Report()["store"]["soft"], 50);
}
