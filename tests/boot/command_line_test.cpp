/*
 * Feeds argument lists to the command line reader and checks the result it returns, which is
 * either a parsed line or a message with an exit code. The files and folders the arguments name
 * are made in a test's own temporary directory, so the reader's file checks meet real ones. A
 * table drives the refused inputs, and the other two tests cover accepted lines and the help text.
 * No game session is booted, so everything asserted here is settled by reading alone.
 */
#include "boot/command_line.h"

#include "platform/storage/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace sw;

namespace {

// Puts a program name in front, because argv[0] is the program and not an option. No null pointer
// follows the last argument, so the reader has to go by the count.
CommandLineResult Read(std::vector<std::string> args) {
  args.insert(args.begin(), "spoolwright");
  std::vector<const char*> argv;
  // The pointers are taken after the insert, since inserting can move the strings and leave
  // earlier pointers dangling. They stay valid for the call because args is this function's own
  // copy.
  for (const std::string& a : args) argv.push_back(a.c_str());
  return ReadCommandLine(static_cast<int>(argv.size()), argv.data());
}

// The unnamed stream closes at the end of the statement, so the text is in the file before a later
// line reads it. The folder must exist already, and a failed open passes without notice.
void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

}  // namespace

TEST(CommandLine, EveryMistakeIsOneLineWithTheValueAndWhatIsAllowedAndExitCode2) {
  test::TempDir dir;
  // The colon after "wait" is left out. On the third line two spaces, the brace, the quoted word
  // and a space fill columns 1 to 10, so the parser stumbles over the 2 at column 11, the position
  // the table expects.
  Write(dir / "broken.json", "[\n  {\"frames\": 1},\n  {\"wait\" 2}\n]");
  // Called from inside the table below, so each script is on disk before the loop reads the first
  // case. The names must differ, or a later script would overwrite an earlier one.
  auto script = [&](const std::string& name, const std::string& body) {
    Write(dir / name, body);
    return (dir / name).string();
  };
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The messages are fragments to be found, not whole texts. The large counts guard against
  // narrowing: 4294967297 is 2^32 + 1 and would become an acceptable 1 in 32 bits, while the
  // 23-digit value does not fit 64 bits either. The relative "nowhere" paths count on the working
  // directory having no folder of that name.
  const Case cases[] = {
      {{"--bogus-flag"}, "not expected: --bogus-flag"},
      {{"--frames", "-5"}, "--frames -5: wants a whole number of frames from 0 to 10000000"},
      {{"--frames", "99999999999999"}, "--frames 99999999999999: wants a whole number of frames from 0 to 10000000"},
      {{"--frames", "99999999999999999999999"}, "from 0 to 10000000"},
      {{"--frames", "1.5"}, "--frames 1.5: wants a whole number"},
      {{"--frames"}, "--frames"},
      {{"--dt", "nan"}, "--dt nan: wants seconds from 0.0001 to 1"},
      {{"--dt", "inf"}, "--dt inf: wants seconds from 0.0001 to 1"},
      {{"--dt", "0"}, "--dt 0: wants seconds from 0.0001 to 1"},
      {{"--dt", "0.5s"}, "--dt 0.5s: wants seconds"},
      {{"--size", "300x400junk"}, "--size 300x400junk: wants WxH in whole pixels, each side from 64 to 8192"},
      {{"--size", "x"}, "--size x: wants WxH"},
      {{"--size", "100000x100"}, "each side from 64 to 8192"},
      {{"--size", "32x32"}, "each side from 64 to 8192"},
      {{"--pref", "novalue"}, "--pref novalue: wants KEY=VALUE"},
      {{"--data-dir", ""}, "--data-dir: wants a folder"},
      {{"--script", dir.Path().string()}, "is a folder; give a JSON file"},
      {{"--script", (dir / "missing.json").string()}, "cannot read it (No such file or directory)"},
      {{"--script", (dir / "broken.json").string()}, "not JSON at line 3, column 11"},
      {{"--script", script("object.json", R"({"frames": 1})")}, "a script is a JSON array of steps"},
      {{"--script", script("wait.json", R"([{"wait": 1e300}])")}, "step 1: wait wants seconds from 0 to"},
      {{"--script", script("nan.json", R"([{"frames": 1}, {"wait": -0.5}])")}, "step 2: wait wants seconds"},
      {{"--script", script("wrap.json", R"([{"frames": 4294967297}])")},
       "step 1: frames wants a whole count from 0 to 10000000, got 4294967297"},
      {{"--script", script("wrap2.json", R"([{"frames": 10737418235}])")}, "got 10737418235"},
      {{"--script", script("neg.json", R"([{"frames": -1}])")}, "step 1: frames wants a whole count"},
      {{"--script", script("half.json", R"([{"frames": 2.5}])")}, "step 1: frames wants a whole count"},
      {{"--script", script("far.json", R"([{"down": [1e300, 5]}])")}, "step 1: down wants [x, y] in pixels"},
      {{"--script", script("tiny.json", R"([{"resize": [10, 10]}])")}, "step 1: resize wants [width, height]"},
      {{"--script", script("key.json", R"([{"key": "home"}])")}, "step 1: key wants \"back\""},
      {{"--script", script("out.json", R"([{"report": "nowhere/r.json"}])")},
       "step 1: report nowhere/r.json: the folder nowhere does not exist"},
      {{"--report", "nowhere/r.json"}, "--report nowhere/r.json: the folder nowhere does not exist"},
      {{"--report", dir.Path().string()}, "is a folder; give a file name in it"},
      {{"--screenshot", "nowhere/s.png"}, "--screenshot nowhere/s.png: the folder nowhere does not exist"},
      {{"--consent-host", "http://127.0.0.1:8443"}, "--consent-host http://127.0.0.1:8443: wants https://host[:port]"},
      {{"--consent-host", "https://127.0.0.1/getconfig/pubvendors"}, "without a path"},
      {{"--remote-values-url", "ftp://127.0.0.1/v.json"},
       "--remote-values-url ftp://127.0.0.1/v.json: wants an https://"},
      {{"--collector-url", "https://user:pw@127.0.0.1/batch"},
       "--collector-url https://user:pw@127.0.0.1/batch: wants"},
  };
  for (const Case& c : cases) {
    // Some cases hold a lone flag, so the second argument is added to the trace only when there is
    // one.
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    CommandLineResult r = Read(c.args);
    // A refused line gives no partly filled result: the optional is empty even when just one of
    // the values was wrong.
    EXPECT_FALSE(r.line.has_value());
    EXPECT_EQ(r.exitCode, EXIT_BAD_COMMAND_LINE);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    // A newline at the very end would fail this as well.
    EXPECT_EQ(r.message.find('\n'), std::string::npos) << "one line: " << r.message;
  }
}

