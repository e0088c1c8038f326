// The network services as the harness sees them: the report's consent and remoteValues, the
// documented examples of docs/SERVICES.md and docs/SCRIPTING.md, and a remote document changing a
// tunable value of the running game.
#include "boot/game_session.h"
#include "boot/script_runner.h"
#include "content/services/remote_values.h"
#include "model/saves/saves.h"
#include "platform/core/scene_manager.h"
#include "platform/services/remote_settings.h"
#include "platform/services/service_settings.h"
#include "platform/storage/log_capture.h"
#include "support/service_session_fixture.h"
#include "support/tls_test_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

using namespace sw;
using namespace sw::test;

namespace {

// The fenced block that follows "<!-- example: NAME -->" in a doc of the repository.
std::string DocExample(const char* doc, const std::string& name) {
  // A doc that cannot be opened leaves the text empty, so the search below fails and the caller
  // gets the same empty string as for a missing tag.
  std::ifstream in(std::string(SPOOLWRIGHT_SOURCE_DIR) + "/docs/" + doc);
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  const std::size_t tag = s.find("<!-- example: " + name + " -->");
  if (tag == std::string::npos) return {};
  // A script or a file is ```json; a part of a report shown as output is ```text.
  const std::size_t fence = s.find("```", tag);
  // A failed search hands its npos on to the next one, so a missing fence, a fence line without an
  // end and a missing closing fence all end in the one check on close.
  const std::size_t open = fence == std::string::npos ? fence : s.find('\n', fence);
  const std::size_t close = open == std::string::npos ? open : s.find("\n```", open);
  if (close == std::string::npos) return {};
  // Both open and close are newlines and are left out: for "```json\n{}\n```" starting at 0, open
  // is 7 and close is 10, which gives the two characters "{}".
  return s.substr(open + 1, close - open - 1);
}

class ServicesHarness : public ServiceSessionTest {
 protected:
  // Each call takes a fresh report, so a condition polled with it sees the present state; a
  // session must be running.
  nlohmann::json Remote() { return session->Report()["remoteValues"]; }
};

}  // namespace

TEST_F(ServicesHarness, TheDocumentedScriptAcceptsConsentAndTheReportSaysSo) {
  const std::string script = DocExample("SCRIPTING.md", "accept-consent");
  const std::string expected = DocExample("SCRIPTING.md", "accept-consent-report");
  ASSERT_FALSE(script.empty());
  ASSERT_FALSE(expected.empty());
  // No option accepts consent here, so the first frame leaves the consent state at Shown and no
  // screen up.
  Start({});
  session->Frame(DT);
  nlohmann::json before = session->Report();
  EXPECT_EQ(before["screen"], nullptr) << "the general scene waits for consent";
  EXPECT_EQ(before["consent"]["state"], "Shown");
  EXPECT_EQ(before["remoteValues"]["values"][RemoteValues::DECORATION_GROUP_KEY], nullptr);

  ScriptRunner runner(*session, DT);
  // Only the run itself is captured, and the capture ends before the assertion on its result, so a
  // failing script cannot leave standard output captured.
  testing::internal::CaptureStdout();
  ScriptResult r = runner.Run(nlohmann::json::parse(script));
  const std::string printed = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(r.ok) << r.error;
  // The script's own report step wrote the report to standard output, after the store's log lines.
  const std::size_t start = printed.rfind("\n{\n", printed.find("\"activeScene\""));
  // The search went backwards from the activeScene key to a line holding just an opening brace,
  // where the report begins. The match starts at the newline before that brace, hence the + 1;
  // with no match the whole output is parsed.
  const std::string text = start == std::string::npos ? printed : printed.substr(start + 1);
  // With exceptions turned off, text that is not JSON gives a discarded value, which the next
  // assertion reports along with the start of the output.
  nlohmann::json report = nlohmann::json::parse(text, nullptr, false);
  ASSERT_TRUE(report.is_object()) << printed.substr(0, 200);
  // The documented excerpt is a bare "consent" member, so braces are put around it to make it an
  // object that parses.
  EXPECT_EQ(report["consent"], nlohmann::json::parse("{" + expected + "}")["consent"]);
  EXPECT_EQ(report["screen"], "Game");
  EXPECT_EQ(report["prefs"]["IS_GDPR_ACCEPTED_KEY"], 1);

  // Every documented key of remoteValues is there.
  const nlohmann::json& remote = report["remoteValues"];
  for (const char* key : {"configured", "source", "fetching", "fetches", "lastFetch", "values"})
    EXPECT_TRUE(remote.contains(key)) << key;
  // The session was started without service settings, so the value in force is the built-in
  // default and not one that was fetched or cached.
  EXPECT_EQ(remote["configured"], false);
  EXPECT_EQ(remote["source"], "Defaults");
  EXPECT_EQ(remote["values"][RemoteValues::DECORATION_GROUP_KEY], RemoteValues::DECORATION_GROUP_DEFAULT);
}

