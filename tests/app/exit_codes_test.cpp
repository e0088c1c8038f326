// The game binary's command line as a shell user meets it: exit codes, messages, and what a
// rejected or failed run leaves behind.
#include "platform/render/image.h"
#include "support/app_runner.h"

#include <nlohmann/json.hpp>

using namespace sw;
using test::RunApp;

namespace {

// Runs the game binary, or the play script, as a child process in a temporary working folder and
// judges it from outside: exit code, printed text and files left behind. The tables in the first
// two tests append one case's arguments to a shared command line, expecting 2 when the input is
// refused up front and 1 when a run fails later. A window without a display also gives 1. The last
// test decodes the screenshot and holds it against the report.
int CountLines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

}  // namespace

TEST(AppExitCodes, ABadCommandLineExits2WithOneLineAndWritesNothing) {
  SKIP_WITHOUT_APP();
  test::TempDir inputs;
  // The escaped newline is a real one, so the array breaks off on its second line, the number the
  // message must give.
  Write(inputs / "broken.json", "[{\"frames\": 1},\n {\"down\": [1, 2]");
  // Well-formed JSON, and 1e300 fits a double, so this passes the parser and must be refused for
  // the value in its second step.
  Write(inputs / "huge.json", R"([{"down": [60, 900]}, {"wait": 1e300}])");
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--bogus-flag"}, "--bogus-flag"},
      {{"--frames", "-5"}, "--frames -5: wants a whole number of frames from 0 to 10000000"},
      {{"--frames", "99999999999999"}, "from 0 to 10000000"},
      {{"--dt", "nan"}, "--dt nan: wants seconds from 0.0001 to 1"},
      {{"--size", "300x400junk"}, "each side from 64 to 8192"},
      {{"--script", inputs.Path().string()}, "is a folder"},
      {{"--script", (inputs / "broken.json").string()}, "not JSON at line 2"},
      {{"--script", (inputs / "huge.json").string()}, "step 2: wait wants seconds"},
      {{"--report", "missing-folder/r.json"}, "the folder missing-folder does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    // A new folder for each case, with the input files kept elsewhere, so whatever is found in it
    // afterwards was written by this run.
    test::TempDir cwd;
    std::vector<std::string> args = {"--headless", "--data-dir", "data", "--screenshot", "shot.png"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The --report case must keep its missing folder as the only report path; the others ask for a
    // report too, as one more file that must not appear.
    if (c.args[0] != "--report") args.insert(args.end(), {"--report", "report.json"});
    test::AppRun run = RunApp(args, cwd.Path());
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_EQ(CountLines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(test::Entries(cwd.Path()).empty()) << "written: " << test::Entries(cwd.Path()).front();
  }
}

TEST(AppExitCodes, AFailureWhileRunningExits1) {
  SKIP_WITHOUT_APP();
  test::TempDir cwd;
  // A plain file where a folder is needed: nothing can be created beneath it, whatever the user's
  // permissions.
  Write(cwd / "a-file", "not a folder");
  Write(cwd / "click.json", R"([{"click": "NoSuchButton"}])");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string says;
  };
  // On Linux /dev/full opens normally and then fails writes for lack of space, so the first two
  // cases fail at the write, not at the open.
  const Case cases[] = {
      {"report write", {"--report", "/dev/full"}, "Report: cannot write /dev/full"},
      {"screenshot write", {"--screenshot", "/dev/full"}, "Screenshot: cannot write /dev/full"},
      {"data dir", {"--data-dir", "a-file/data"}, "Data directory a-file/data: cannot create it"},
      {"step", {"--script", "click.json"}, "step 1: no active button named NoSuchButton"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--headless", "--frames", "5"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (c.args[0] != std::string("--data-dir")) args.insert(args.end(), {"--data-dir", "data"});
    test::AppRun run = RunApp(args, cwd.Path());
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

TEST(AppExitCodes, AWindowWithNoDisplaySaysWhatToDoInOneLineAndTouchesNothing) {
  SKIP_WITHOUT_APP();
  test::TempDir cwd;
  // SDL_VIDEODRIVER goes along with the display variables because it could pick a driver that
  // needs no display, and the run would then succeed.
  test::AppRun run = RunApp({"--data-dir", "data"}, cwd.Path(), {"-DISPLAY", "-WAYLAND_DISPLAY", "-SDL_VIDEODRIVER"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(CountLines(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("or run with --headless"), std::string::npos) << run.err;
  EXPECT_TRUE(test::Entries(cwd.Path()).empty());
}

TEST(AppExitCodes, PlayScriptSaysThereIsNoDisplayBeforeItBuildsAnything) {
  SKIP_WITHOUT_APP();
  test::TempDir cwd;
  const std::string command =
      "cd " + test::ShellQuote(cwd.Path().string()) + " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER bash " +
      test::ShellQuote(std::string(SPOOLWRIGHT_SOURCE_DIR) + "/scripts/play") + " --frames 5 >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code; WEXITSTATUS has a meaning only once
  // WIFEXITED holds.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = test::ReadText(cwd / "err.txt");
  EXPECT_EQ(CountLines(err), 1) << err;
  EXPECT_NE(err.find("add --headless"), std::string::npos) << err;
}

TEST(AppExitCodes, HelpExits0AndNamesTheExitCodes) {
  SKIP_WITHOUT_APP();
  test::TempDir cwd;
  test::AppRun run = RunApp({"--help"}, cwd.Path());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("Exit codes: 0 success"), std::string::npos) << run.out;
}

TEST(AppScreenshots, AScreenshotInTheFirstFramesIsOfADrawnFrame) {
  SKIP_WITHOUT_APP();
  struct Case {
    const char* frames;
    /// Before the first frame nothing is drawn, so the picture waits for one that is; from the
    /// first frame on, the start-up cover is up while the game is built behind it.
    bool waitsForAPicture;
  };
  for (Case c : {Case{"0", true}, Case{"2", false}}) {
    SCOPED_TRACE(c.frames);
    test::TempDir cwd;
    // The game's own first frames, past the consent screen (which draws at once).
    test::AppRun run = RunApp({"--headless", "--accept-consent", "--data-dir", "data", "--size", "270x480", "--frames",
                               c.frames, "--screenshot", "shot.png", "--report", "report.json"},
                              cwd.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(cwd / "shot.png", std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<Image> shot = Image::Decode(bytes);
    ASSERT_TRUE(shot.has_value());
    // Samples every eighth pixel each way: a 270x480 picture gives 34 x 60 = 2040 samples, of
    // which more than 100 must have red above one half.
    int bright = 0;
    for (int y = 0; y < shot->height; y += 8)
      for (int x = 0; x < shot->width; x += 8) bright += shot->GetPixel(x, y).r > 0.5f;
    EXPECT_GT(bright, 100) << "a black picture";
    nlohmann::json report = nlohmann::json::parse(test::ReadText(cwd / "report.json"));
    if (c.waitsForAPicture) {
      // Stops here on any other count, since the next line reads the first warning.
      ASSERT_EQ(report["warnings"].size(), 1u);
      EXPECT_NE(report["warnings"][0].get<std::string>().find("had drawn nothing yet"), std::string::npos);
      EXPECT_GT(report["frame"].get<int>(), std::stoi(c.frames)) << "the report tells of the pictured frame";
    } else {
      EXPECT_TRUE(report["warnings"].empty()) << report["warnings"].dump();
      EXPECT_EQ(report["frame"].get<int>(), std::stoi(c.frames));
    }
  }
}