TEST(CommandLine, AGoodLineIsReadWholeWithTheModesDefaultsLeftOpen) {
  test::TempDir dir;
  // Four steps of different kinds; the count is compared with the size of the parsed script below.
  Write(dir / "s.json", R"([{"frames": 2}, {"wait": 0.5}, {"key": "back"}, {"resize": [720, 1280]}])");
  // The screenshot does not exist yet but its folder does, which is what separates it from the
  // refused nowhere/s.png. The "-" given as the report is kept as it stands.
  CommandLineResult r = Read({"--headless", "--data-dir", (dir / "data").string(), "--size", "720x1280", "--dt", "0.02",
                              "--frames", "10", "--pref", "soft_currency_key=5", "--script", (dir / "s.json").string(),
                              "--report", "-", "--screenshot", (dir / "s.png").string()});
  ASSERT_TRUE(r.line.has_value()) << r.message;
  // A reference into r, which therefore has to stay alive and unchanged until the last check on l,
  // after the second line has been read.
  const CommandLine& l = *r.line;
  EXPECT_TRUE(l.headless);
  EXPECT_EQ(l.width, 720);
  EXPECT_EQ(l.height, 1280);
  EXPECT_FLOAT_EQ(l.dt, 0.02f);
  EXPECT_EQ(l.frames, 10);
  ASSERT_EQ(l.prefs.size(), 1u);
  EXPECT_EQ(l.prefs[0].first, "soft_currency_key");
  EXPECT_EQ(l.prefs[0].second, "5");
  EXPECT_EQ(l.script.size(), 4u);
  EXPECT_EQ(l.report, "-");
  EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "reading the line creates nothing";

  // No ca.pem is written by this test, yet the line is accepted, so a certificate file's presence
  // is not checked at this point.
  CommandLineResult services = Read({"--accept-consent", "--consent-host", "https://127.0.0.1:8443",
                                     "--remote-values-url", "", "--trust-certificates", "ca.pem"});
  ASSERT_TRUE(services.line.has_value()) << services.message;
  EXPECT_TRUE(services.line->acceptConsent);
  // The pairs are compared in order, and here that is the order of the arguments. An empty value
  // still makes an entry, unlike the empty --data-dir that the table above expects to be refused.
  EXPECT_EQ(services.line->serviceSettings,
            (std::vector<std::pair<std::string, std::string>>{
                {"consentHost", "https://127.0.0.1:8443"}, {"remoteValuesUrl", ""}, {"trustedCertificates", "ca.pem"}}))
      << "an empty address is kept: it switches the file's service off";
  // Back to the first line, which did not have the flag: consent stays off unless it is asked for.
  EXPECT_FALSE(l.acceptConsent);

  // With no arguments the width is 0, which --size could not give because its sides start at 64.
  // For frames 0 is an allowed value, so only an empty optional can mean that none was given.
  CommandLineResult plain = Read({});
  ASSERT_TRUE(plain.line.has_value());
  EXPECT_EQ(plain.line->width, 0) << "the window picks its own size";
  EXPECT_FALSE(plain.line->frames.has_value());
}

TEST(CommandLine, HelpGoesToStandardOutputWithTheExitCodes) {
  CommandLineResult r = Read({"--help"});
  // Help leaves the line empty just as a mistake does, so a caller has to look at the exit code
  // and messageIsHelp to tell the two apart.
  EXPECT_FALSE(r.line.has_value());
  EXPECT_EQ(r.exitCode, EXIT_OK);
  EXPECT_TRUE(r.messageIsHelp);
  EXPECT_NE(r.message.find("Exit codes: 0 success, 1 a failure while running"), std::string::npos) << r.message;
  EXPECT_NE(r.message.find("2 a bad command line"), std::string::npos);
  EXPECT_NE(r.message.find("64 to 8192"), std::string::npos) << "the --size limits";
}
