// The services' command-line flags on the real binary, against a loopback HTTPS server of the
// test's own: a first start that the endpoint lets straight on, a remote document taken, and bad
// addresses refused before anything starts.
#include "platform/storage/temp_dir.h"
#include "support/tls_test_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

// Runs the real game against a loopback server and checks what it reports. RunGame spawns the
// binary, waits for it to end and gathers exit code, JSON report and stderr into a GameRun; the
// tests pass the server's addresses in as flags and read the outcome from there. The fixture gives
// each test its own folder and server. The environ declared here is handed to the spawn, so the
// game inherits the test's environment.
extern char** environ;

using namespace sw::test;

namespace {

// An exitCode still at -1 means the binary was not started.
struct GameRun {
  int exitCode = -1;
  nlohmann::json report;
  std::string log;
};

// The binary with these arguments, headless and small, in a data directory of its own; the
// report and the log are read back.
GameRun RunGame(const TempDir& dir, std::vector<std::string> args) {
#ifndef SPOOLWRIGHT_APP
  return {};
#else
  // Calls sharing a dir share both paths. The log is truncated at each spawn, but an earlier
  // report stays until the game writes a new one, so check exitCode before reading it.
  const std::string report = (dir / "report.json").string(), log = (dir / "log.txt").string();
  std::vector<std::string> argv = {SPOOLWRIGHT_APP,         "--headless", "--size", "270x480", "--data-dir",
                                   (dir / "data").string(), "--report",   report};
  argv.insert(argv.end(), args.begin(), args.end());
  // These pointers lead into the strings of argv, so argv must not change from here until the
  // spawn; the closing null marks the end of the list.
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  GameRun run;
  if (posix_spawn(&pid, argv[0].c_str(), &files, nullptr, cargv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal n becomes 128 + n, as in a shell: signal 11 gives 139, which cannot be
    // taken for the game's own 1 or 2.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&files);
  std::ifstream in(report);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, a missing or broken report parses to a discarded value, for which
  // is_object() is false.
  run.report = nlohmann::json::parse(text.str(), nullptr, false);
  std::ifstream l(log);
  std::stringstream logText;
  logText << l.rdbuf();
  run.log = logText.str();
  return run;
#endif
}

}  // namespace

class ServicesFlags : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef SPOOLWRIGHT_APP
    GTEST_SKIP() << "this build has no game binary";
#endif
  }
  TempDir dir;
  TlsTestServer server;
};

TEST_F(ServicesFlags, AFirstStartThatTheEndpointLetsOnGoesStraightToTheGame) {
  // Paths other than these two get a 404, so a request to a wrong address cannot pass for a good
  // answer.
  server.Answer([](const TestRequest& r) {
    if (r.path == "/getconfig/pubvendors") return TestAnswer::Text(R"({"is_request_in_eea_or_unknown": false})");
    if (r.path == "/remote_values.json") return TestAnswer::Text(R"({"decoration_group": "hard"})");
    return TestAnswer::Text("no", 404);
  });
  GameRun run =
      RunGame(dir, {"--frames", "240", "--consent-host", server.Origin(), "--remote-values-url",
                    server.Url("/remote_values.json"), "--trust-certificates", TestAuthority::File().string()});
  ASSERT_EQ(run.exitCode, 0) << run.log;
  // Must come before the lookups below, which throw on a discarded report.
  ASSERT_TRUE(run.report.is_object()) << run.log;
  EXPECT_EQ(run.report["consent"]["state"], "NotRequired");
  EXPECT_EQ(run.report["consent"]["queried"], true);
  EXPECT_EQ(run.report["consent"]["result"], false);
  EXPECT_EQ(run.report["screen"], "Game");
  EXPECT_EQ(run.report["prefs"]["IS_GDPR_ACCEPTED_KEY"], 1);
  EXPECT_EQ(run.report["remoteValues"]["values"]["decoration_group"], "hard") << run.report["remoteValues"].dump();
  EXPECT_NE(run.log.find("GDPR: query starts at"), std::string::npos);
  EXPECT_NE(run.log.find("GDPR: query ends at"), std::string::npos);
}

TEST_F(ServicesFlags, AcceptConsentStartsAsAPlayerWhoAcceptedBefore) {
  // The consent host is given although it should not be needed: zero connections then shows that
  // the stored answer prevented the query, not the lack of an address.
  GameRun run = RunGame(dir, {"--frames", "120", "--accept-consent", "--consent-host", server.Origin()});
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_EQ(run.report["consent"]["state"], "Stored");
  EXPECT_EQ(run.report["screen"], "Game");
  EXPECT_EQ(server.Connections(), 0);
}

TEST_F(ServicesFlags, ABadAddressStopsTheRunBeforeAnythingStarts) {
  // The refused forms are plain http for the consent host and the collector, a consent host with a
  // path after it, and an ftp address.
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--consent-host", "http://127.0.0.1:1"},
        std::vector<std::string>{"--consent-host", "https://127.0.0.1:1/getconfig/pubvendors"},
        std::vector<std::string>{"--remote-values-url", "ftp://127.0.0.1/v.json"},
        std::vector<std::string>{"--collector-url", "http://127.0.0.1/batch"}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    GameRun run = RunGame(dir, args);
    EXPECT_EQ(run.exitCode, 2);
    // The message has to name the offending flag, so a refusal for some other reason does not
    // pass.
    EXPECT_NE(run.log.find(args[0]), std::string::npos) << run.log;
  }
  // A good collector address is taken (nothing posts to it until there are events).
  GameRun run = RunGame(dir, {"--frames", "2", "--collector-url", server.Url("/batch")});
  EXPECT_EQ(run.exitCode, 0) << run.log;
}
