/*
 * Drives a DesktopAdNetwork frame by frame and compares the events it raises with exact expected
 * sequences. The fixture turns the events into lines of text in `heard`, so one matcher checks
 * order and content together. Run steps the engine and then pumps DispatchPending, which is where
 * events come out; requests and shows are made between those frames. A scripted player stands in
 * for the video surface, and the tests end or close its video by hand. The usual order is Make, a
 * surface if the video should play, StartAndRequest, a Run past the load time, then ShowRewarded.
 */
#include "platform/backends/desktop/desktop_ad_network.h"

#include "platform/services/house_video_surface.h"
#include "platform/services/services.h"
#include "support/engine_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace sw;
using ::testing::ElementsAre;

namespace {

constexpr const char* UNIT = "house-unit";

/// A surface that plays nothing: the test decides when the countdown ends and when the player
/// closes.
class ScriptedSurface : public HouseVideoSurface {
 public:
  std::vector<HouseVideoClip> played;
  void Play(const HouseVideoClip& clip, HouseVideoListener listener) override {
    // Closing first gives the earlier clip's listener its closed call before the new listener
    // replaces it.
    if (playing_) Close();
    played.push_back(clip);
    listener_ = std::move(listener);
    playing_ = true;
    if (listener_.started) listener_.started();
  }
  void Close() override {
    if (!playing_) return;
    // Cleared before the callback runs, so a Close made from inside it returns at the check above.
    playing_ = false;
    // The listener is moved out before it is called: a callback that starts another Play then
    // fills an empty member instead of overwriting the function being run.
    HouseVideoListener l = std::exchange(listener_, {});
    if (l.closed) l.closed();
  }
  bool IsPlaying() const override { return playing_; }
  float Remaining() const override { return 0; }
  // Reports the end of the countdown but leaves the surface playing with its listener in place, so
  // Close must still follow to deliver closed.
  void RunOut() {
    if (playing_ && listener_.completed) listener_.completed();
  }

 private:
  bool playing_ = false;
  HouseVideoListener listener_;
};

class DesktopAds : public test::EngineTest {
 protected:
  // Borrowed, like reachability below: Services holds the object, and both pointers are renewed
  // when a test rebuilds the fixture.
  DesktopAdNetwork* network = nullptr;
  FixedReachability* reachability = nullptr;
  std::vector<std::string> heard;
  std::vector<EventSubscription> subs;

