/*
 * Drives game sessions with scripted input and checks what comes back: the result of the script,
 * the session's warnings, the JSON report and the state of the game's own objects. The fixture
 * tests put a GameSession in `session`, through Boot or from SessionOptions, and hand a
 * ScriptRunner steps that run against it. Prefs and options are read when the session is built, so
 * they have to be filled in before that. Screens, engine time and the controller are reached
 * through globals, which is why a test that loops over sessions drops one before it makes the
 * next. Pref checking and script parsing are tested with no session at all.
 */
#include "boot/pref_table.h"
#include "boot/script_runner.h"
#include "coil/thread_controller.h"
#include "coil/thread_movement.h"
#include "model/saves/saves.h"
#include "platform/components/camera.h"
#include "platform/core/time.h"
#include "platform/services/services.h"
#include "platform/storage/log_capture.h"
#include "platform/storage/scoped_env.h"
#include "platform/storage/temp_dir.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "support/game_harness.h"
#include "ui/progress_notice.h"

#include <algorithm>
#include <fstream>

using namespace sw;

class Harness : public test::GameTest {};

TEST_F(Harness, HoldingAtTheLeftEndWindsOnlyTheLeftmostRingsTheTargetRaises) {
  Boot();
  ScriptRunner runner(*session, DT);
  // Press near the left edge, hold for three seconds, let go. The guide needs the hold to travel
  // from the middle to the left end and still have time to wind there.
  auto steps = nlohmann::json::parse(R"([{"down": [20, 900]}, {"wait": 3}, {"up": [20, 900]}])");
  ASSERT_TRUE(runner.Run(steps).ok);
  nlohmann::json report = session->Report();
  const auto& rings = report["coil"]["rings"];
  ASSERT_EQ(rings.size(), 40u);
  // Thread wound on a ring, as its height over the height it started with, so rings that begin at
  // different heights can be compared.
  auto grown = [&](std::size_t i) { return rings[i]["height"].get<float>() - rings[i]["start"].get<float>(); };
  // The finger's left end is the leftmost ring the target raises; the flat rings before it never move.
  std::size_t first = 0;
  while (first < rings.size() && !rings[first]["available"].get<bool>()) ++first;
  // With no bare ring at the front, the loop over the bare rings below would pass without checking
  // anything.
  ASSERT_GT(first, 0u) << "the first level leaves the ends of the coil bare";
  // Of 40 rings this lets `first` be 27 at most, so `first + 1` is a real ring and the loop from
  // `first + 10` has at least three rings to look at. The loop from `first + 25` may be empty,
  // once `first` is 15 or more.
  ASSERT_LT(first + 12, rings.size());
  // Compared with exact zero and no tolerance: a ring that takes no thread must not change height
  // at all.
  for (std::size_t i = 0; i < first; ++i) EXPECT_EQ(grown(i), 0.0f) << "ring " << i;
  // Its target is low (the foot of the bulge), so it is wound past it rather than far.
  EXPECT_GT(grown(first), 0.05f);
  EXPECT_GT(grown(first + 1), 0.05f);
  // The guide glides in from the middle, so the rings it passes on the way take a trace of thread.
  for (std::size_t i = first + 10; i < rings.size(); ++i) EXPECT_LT(grown(i), grown(first) / 20) << "ring " << i;
  // These lie past the middle, on the side the guide never visits, so the bound is a fixed tiny
  // height and not a share of the first ring's growth.
  for (std::size_t i = first + 25; i < rings.size(); ++i) EXPECT_LT(grown(i), 1e-4f) << "ring " << i;
  // Letting go does not end the stage: the level has started, is still in Twist, and offers the
  // button that finishes it.
  EXPECT_EQ(report["level"]["state"], "Twist");
  EXPECT_TRUE(report["level"]["started"].get<bool>());
  EXPECT_NE(std::find(report["buttons"].begin(), report["buttons"].end(), "FinishButton"), report["buttons"].end());
  // The thread ends on the wound rings, at their top.
  const auto& end = report["thread"]["ends"][1];
  EXPECT_LT(end[0].get<float>(), -0.5f);
  EXPECT_GT(end[1].get<float>(), 0.25f);
  // Every frame the session ran is counted, the boot's and the script's alike.
  const auto& times = report["frameTimes"];
  EXPECT_EQ(times["frames"].get<std::uint64_t>(), report["frame"].get<std::uint64_t>());
  for (const char* clock : {"wallMs", "mainThreadMs"}) {
    const auto& t = times[clock];
    EXPECT_GT(t["max"].get<double>(), 0.0) << clock;
    // Median, 99th percentile and maximum stand in this order for any set of samples, so these
    // checks hold on a slow machine as well as a fast one.
    EXPECT_LE(t["median"].get<double>(), t["p99"].get<double>()) << clock;
    EXPECT_LE(t["p99"].get<double>(), t["max"].get<double>()) << clock;
  }
  // The slowest frames after the first: the slowest of them is the run's longest unless the first is.
  const auto& slowest = times["slowest"];
  ASSERT_EQ(slowest.size(), 5u);
  const double longest = times["wallMs"]["max"].get<double>();
  // Exact comparison of doubles works here because both sides are the same measurement taken from
  // one report.
  EXPECT_TRUE(slowest[0]["wallMs"].get<double>() == longest || times["wallMs"]["first"].get<double>() == longest);
  for (std::size_t i = 0; i < slowest.size(); ++i) {
    // Frames are numbered from 0 and the first is left out, so 1 is the lowest index allowed and
    // the frame count itself is already one too high.
    EXPECT_GE(slowest[i]["index"].get<std::uint64_t>(), 1u);
    EXPECT_LT(slowest[i]["index"].get<std::uint64_t>(), times["frames"].get<std::uint64_t>());
    // The list runs from slowest to fastest; equal neighbours are fine, since times may tie.
    if (i > 0) {
      EXPECT_LE(slowest[i]["wallMs"].get<double>(), slowest[i - 1]["wallMs"].get<double>());
    }
  }
}