TEST_F(ServicesHarness, TheDocumentedSettingsAndDocumentAreWhatTheGameReads) {
  // The capture has to exist before Parse runs, or errors logged while reading the settings would
  // escape the check below.
  LogCapture log;
  ServiceSettings s = ServiceSettings::Parse(DocExample("SERVICES.md", "services.json"), "example", "/data");
  EXPECT_EQ(s.consentHost, "https://127.0.0.1:8443");
  EXPECT_EQ(s.remoteValuesUrl, "https://127.0.0.1:8443/remote_values.json");
  EXPECT_EQ(s.trustedCertificates, std::filesystem::path("/data/test-authority.pem"));
  EXPECT_TRUE(log.Errors().empty());
  std::string why;
  auto doc = RemoteDocument::Parse(DocExample("SERVICES.md", "remote_values.json"), why);
  ASSERT_TRUE(doc) << why;
  EXPECT_EQ(doc->String(RemoteValues::DECORATION_GROUP_KEY), "hard");
}

TEST_F(ServicesHarness, ARemoteDocumentChangesTheTunableValueFromTheNextNotificationOnAndABrokenOneChangesNothing) {
  TlsTestServer server;
  std::string document = DocExample("SERVICES.md", "remote_values.json");
  // The handler reads the document and this delay by reference at each request, so assigning to
  // them later changes what the next start receives. A delay of 1.5 seconds leaves time to see the
  // default value while the fetch is still under way.
  std::atomic<int> delayMs{1500};
  server.Answer([&](const TestRequest& r) {
    TestAnswer a = r.path == "/remote_values.json" ? TestAnswer::Text(document) : TestAnswer::Text("no", 404);
    a.delay = std::chrono::milliseconds(delayMs.load());
    return a;
  });
  SessionOptions o;
  o.acceptConsent = true;
  o.serviceSettings = {{"remoteValuesUrl", server.Url("/remote_values.json")},
                       {"trustedCertificates", TestAuthority::File().string()}};
  Start(o);
  ASSERT_TRUE(RunUntil([] { return SceneManager::GetSceneByName("General") != nullptr; }));
  session->Frame(DT);
  // The reference is read again after session.reset(), so it relies on the asset outliving a
  // single session.
  const auto& asset = RemoteValues::DecorationGroupName();
  EXPECT_EQ(asset->Value(), "easy") << "the default until the fetch completes";
  EXPECT_EQ(Remote()["fetching"], true);
  // The wait is on the number of finished fetches and not on the value, so a refused document
  // would end it too and show up in the checks that follow.
  ASSERT_TRUE(RunUntil([&] { return Remote()["fetches"] == 1; }));
  EXPECT_EQ(asset->Value(), "hard");
  EXPECT_EQ(Remote()["source"], "Server");
  EXPECT_EQ(Remote()["values"][RemoteValues::DECORATION_GROUP_KEY], "hard");
  EXPECT_EQ(Remote()["lastFetch"]["taken"], true);
  EXPECT_EQ(Remote()["lastFetch"]["status"], 200);
  // The first session ends before the document is rewritten, so only the next start's request can
  // meet the new text.
  session.reset();

  // The next start: the cached document is in force from the start; a broken one changes nothing.
  document = R"({"decoration_group": "easy", "speed": [1, 2]})";
  delayMs = 0;
  Start(o);
  ASSERT_TRUE(RunUntil([] { return SceneManager::GetSceneByName("General") != nullptr; }));
  EXPECT_EQ(Remote()["source"], "Cache");
  // The count starts over with the new session, so 1 means that its own first fetch has ended,
  // whether or not the document was taken.
  ASSERT_TRUE(RunUntil([&] { return Remote()["fetches"] == 1; }));
  session->Frame(DT);
  // The document is refused as a whole: its "easy" would be a valid value on its own, yet the
  // cached "hard" stays in force.
  EXPECT_EQ(asset->Value(), "hard");
  EXPECT_EQ(Remote()["lastFetch"]["taken"], false);
  EXPECT_NE(Remote()["lastFetch"]["error"].get<std::string>().find("refused"), std::string::npos);
}