  void SetUp() override {
    EngineTest::SetUp();
    auto r = std::make_unique<FixedReachability>(InternetReachability::ReachableViaLocalAreaNetwork);
    reachability = r.get();
    Services::SetReachability(std::move(r));
  }
  void TearDown() override {
    // The subscriptions go first, while the network they were made on still exists;
    // Services::Reset comes last.
    subs.clear();
    EngineTest::TearDown();
    Services::Reset();
  }
  void Make(DesktopAdSettings settings) {
    auto n = std::make_unique<DesktopAdNetwork>(settings);
    network = n.get();
    Services::SetAdNetwork(std::move(n));
    heard.clear();
    subs.clear();
    subs.push_back(network->OnInitialized.Subscribe([this](const std::string&) { heard.push_back("initialized"); }));
    subs.push_back(
        network->OnRewardedLoaded.Subscribe([this](const std::string& u) { heard.push_back("loaded " + u); }));
    subs.push_back(network->OnRewardedLoadFailed.Subscribe(
        [this](const std::string& u, const std::string& e) { heard.push_back("failed " + u + ": " + e); }));
    subs.push_back(
        network->OnRewardedExpired.Subscribe([this](const std::string& u) { heard.push_back("expired " + u); }));
    subs.push_back(network->OnRewardedShown.Subscribe([this](const std::string& u) { heard.push_back("shown " + u); }));
    subs.push_back(
        network->OnRewardedRewardReceived.Subscribe([this](const std::string& u, const std::string& l, float a) {
          // The cast keeps the text short: an amount of 1.0 reads "1", where std::to_string of a
          // float would give "1.000000".
          heard.push_back("reward " + u + " " + l + " " + std::to_string(static_cast<int>(a)));
        }));
    subs.push_back(
        network->OnRewardedClosed.Subscribe([this](const std::string& u) { heard.push_back("closed " + u); }));
  }
  /// Frames of 1/60 s with the service's pump at each, as the session runs it.
  void Run(float seconds) {
    // Rounds up to whole frames, so 0.02 s is 1.2 frames and becomes 2. The small subtraction
    // stops float error from adding a frame: a product a hair above 60 still gives 60.
    const int frames = static_cast<int>(std::ceil(seconds * 60.0f - 1e-3f));
    for (int i = 0; i < frames; ++i) {
      Step();
      network->DispatchPending();
    }
  }
  void Request() {
    RewardedVideoRequest r;
    r.unitId = UNIT;
    network->RequestRewarded(r);
  }
  /// Initialised, adapters loaded, one video requested.
  void StartAndRequest() {
    // The extra 0.05 s is three frames of margin past the initialisation time. A failed ASSERT
    // below leaves only this helper, and the calling test carries on.
    Run(network->settings().initSeconds + 0.05f);
    ASSERT_THAT(heard, ElementsAre("initialized"));
    network->LoadRewardedAdapters({UNIT});
    Request();
  }
  ScriptedSurface* MakeSurface() { return GameObject::Create("Surface")->AddComponent<ScriptedSurface>(); }
};

TEST(DesktopAdModes, EveryModeNameGivesItsSettingsAndOthersNone) {
  struct Case {
    const char* mode;
    bool fill;
    bool offline;
    // In the last two columns -1 is what a mode holds when it neither expires nor closes early.
    float loadSeconds, expireSeconds, closeAfterSeconds;
  };
  // Load times come from the defaults, so a changed default does not break the table; only
  // slow-load names its own.
  const DesktopAdSettings d;
  for (Case c : {Case{"ok", true, false, d.loadSeconds, -1, -1}, Case{"no-fill", false, false, d.loadSeconds, -1, -1},
                 Case{"no-connection", true, true, d.loadSeconds, -1, -1}, Case{"slow-load", true, false, 8.0f, -1, -1},
                 Case{"close-early", true, false, d.loadSeconds, -1, 5.0f},
                 Case{"expire", true, false, d.loadSeconds, 3.0f, -1}}) {
    SCOPED_TRACE(c.mode);
    auto s = DesktopAdSettings::ForMode(c.mode);
    // An ASSERT, because the lines below dereference the optional.
    ASSERT_TRUE(s);
    EXPECT_EQ(s->mode, c.mode);
    EXPECT_EQ(s->fill, c.fill);
    EXPECT_EQ(s->offline, c.offline);
    EXPECT_FLOAT_EQ(s->loadSeconds, c.loadSeconds);
    EXPECT_FLOAT_EQ(s->expireSeconds, c.expireSeconds);
    EXPECT_FLOAT_EQ(s->closeAfterSeconds, c.closeAfterSeconds);
    EXPECT_FLOAT_EQ(s->videoSeconds, 15.0f);
  }
  // Matches the six rows above, so a mode added without a row fails here.
  EXPECT_EQ(DesktopAdSettings::ModeNames().size(), 6u);
  // Names must match exactly: case, hyphen and trailing space count, and a parameter is not
  // accepted.
  for (const char* bad : {"", "OK", "nofill", "ok ", "expire=3"}) EXPECT_FALSE(DesktopAdSettings::ForMode(bad)) << bad;
}

TEST_F(DesktopAds, NothingIsHeardInsideAnOperationOnlyAtTheNextDispatch) {
  Make({});
  StartAndRequest();
  // A pump with no frame before it: no time has passed since the request, so there is nothing to
  // deliver yet.
  network->DispatchPending();
  EXPECT_THAT(heard, ElementsAre("initialized"));
  Run(1.0f);
  EXPECT_THAT(heard, ElementsAre("initialized", "loaded house-unit"));
  EXPECT_EQ(network->UnitState(UNIT), "Loaded");
  EXPECT_EQ(network->stats().requests, 1);
}

TEST_F(DesktopAds, RequestsFailForTheirReasonsAndOnlyForThem) {
  // The service as each case has it: filling, without fill, or without a connection.
  enum class Service { Fills, NoFill, NoConnection };
  struct Case {
    const char* name;
    Service service;
    bool offline;
    bool adapters;
    bool initialise;
    // One second covers the load time. 0.02 s is just two frames, so a failure expected at once
    // cannot pass by arriving after the load.
    float wait;
    const char* expect;
  };
  const std::vector<Case> cases = {
      {"no fill, after the load time", Service::NoFill, false, true, true, 1.0f, "failed house-unit: no fill"},
      {"no connection, at once", Service::NoConnection, false, true, true, 0.02f, "failed house-unit: no connection"},
      {"a device that reads offline still loads house videos", Service::Fills, true, true, true, 1.0f,
       "loaded house-unit"},
      {"no adapters, at once", Service::Fills, false, false, true, 0.02f,
       "failed house-unit: no adapter for this unit"},
      {"before the service is ready", Service::Fills, false, true, false, 0.02f, "failed house-unit: not initialised"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // googletest calls these around the whole test, so each case rebuilds the engine and services
    // by hand. The last case is torn down by the framework.
    TearDown();
    SetUp();
    DesktopAdSettings settings;
    settings.fill = c.service != Service::NoFill;
    settings.offline = c.service == Service::NoConnection;
    Make(settings);
    if (c.initialise) Run(settings.initSeconds + 0.05f);
    if (c.adapters) network->LoadRewardedAdapters({UNIT});
    if (c.offline) reachability->Set(InternetReachability::NotReachable);
    // Drops "initialized", leaving just the answer to the request to compare.
    heard.clear();
    Request();
    Run(c.wait);
    EXPECT_THAT(heard, ElementsAre(c.expect));
    // rfind from position 0 is a starts-with test: an expected "loaded" line means state Loaded,
    // and a failure must leave the unit Idle.
    EXPECT_EQ(network->UnitState(UNIT), std::string(c.expect).rfind("loaded", 0) == 0 ? "Loaded" : "Idle");
  }
}

TEST_F(DesktopAds, ARequestWhileLoadingIsAnsweredByTheLoadUnderWay) {
  Make({});
  StartAndRequest();
  Run(0.5f);
  // Made half a second into the load. The next 0.6 s bring the total to 1.1 s, past its end, and
  // both requests are counted but one load is.
  Request();
  Run(0.6f);
  EXPECT_THAT(heard, ElementsAre("initialized", "loaded house-unit"));
  EXPECT_EQ(network->stats().requests, 2);
  EXPECT_EQ(network->stats().loaded, 1);
}

TEST_F(DesktopAds, ALoadedVideoExpiresOnTimeUnlessItIsShownFirst) {
  DesktopAdSettings s;
  s.expireSeconds = 3.0f;
  Make(s);
  StartAndRequest();
  // Expiry counts from the end of the load, not from the request: 3.9 s after the request the
  // video is still there, and by 4.1 s it is gone. Counted from the request it would have expired
  // at 3.0 s.
  Run(1.0f + 2.9f);
  EXPECT_THAT(heard, ElementsAre("initialized", "loaded house-unit"));
  Run(0.2f);
  EXPECT_THAT(heard, ElementsAre("initialized", "loaded house-unit", "expired house-unit"));
  EXPECT_EQ(network->UnitState(UNIT), "Idle");
  // A shown video does not expire under the player.
  Request();
  Run(1.0f);
  MakeSurface();
  Step();
  network->ShowRewarded(UNIT, std::nullopt);
  // Cleared after the show, yet "shown" is still heard below because it waits for the next pump.
  // The 4 s that follow outlast the 3 s expiry.
  heard.clear();
  Run(4.0f);
  EXPECT_THAT(heard, ElementsAre("shown house-unit"));
}

TEST_F(DesktopAds, AShownVideoReportsShownRewardAndCloseInThatOrder) {
  Make({});
  ScriptedSurface* surface = MakeSurface();
  StartAndRequest();
  Run(1.0f);
  heard.clear();
  network->ShowRewarded(UNIT, std::nullopt);
  // Playback starts inside ShowRewarded itself, while the shown event waits for a pump. The ASSERT
  // guards the index used next.
  ASSERT_EQ(surface->played.size(), 1u);
  EXPECT_EQ(surface->played[0].unitId, UNIT);
  EXPECT_FLOAT_EQ(surface->played[0].duration, 15.0f);
  EXPECT_TRUE(heard.empty());
  Run(0.02f);
  EXPECT_THAT(heard, ElementsAre("shown house-unit"));
  // The countdown runs out and the player closes in the same frame: the reward still comes first.
  surface->RunOut();
  surface->Close();
  Run(0.02f);
  EXPECT_THAT(heard, ElementsAre("shown house-unit", "reward house-unit house 1", "closed house-unit"));
  EXPECT_EQ(network->UnitState(UNIT), "Idle");
  EXPECT_EQ(network->stats().shows, 1);
  EXPECT_EQ(network->stats().rewards, 1);
}

TEST_F(DesktopAds, ClosingEarlyEarnsNothing) {
  struct Case {
    const char* name;
    float closeAfter;  // the simulated player; negative: the test's player closes
  };
  for (Case c : {Case{"the player's close button", -1.0f}, Case{"the close-early mode", 5.0f}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    DesktopAdSettings s;
    s.closeAfterSeconds = c.closeAfter;
    Make(s);
    ScriptedSurface* surface = MakeSurface();
    StartAndRequest();
    Run(1.0f);
    heard.clear();
    network->ShowRewarded(UNIT, std::nullopt);
    // The two runs straddle the 5 s limit: at 4.9 s the video still plays, and at 5.1 s the mode
    // must have closed it. RunOut is not called, so no reward is due.
    Run(4.9f);
    EXPECT_TRUE(surface->IsPlaying());
    if (c.closeAfter < 0) surface->Close();
    Run(0.2f);
    EXPECT_FALSE(surface->IsPlaying());
    EXPECT_THAT(heard, ElementsAre("shown house-unit", "closed house-unit"));
  }
}

// A refused show still raises closed, so a caller waiting for the end of the video gets its
// answer; the missing "shown" tells the two apart.
TEST_F(DesktopAds, AShowThatCannotPlayClosesAtOnceUnshown) {
  struct Case {
    const char* name;
    bool surface;
    bool loaded;
  };
  for (Case c : {Case{"no surface", false, true}, Case{"nothing loaded", true, false}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Make({});
    if (c.surface) MakeSurface();
    StartAndRequest();
    // Without this wait the request is still loading when the show is asked for.
    if (c.loaded) Run(1.0f);
    heard.clear();
    network->ShowRewarded(UNIT, std::nullopt);
    Run(0.02f);
    EXPECT_THAT(heard, ElementsAre("closed house-unit"));
  }
}

TEST_F(DesktopAds, AFreedSurfaceIsNeverPlayedOn) {
  Make({});
  ScriptedSurface* surface = MakeSurface();
  StartAndRequest();
  Run(1.0f);
  Destroy(surface->gameObject());
  // Destroy is carried out at the end of a frame, so one must pass before the surface is gone. The
  // local pointer must not be used after it.
  Step();
  heard.clear();
  network->ShowRewarded(UNIT, std::nullopt);
  Run(0.05f);
  EXPECT_THAT(heard, ElementsAre("closed house-unit"));
  EXPECT_EQ(HouseVideoSurface::Current(), nullptr);
}

}  // namespace