TEST_F(Harness, BadStepsAreReportedWithTheirPlace) {
  Boot();
  ScriptRunner runner(*session, DT);
  struct Case {
    const char* script;
    const char* error;
  };
  // Step numbers in the messages count from 1, so a fault in the second element reads "step 2".
  // 1e300 is a valid JSON number but no usable wait, and 4294967297 is 2^32 + 1, which would pass
  // for 1 if it were cut to 32 bits before the range check. A missing button and an unwritable
  // path are different: they depend on the running game or the system, not on the script's text.
  for (Case c : {Case{R"({"frames": 1})", "array"}, Case{R"([{"frames": 1}, {"jump": 3}])", "step 2: unknown step"},
                 Case{R"([{"down": [1]}])", "step 1: down wants"},
                 Case{R"([{"click": "NoSuchButton"}])", "no active button named NoSuchButton"},
                 Case{R"([{"frames": 1}, {"wait": 1e300}])", "step 2: wait wants seconds from 0 to"},
                 Case{R"([{"frames": 4294967297}])", "step 1: frames wants a whole count from 0 to 10000000"},
                 Case{R"([{"frames": 1}, {"waitFor": "file"}])", "step 2: waitFor wants \"share\""},
                 Case{R"([{"waitFor": true}])", "step 1: waitFor wants \"share\""},
                 Case{R"([{"report": "/dev/full"}])", "step 1: report /dev/full not written"},
                 Case{R"([{"screenshot": "/dev/full"}])", "step 1: screenshot /dev/full not written"}}) {
    // Taken before each run, because the earlier cases may have moved the clock. A refused script
    // must leave it alone even where a good `{"frames": 1}` stands before the bad step.
    const std::uint64_t frame = Engine::Current().frameCount;
    ScriptResult r = runner.Run(nlohmann::json::parse(c.script));
    EXPECT_FALSE(r.ok);
    if (r.error.find("wants") != std::string::npos) {
      EXPECT_EQ(Engine::Current().frameCount, frame) << "a bad number is found before any step runs";
    }
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

TEST_F(Harness, PrefsAreWrittenBeforeStartAndVibrationSwitchesHaptics) {
  // Both prefs go in as text and come back from the report as numbers. No step runs in between, so
  // the haptics check shows that the value was already in force once Boot returned.
  Boot({{"IS_VIBRATION_KEY", "0"}, {"soft_currency_key", "250"}});
  EXPECT_FALSE(Services::Haptics().IsHapticsActive());
  nlohmann::json report = session->Report();
  EXPECT_EQ(report["prefs"]["soft_currency_key"], 250);
  EXPECT_EQ(report["prefs"]["IS_VIBRATION_KEY"], 0);
}

TEST(PrefCheck, ValuesAreCheckedWithTheirRangeAndMessagesSayWhatIsValid) {
  struct Case {
    const char* key;
    const char* value;
    const char* says;  // empty: accepted
  };
  // 2147483647 fits a 32-bit int but is over the limit of 1000000000, and 99999999999 does not fit
  // one at all; it must be quoted back as typed, not wrapped to some other number. "0x10", "nan"
  // and "inf" are all forms that C's strtod accepts, so the check has to be stricter than that,
  // and 1e400 is beyond the range of a double.
  for (Case c :
       {Case{"soft_currency_key", "4242", ""}, Case{"current_level_key", "oops", "an integer from 0 to"},
        Case{"current_level_key", "2147483647", "from 0 to 1000000000"},
        Case{"current_level_key", "99999999999", "'99999999999' is not"},
        Case{"CURRENT_GIFT_ITEM_PROGRESS_KEY", "0.25", ""},
        Case{"CURRENT_GIFT_ITEM_PROGRESS_KEY", "0x10", "a decimal number from 0 to 1"},
        Case{"CURRENT_GIFT_ITEM_PROGRESS_KEY", "nan", "is not"},
        Case{"CURRENT_GIFT_ITEM_PROGRESS_KEY", "inf", "is not"},
        Case{"CURRENT_GIFT_ITEM_PROGRESS_KEY", "1e400", "is not"}, Case{"CURRENT_GIFT_ITEM_ID_KEY", "", ""},
        Case{"FIRST_RUN_DATE_KEY", "yesterday", "is not"},
        Case{"no_such_key", "1", "unknown key 'no_such_key'; the keys are current_level_key, soft_currency_key"}}) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    const std::string why = CheckPref(c.key, c.value);
    // Accepted values need their own branch: an empty text is found inside every string, so the
    // substring check could not tell acceptance from a complaint.
    if (std::string(c.says).empty())
      EXPECT_EQ(why, "");
    else
      EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
}

TEST_F(Harness, ACommandLineWithOneBadPrefWritesNoneOfThem) {
  SessionOptions o;
  o.display = DisplayMode::Null;
  o.memoryPreferences = true;
  // The good pref stands before the bad one. A start that wrote each pref as it checked it would
  // leave 4242 behind, so the balance of 0 below shows that all are checked before the first is
  // written.
  o.prefs = {{"soft_currency_key", "4242"}, {"current_level_key", "oops"}};
  session = std::make_unique<GameSession>(o);
  EXPECT_FALSE(session->ok());
  EXPECT_EQ(Saves::SoftCurrency().Value(), 0);
  EXPECT_FALSE(GameSession::ApplyPref("current_level_key", "three"));
}

TEST(HarnessScript, TheFileIsParsedBeforeAnythingRuns) {
  struct Case {
    const char* text;
    bool ok;
    const char* error;
  };
  // Parse judges only the form: the text must be JSON and its top level an array. The unknown step
  // "jump" therefore passes here and is refused later by Run. A complete array with more text
  // after it counts as broken JSON, while a lone object is sound JSON and gets the message about
  // the array instead.
  for (Case c : {Case{R"([{"frames": 1}, {"jump": 3}])", true, ""}, Case{"[]", true, ""},
                 Case{R"({"frames": 1})", false, "array"}, Case{R"([{"frames": 1})", false, "not JSON"},
                 Case{"", false, "not JSON"}, Case{"[1] trailing", false, "not JSON"}}) {
    // Parse hands the steps back through this argument, and the test reads it only when the parse
    // succeeded.
    nlohmann::json steps;
    const ScriptResult r = ScriptRunner::Parse(c.text, steps);
    EXPECT_EQ(r.ok, c.ok) << c.text;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << ": " << r.error;
    if (r.ok) {
      EXPECT_TRUE(steps.is_array());
    }
  }
}

TEST_F(Harness, AScriptFromTheFirstFrameWaitsForTheFirstScreenSoItsFirstPressCounts) {
  SessionOptions o;
  o.memoryPreferences = true;
  o.acceptConsent = true;
  session = std::make_unique<GameSession>(o);
  // Building the session directly, without Boot, leaves the engine at frame 0 with no screen up.
  // That is the state under test; had a frame already run, the press might land without any
  // waiting by the runner.
  ASSERT_EQ(Engine::Current().frameCount, 0u);
  ScriptRunner runner(*session, DT);
  // The press is the very first step, so it can reach the coil only if Run first carries the
  // session to a screen. Otherwise it would leave a warning and a level that never started.
  ASSERT_TRUE(runner.Run(nlohmann::json::parse(R"([{"down": [20, 900]}, {"wait": 2}, {"up": [20, 900]}])")).ok);
  // GoogleTest evaluates the streamed part only when the check fails, so `front()` is not called
  // on an empty list.
  EXPECT_TRUE(session->warnings().empty()) << session->warnings().front();
  nlohmann::json report = session->Report();
  EXPECT_TRUE(report["level"]["started"].get<bool>());
  // The leftmost ring the level's target raises (the bare ones before it cannot take thread).
  const auto& rings = report["coil"]["rings"];
  std::size_t first = 0;
  while (first < rings.size() && !rings[first]["available"].get<bool>()) ++first;
  // If no ring could take thread, the loop would stop at the size and the next line would read
  // past the end.
  ASSERT_LT(first, rings.size());
  EXPECT_GT(rings[first]["height"].get<float>() - rings[first]["start"].get<float>(), 0.05f);
}

TEST_F(Harness, APressOrClickThatReachesNothingIsAWarningOnTheLogAndInTheReport) {
  Boot({{"current_level_key", "1"}});
  ASSERT_EQ(Screen(), ScreenTypes::Main);
  ScriptRunner runner(*session, DT);
  // A press outside the screen does not fail the script; it only leaves a warning. The release at
  // the same place adds no second one, hence the count of one below.
  ASSERT_TRUE(runner.Run(nlohmann::json::parse(R"([{"down": [-50, -50]}, {"up": [-50, -50]}])")).ok);
  ASSERT_EQ(session->warnings().size(), 1u);
  EXPECT_EQ(session->warnings()[0], "step 1: the press at [-50, -50] reached nothing");

  // The cover takes every touch while a scene changes: a click under it never reaches the button.
  Gui()->SetTransaction(true);
  // Run still succeeds with the button covered. A name that no active button has fails the step,
  // but a button that is there and cannot be reached only earns a warning.
  ASSERT_TRUE(runner.Run(nlohmann::json::parse(R"([{"click": "SettingsButton"}])")).ok);
  EXPECT_EQ(Screen(), ScreenTypes::Main);
  Gui()->SetTransaction(false);
  // The same click now goes through and adds no warning, so the report ends with two: the press
  // and the covered click.
  ASSERT_TRUE(runner.Run(nlohmann::json::parse(R"([{"click": "SettingsButton"}])")).ok);
  EXPECT_EQ(Screen(), ScreenTypes::Settings);
  nlohmann::json warnings = session->Report()["warnings"];
  ASSERT_EQ(warnings.size(), 2u) << warnings.dump();
  // This warning says "step 1" like the earlier one because numbering starts afresh with each Run,
  // while the session's list of warnings carries on across runs.
  EXPECT_EQ(warnings[1], "step 1: the click on SettingsButton reached nothing (something covers it)");
}

TEST_F(Harness, BackLeavesSettingsShopAndGalleryForTheMainScreenAndDoesNothingOnMainOrInALevel) {
  struct Case {
    const char* name;
    const char* open;  // the main screen's button, or null to stay where the run starts
    // The saved level decides where the run opens: with 1 it is the main screen, with 0 it goes
    // straight into the first level.
    int level;
    ScreenTypes before;
    ScreenTypes after;
  };
  const Case cases[] = {
      {"settings", "SettingsButton", 1, ScreenTypes::Settings, ScreenTypes::Main},
      {"shop", "ShopButton", 1, ScreenTypes::Shop, ScreenTypes::Main},
      {"gallery", "GalleryButton", 1, ScreenTypes::Gallery, ScreenTypes::Main},
      {"main", nullptr, 1, ScreenTypes::Main, ScreenTypes::Main},
      {"first level", nullptr, 0, ScreenTypes::Game, ScreenTypes::Game},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boot({{"current_level_key", std::to_string(c.level)}});
    if (c.open) {
      ASSERT_TRUE(Click(c.open));
      // The cover takes all touches during a change of screen, so the new screen is checked, and
      // the back key sent, only after it has lifted.
      WaitForCoverToLift();
    }
    ASSERT_EQ(Screen(), c.before);
    ScriptRunner runner(*session, DT);
    ASSERT_TRUE(runner.Run(nlohmann::json::parse(R"([{"key": "back"}])")).ok);
    WaitForCoverToLift();
    EXPECT_EQ(Screen(), c.after);
    if (c.after == ScreenTypes::Main) {
      EXPECT_TRUE(HasButton("PlayButton"));
    }
    session.reset();
  }
}

TEST_F(Harness, AfterAResizeTheFingerAtTheCoilsRightEndStillLeadsTheThreadThere) {
  Boot({}, 1080, 1920);
  ScriptRunner runner(*session, DT);
  // A window dragged narrower: the camera pulls back and the coil's ends move on screen.
  ASSERT_TRUE(runner.Run(nlohmann::json::parse(R"([{"resize": [720, 1920]}, {"frames": 2}])")).ok);
  ASSERT_EQ(Screen::width(), 720);
  GameController* gc = GameController::Instance();
  ASSERT_NE(gc, nullptr);
  ThreadMovement* move = gc->GetThreadController()->GetComponent<ThreadMovement>();
  ASSERT_NE(move, nullptr);
  Camera* camera = move->_gameCamera.Get();
  ASSERT_NE(camera, nullptr);
  // Worked out after the resize, by projecting the coil's right end through the camera as it
  // stands now. A pixel position kept from the 1080 wide window would no longer point at the
  // coil's end.
  const float rightEnd = camera->WorldToScreenPoint(move->_rightPosition).x;
  // The end has to lie inside the narrower window, or the press below would fall outside it.
  ASSERT_LT(rightEnd, 720.0f);
  const auto press = nlohmann::json::array({rightEnd, 900.0f});
  // nlohmann::json turns a list of name and value pairs into an object, so the doubled braces give
  // `[{"down": [x, 900]}, {"wait": 2}]`. There is no "up": the finger is still held when the
  // positions are compared.
  nlohmann::json steps = nlohmann::json::array({{{"down", press}}, {{"wait", 2}}});
  ASSERT_TRUE(runner.Run(steps).ok);
  EXPECT_NEAR(move->transform()->position().x, move->_rightPosition.x, 0.05f);
  // The border is compared in screen pixels, so half a pixel is allowed, whereas the guide above
  // is compared in world units. An old border from the wider window would fail here.
  EXPECT_NEAR(ThreadMovement::_rightControlBorder, rightEnd, 0.5f);
}

TEST_F(Harness, AScreenshotBeforeAnythingIsDrawnRunsToTheFirstFrameWithAPictureAndSaysSo) {
  SessionOptions o;
  o.memoryPreferences = true;
  session = std::make_unique<GameSession>(o);
  test::TempDir dir;
  // No frame has run yet, so this call has to advance the session itself before it can write a
  // picture; the frame count below shows that it did.
  ASSERT_TRUE(session->Screenshot((dir / "first.png").string()));
  EXPECT_TRUE(session->LastFrameHasPicture());
  EXPECT_GT(Engine::Current().frameCount, 0u);
  ASSERT_EQ(session->warnings().size(), 1u);
  EXPECT_NE(session->warnings()[0].find("frame 0 had drawn nothing yet"), std::string::npos) << session->warnings()[0];
  EXPECT_TRUE(std::filesystem::exists(dir / "first.png"));
  // On Linux /dev/full can be opened, but writes to it fail for lack of space, so this reaches the
  // failure of the write and not of the open.
  EXPECT_FALSE(session->Screenshot("/dev/full")) << "a write that fails is a failure";
}

TEST_F(Harness, AWindowThatCannotKeepProgressSaysSoOnceOnScreenUntilTappedOrForAFewSeconds) {
  test::TempDir dir;
  // A plain file stands where a folder is needed, so `a-file/data` cannot be created by any user.
  // Taking away permissions would not stop a run as root.
  std::ofstream(dir / "a-file") << "not a folder";
  for (bool tap : {false, true}) {
    SCOPED_TRACE(tap ? "tapped" : "left alone");
    SessionOptions o;
    o.dataDir = dir / "a-file" / "data";
    o.acceptConsent = true;
    session = std::make_unique<GameSession>(o);
    ASSERT_TRUE(session->ok()) << "the window goes on with progress in memory";
    EXPECT_FALSE(session->keepsProgress());
    // Waits for a screen with the cover gone, since a tap made under the cover would not reach the
    // notice.
    ASSERT_TRUE(RunUntil([] { return Gui() && Gui()->ActiveScreen() && !Gui()->IsTransactionShown(); }));
    auto shown = [] {
      for (auto& [name, text] : UIQuery::ActiveLabels())
        if (name == "ProgressNoticeText") return true;
      return false;
    };
    ASSERT_TRUE(shown());
    if (tap) {
      ProgressNotice* notice = nullptr;
      for (Canvas* canvas : Canvas::RootCanvases())
        for (ProgressNotice* n : canvas->GetComponentsInChildren<ProgressNotice>(false)) notice = n;
      ASSERT_NE(notice, nullptr);
      // The tap goes to the middle of the card's rectangle on screen, so the test holds wherever
      // the layout puts the card.
      const Vector2 card = static_cast<RectTransform*>(notice->_panel.Get()->transform())->ScreenRect().center();
      Down(card);
      Up(card);
      EXPECT_FALSE(shown());
    } else {
      // The cast drops the fraction, and two more frames make up for it: a quotient of 299.9
      // becomes 299, then 301 frames, which is past the end of the showing time.
      Frames(static_cast<int>(ProgressNotice::SHOW_SECONDS / DT) + 2);
      EXPECT_FALSE(shown());
    }
    // Assigning a new session to the pointer builds it while the old one is still alive. Dropping
    // the old one first keeps it to one session at a time.
    session.reset();
  }
  SessionOptions kept;
  // This folder sits beside the plain file, not under it, so it can be created and progress is
  // kept; the notice must then stay away.
  kept.dataDir = dir / "data";
  session = std::make_unique<GameSession>(kept);
  EXPECT_TRUE(session->keepsProgress());
  Frames(10);
  for (auto& [name, text] : UIQuery::ActiveLabels()) EXPECT_NE(name, "ProgressNoticeText");
}

TEST(HarnessStart, ADamagedTuningFileStopsTheStartWithOneLine) {
  test::TempDir assets;
  // Copies the real tuning files so that camera.json, overwritten next, is the only one at fault.
  // Without the recursive option, `copy` takes the files directly in the folder and leaves out its
  // subfolders.
  std::filesystem::copy(std::filesystem::path(SPOOLWRIGHT_ASSETS_DIR) / "data", assets / "data");
  // Still valid JSON, but without `farPosition`, so the start fails on a missing field and not on
  // parsing.
  std::ofstream(assets / "data" / "camera.json", std::ios::trunc) << R"({"position": [0, 1, 7]})";
  test::ScopedEnv env("SPOOLWRIGHT_ASSETS", assets.Path().c_str());
  test::TempDir data;
  // Has to exist before the session, because the error is logged while the session is being built.
  test::LogCapture log;
  SessionOptions o;
  o.dataDir = data.Path();
  GameSession session(o);
  EXPECT_EQ(session.failure(), SessionFailure::BadTuning);
  session.Frame(1.0f / 60);  // a session that did not start runs nothing
  // Counted after the extra frame, so it also shows that the frame logged no error of its own.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_EQ(log.Errors()[0], "Tuning: " + (assets / "data" / "camera.json").string() + ": farPosition: missing");
  // A start that fails must leave the player's folder untouched.
  EXPECT_TRUE(std::filesystem::is_empty(data.Path()));
}
