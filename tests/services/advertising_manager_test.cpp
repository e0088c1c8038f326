/*
 * Drives the rewarded-ad manager with a scripted ad network: a test sends the service's
 * notifications by hand (initialized, loaded, load failed, expired, shown, reward, closed) and
 * then checks the requests and shows the manager sent back, the events it raised and what the
 * requesters heard. A unit goes from no status to Requesting once the service is ready, to Ready
 * when its video loads and to None after a failure or a close. An attempt on a Ready unit keeps
 * its callback until the close, which answers it with whether the reward came.
 */
#include "services/advertising_manager.h"

#include "platform/services/services.h"
#include "services/ad_placements.h"
#include "support/engine_fixture.h"
#include "support/fake_ad_network.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace sw;
using ::testing::ElementsAre;
using Status = AdvertisingManager::AdsUnitStatus;

namespace {

constexpr const char* UNIT = "rewarded-unit";
constexpr const char* OTHER_UNIT = "another-unit";

class Ads : public test::EngineTest {
 public:
  test::FakeAdNetwork* network = nullptr;
  FixedReachability* reachability = nullptr;
  AdvertisingManager* ads = nullptr;
  GameObject* adsObject = nullptr;
  /// The manager's static events in the order they came: "failed:<type>", "try:<placement>",
  /// "shown:<placement>".
  std::vector<std::string> events;
  /// What requesters' callbacks received, in order.
  std::vector<bool> results;
  // Keeps the handlers subscribed; they capture the fixture, so they are dropped before it goes.
  std::vector<EventSubscription> subscriptions;

  void SetUp() override {
    EngineTest::SetUp();
    // Needed because the table tests call SetUp again within one test, where the members still
    // hold the previous row's events and answers.
    events.clear();
    results.clear();
    auto n = std::make_unique<test::FakeAdNetwork>();
    network = n.get();
    Services::SetAdNetwork(std::move(n));
    auto r = std::make_unique<FixedReachability>(InternetReachability::ReachableViaLocalAreaNetwork);
    reachability = r.get();
    Services::SetReachability(std::move(r));
    subscriptions.push_back(AdvertisingManager::OnRewardedShowFailed.Subscribe(
        [this](RewardedFailedType t) { events.push_back("failed:" + std::string(RewardedFailedTypeName(t))); }));
    subscriptions.push_back(AdvertisingManager::OnTryShowRewarded.Subscribe(
        [this](const std::string& p) { events.push_back("try:" + p); }));
    subscriptions.push_back(
        AdvertisingManager::OnShowRewarded.Subscribe([this](const std::string& p) { events.push_back("shown:" + p); }));
    // The scope lasts to the end of SetUp, so the component gets its unit settings while the scope
    // is still open.
    BuildScope build;
    adsObject = GameObject::Create("AdvertisingManager");
    ads = adsObject->AddComponent<AdvertisingManager>();
    ads->_desktopAdUnitSettings = Settings(UNIT);
    ads->_androidAdUnitSettings = Settings("android-unit");
    ads->_iosAdUnitSettings = Settings("ios-unit");
  }
  void TearDown() override {
    // The events are static and outlive the manager, so the handlers go first; the services go
    // last, after the scene that uses them.
    subscriptions.clear();
    EngineTest::TearDown();
    Services::Reset();
  }

  static std::shared_ptr<const AdUnitSettings> Settings(const std::string& unit) {
    auto s = std::make_shared<AdUnitSettings>();
    s->_rewardedUnitId = unit;
    return s;
  }
  AdvertisingManager::RewardedCallback Record() {
    return [this](bool earned) { results.push_back(earned); };
  }
  void Offline() { reachability->Set(InternetReachability::NotReachable); }
  /// The service is ready and the first video has loaded.
  void MakeReady() {
    network->Initialized();
    network->Loaded(UNIT);
    ASSERT_EQ(ads->RewardedStatus(), Status::Ready);
  }
  std::optional<Status> UnitStatus() const { return ads->RewardedStatus(); }
};

TEST_F(Ads, PlacementsKeepTheirNames) {
  EXPECT_STREQ(ADPlacements::RESULT, "Result");
  EXPECT_STREQ(ADPlacements::SHOP, "Shop");
  EXPECT_STREQ(ADPlacements::CHEST_ROOM, "Chest_room");
  EXPECT_STREQ(ADPlacements::GIFT_SCREEN, "Gift_screen");
}

TEST_F(Ads, ReadyServiceLoadsTheAdaptersOfThePlatformsUnitAndRequestsOneVideoWithoutTargeting) {
  // Before the service reports ready there is no status at all, which differs from None, the
  // status after a failed load.
  EXPECT_EQ(UnitStatus(), std::nullopt);
  network->Initialized("session-42");
  EXPECT_EQ(ads->RewardedUnitId(), std::optional<std::string>(UNIT));
  ASSERT_EQ(network->adapterLoads.size(), 1u);
  EXPECT_THAT(network->adapterLoads[0], ElementsAre(UNIT));
  ASSERT_EQ(network->requests.size(), 1u);
  const RewardedVideoRequest& r = network->requests[0];
  EXPECT_EQ(r.unitId, UNIT);
  EXPECT_FALSE(r.mediationSettings || r.keywords || r.userDataKeywords || r.customerId);
  // No real position can have these values, since latitude ends at 90 degrees and longitude at
  // 180, so the request carries no location.
  EXPECT_EQ(r.latitude, 99999.0);
  EXPECT_EQ(r.longitude, 99999.0);
  EXPECT_EQ(UnitStatus(), Status::Requesting);
  network->Loaded(UNIT);
  EXPECT_EQ(UnitStatus(), Status::Ready);
}

// Runs one attempt from each starting state, online and offline. A Ready video is shown even
// offline, because it has already loaded. The other states fail, with NoInternet when the
// connection is missing, and a new request goes out in one row: None while online. The failure
// event comes before the try event.
TEST_F(Ads, ShowRewardedFollowsTheStatusTable) {
  // Every row: the status before, the connection, what the attempt reports, whether it sends a
  // request, and the status after.
  struct Case {
    const char* name;
    std::optional<Status> before;  // none: the service has not reported ready yet
    bool reachable;
    std::vector<std::string> events;
    std::size_t newRequests;
    std::optional<Status> after;
    bool shows;
  };
  const std::vector<Case> cases = {
      {"none, online", Status::None, true, {"failed:NoVideoAvailable", "try:Result"}, 1, Status::Requesting, false},
      {"requesting, online",
       Status::Requesting,
       true,
       {"failed:NoVideoAvailable", "try:Result"},
       0,
       Status::Requesting,
       false},
      {"none, offline", Status::None, false, {"failed:NoInternet", "try:Result"}, 0, Status::None, false},
      {"requesting, offline",
       Status::Requesting,
       false,
       {"failed:NoInternet", "try:Result"},
       0,
       Status::Requesting,
       false},
      {"ready, online", Status::Ready, true, {"try:Result"}, 0, Status::Ready, true},
      {"ready, offline", Status::Ready, false, {"try:Result"}, 0, Status::Ready, true},
      {"before ready, online", std::nullopt, true, {"failed:NoVideoAvailable", "try:Result"}, 0, std::nullopt, false},
      {"before ready, offline", std::nullopt, false, {"failed:NoInternet", "try:Result"}, 0, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives the row a fresh manager and network. Tearing down first keeps the calls paired, since
    // the test framework has already run SetUp once and will run TearDown after the last row.
    TearDown();
    SetUp();
    if (c.before) {
      network->Initialized();
      if (c.before == Status::Ready) network->Loaded(UNIT);
      if (c.before == Status::None) network->LoadFailed(UNIT);
      ASSERT_EQ(UnitStatus(), c.before);
    }
    if (!c.reachable) Offline();
    const std::size_t requests = network->requests.size();
    ads->ShowRewarded(ADPlacements::RESULT, Record());
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(network->requests.size() - requests, c.newRequests);
    EXPECT_EQ(UnitStatus(), c.after);
    EXPECT_EQ(network->shows.size(), c.shows ? 1u : 0u);
    if (c.shows) {
      EXPECT_EQ(network->shows[0].unitId, UNIT);
      EXPECT_FALSE(network->shows[0].customData);
    }
    EXPECT_TRUE(results.empty()) << "no callback before a close";
  }
}

TEST_F(Ads, TwoAttemptsWhileTheFirstRequestLoadsSendOneRequestAndFailTwice) {
  network->Initialized();
  network->LoadFailed(UNIT);  // the first video did not come; nothing is under way
  ads->ShowRewarded(ADPlacements::RESULT, Record());
  ads->ShowRewarded(ADPlacements::SHOP, Record());
  EXPECT_EQ(network->requests.size(), 2u) << "the first request, and one more from the first attempt";
  EXPECT_THAT(events, ElementsAre("failed:NoVideoAvailable", "try:Result", "failed:NoVideoAvailable", "try:Shop"));
  EXPECT_EQ(ads->RewardedPlacement(), "Shop");
  // Failed attempts are not kept waiting: a video that loads later answers neither callback.
  network->Loaded(UNIT);
  EXPECT_TRUE(results.empty());
}

TEST_F(Ads, WatchingToTheEndReportsTrueOnceAndTheShowCarriesTheLastPlacement) {
  MakeReady();
  ads->ShowRewarded(ADPlacements::CHEST_ROOM, Record());
  // The wait begins with the attempt itself, before the service says the video is on screen.
  EXPECT_TRUE(ads->IsAwaitingClose());
  network->Shown(UNIT);
  network->Reward(UNIT);
  EXPECT_TRUE(results.empty()) << "the reward alone does not answer the requester";
  network->Closed(UNIT);
  EXPECT_THAT(results, ElementsAre(true));
  EXPECT_THAT(events, ElementsAre("try:Chest_room", "shown:Chest_room"));
  EXPECT_FALSE(ads->IsAwaitingClose());
}

TEST_F(Ads, ClosingEarlyReportsFalseAndTheNextVideoIsRequestedAtOnceAfterTheCallback) {
  MakeReady();
  // A count the test does not come near, so a callback that did not run would fail the comparison.
  std::size_t requestsSeenByCallback = 99;
  ads->ShowRewarded(ADPlacements::GIFT_SCREEN, [&](bool earned) {
    results.push_back(earned);
    requestsSeenByCallback = network->requests.size();
  });
  network->Shown(UNIT);
  const std::size_t before = network->requests.size();
  network->Closed(UNIT);
  EXPECT_THAT(results, ElementsAre(false));
  EXPECT_EQ(requestsSeenByCallback, before) << "the requester hears back before the next request";
  EXPECT_EQ(network->requests.size(), before + 1);
  EXPECT_EQ(network->requests.back().unitId, UNIT);
  // The status stays None until that video loads, so an attempt now asks once more.
  EXPECT_EQ(UnitStatus(), Status::None);
  ads->ShowRewarded(ADPlacements::GIFT_SCREEN, Record());
  EXPECT_EQ(network->requests.size(), before + 2);
  EXPECT_EQ(events.back(), "try:Gift_screen");
  EXPECT_EQ(events[events.size() - 2], "failed:NoVideoAvailable");
  network->Loaded(UNIT);
  EXPECT_EQ(UnitStatus(), Status::Ready);
}

TEST_F(Ads, AVideoThatExpiresWhileReadyIsRequestedAgainAndAnAttemptMeanwhileSendsNoSecondRequest) {
  MakeReady();
  const std::size_t before = network->requests.size();
  // Unlike a close, an expiry puts the unit straight back to Requesting, which is why the attempt
  // below fails without sending a request.
  network->Expired(UNIT);
  EXPECT_EQ(UnitStatus(), Status::Requesting);
  EXPECT_EQ(network->requests.size(), before + 1);
  ads->ShowRewarded(ADPlacements::RESULT, Record());
  EXPECT_EQ(network->requests.size(), before + 1);
  EXPECT_THAT(events, ElementsAre("failed:NoVideoAvailable", "try:Result"));
  EXPECT_TRUE(network->shows.empty());
}

TEST_F(Ads, ALoadFailureThenAnOfflineAttemptReportsNoInternetSendsNothingAndLeavesTheStatusNone) {
  network->Initialized();
  network->LoadFailed(UNIT, "timed out");
  EXPECT_EQ(UnitStatus(), Status::None);
  // The connection goes after the failure has set the status to None; online, the same attempt
  // would have sent a request.
  Offline();
  const std::size_t before = network->requests.size();
  ads->ShowRewarded(ADPlacements::SHOP, Record());
  EXPECT_THAT(events, ElementsAre("failed:NoInternet", "try:Shop"));
  EXPECT_EQ(network->requests.size(), before);
  EXPECT_EQ(UnitStatus(), Status::None);
}

TEST_F(Ads, NotificationsForOtherUnitsLeaveTheRewardedUnitAlone) {
  network->Initialized();
  network->Loaded(OTHER_UNIT);
  EXPECT_EQ(UnitStatus(), Status::Requesting);
  network->Expired(OTHER_UNIT);
  // The one request is the first, sent on Initialized; another unit's expiry asks for nothing.
  EXPECT_EQ(network->requests.size(), 1u);
  network->Loaded(UNIT);
  // A failure is recorded for whichever unit it names, as a new entry if need be.
  network->LoadFailed(OTHER_UNIT);
  EXPECT_EQ(UnitStatus(), Status::Ready);
  ASSERT_EQ(ads->AdsUnits().size(), 2u);
  EXPECT_EQ(ads->AdsUnits()[1]._unitId, OTHER_UNIT);
  EXPECT_EQ(ads->AdsUnits()[1]._status, Status::None);
}

TEST_F(Ads, GetAdUnitMakesOneEntryPerIdentifierComparedExactlyAndKeepsReferencesValid) {
  AdvertisingManager::AdsUnitInfo& a = ads->GetAdUnit("Unit");
  a._status = Status::Ready;
  AdvertisingManager::AdsUnitInfo& b = ads->GetAdUnit("unit");
  EXPECT_NE(&a, &b);
  EXPECT_EQ(b._status, Status::None);
  // Enough entries to make a contiguous container reallocate, which would leave the references
  // taken above pointing at freed memory.
  for (int i = 0; i < 100; ++i) ads->GetAdUnit("filler-" + std::to_string(i));
  EXPECT_EQ(&ads->GetAdUnit("Unit"), &a);
  EXPECT_EQ(a._status, Status::Ready);
  // Two spellings of unit and 100 fillers make 102; looking up "Unit" again adds no entry.
  EXPECT_EQ(ads->AdsUnits().size(), 102u);
}

// Late, repeated or out-of-order notifications: every requester hears back at most once, only
// an earned reward reports true, and the manager keeps working.
TEST_F(Ads, StrayNotificationsNeverPayAndNeverStopTheNextVideo) {
  struct Case {
    const char* name;
    // Takes the fixture as an argument, so the lambdas need no capture. The fixture's members are
    // public for this: a test class derived from Ads could not reach protected ones through a
    // plain Ads reference.
    std::function<void(Ads&)> play;
    std::vector<bool> results;
  };
  const std::vector<Case> cases = {
      {"a close with nothing shown",
       [](Ads& t) {
         t.MakeReady();
         t.network->Closed(UNIT);
       },
       {}},
      {"a close without the reward",
       [](Ads& t) {
         t.MakeReady();
         t.ads->ShowRewarded(ADPlacements::RESULT, t.Record());
         t.network->Shown(UNIT);
         t.network->Closed(UNIT);
       },
       {false}},
      {"a close without even the shown notification",
       [](Ads& t) {
         t.MakeReady();
         t.ads->ShowRewarded(ADPlacements::RESULT, t.Record());
         // The answer waits for the close and not for the shown notification, so it still arrives.
         t.network->Closed(UNIT);
       },
       {false}},
      {"a second close after an earned video",
       [](Ads& t) {
         t.MakeReady();
         t.ads->ShowRewarded(ADPlacements::RESULT, t.Record());
         t.network->Reward(UNIT);
         t.network->Closed(UNIT);
         t.network->Closed(UNIT);
       },
       {true}},
      {"a reward that arrives after the close",
       [](Ads& t) {
         t.MakeReady();
         t.ads->ShowRewarded(ADPlacements::RESULT, t.Record());
         t.network->Closed(UNIT);
         t.network->Reward(UNIT);
       },
       {false}},
      {"a late reward of an earlier video does not carry into the next one",
       [](Ads& t) {
         t.MakeReady();
         // Comes with no attempt under way; the next attempt has to start as unearned, or its
         // early close would pay.
         t.network->Reward(UNIT);
         t.ads->ShowRewarded(ADPlacements::RESULT, t.Record());
         t.network->Closed(UNIT);
       },
       {false}},
      {"a reward and a close for another unit still end the video being shown",
       [](Ads& t) {
         t.MakeReady();
         t.ads->ShowRewarded(ADPlacements::RESULT, t.Record());
         // Rewards and closes are not matched against the unit id, so these two count for the
         // video on show and the answer is true.
         t.network->Reward(OTHER_UNIT);
         t.network->Closed(OTHER_UNIT);
       },
       {true}},
      {"a shown notification with no attempt",
       [](Ads& t) {
         t.MakeReady();
         t.network->Shown(UNIT);
         t.network->Closed(UNIT);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.play(*this);
    EXPECT_EQ(results, c.results);
    EXPECT_FALSE(ads->IsAwaitingClose());
    // Whatever came before, the next video loads and plays and pays exactly once.
    network->Loaded(UNIT);
    results.clear();
    ads->ShowRewarded(ADPlacements::SHOP, Record());
    network->Shown(UNIT);
    network->Reward(UNIT);
    network->Closed(UNIT);
    // Repeats the close to show that the answer is given once: results stays {true}, not {true,
    // false}.
    network->Closed(UNIT);
    EXPECT_THAT(results, ElementsAre(true));
  }
}

class Requester : public Component {
 public:
  // Points to a list owned by the test, so it can still be read after the component is destroyed.
  std::vector<bool>* heard = nullptr;
};

TEST_F(Ads, AVideoThatClosesAfterItsRequesterHasGoneReachesNobody) {
  MakeReady();
  std::vector<bool> heard;
  GameObject* screen = GameObject::Create("ResultScreen");
  auto* requester = screen->AddComponent<Requester>();
  requester->heard = &heard;
  // Ties the callback to the component: the lambda gets the requester as an argument instead of
  // capturing a pointer that could outlive it.
  ads->ShowRewarded(ADPlacements::RESULT, AdvertisingManager::BoundTo(requester, [](Requester& r, bool earned) {
                      r.heard->push_back(earned);
                    }));
  network->Shown(UNIT);
  network->Reward(UNIT);
  Destroy(screen);
  // Lets a frame pass so that the requester is gone before the close arrives.
  Step();
  network->Closed(UNIT);
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(ads->IsAwaitingClose());
  EXPECT_EQ(UnitStatus(), Status::None);
  network->Loaded(UNIT);
  ads->ShowRewarded(ADPlacements::RESULT, Record());
  // Closed without a reward of its own; false shows that the reward earned by the vanished
  // requester's video was not carried over.
  network->Closed(UNIT);
  EXPECT_THAT(results, ElementsAre(false));
}

TEST_F(Ads, ARequesterThatAsksAgainFromItsCallbackHearsBackOnceForEachVideo) {
  MakeReady();
  bool askedAgain = false;
  ads->ShowRewarded(ADPlacements::SHOP, [&](bool earned) {
    results.push_back(earned);
    if (!askedAgain) {
      askedAgain = true;
      // The status is still Ready here, so this is shown; the service answers with a close.
      ads->ShowRewarded(ADPlacements::SHOP, Record());
    }
  });
  network->Reward(UNIT);
  network->Closed(UNIT);
  ASSERT_THAT(results, ElementsAre(true));
  // The second callback was stored while the first was running. A manager that cleared its
  // callback after the call, not before, would lose it here.
  EXPECT_TRUE(ads->IsAwaitingClose()) << "the second request kept its callback";
  // This close ends the second video, which had no reward, so it answers false although the first
  // one paid.
  network->Closed(UNIT);
  EXPECT_THAT(results, ElementsAre(true, false));
}

TEST_F(Ads, AnInactiveManagerHearsNothingFromTheServiceUntilItIsActiveAgain) {
  network->Initialized();
  adsObject->SetActive(false);
  network->Loaded(UNIT);
  EXPECT_EQ(UnitStatus(), Status::Requesting);
  adsObject->SetActive(true);
  // The load missed while inactive left the status at Requesting, so the service has to report it
  // again.
  network->Loaded(UNIT);
  EXPECT_EQ(UnitStatus(), Status::Ready);
}

TEST_F(Ads, APlatformWithoutAUnitFailsEveryAttemptAsNoVideo) {
  // Cleared before the service is ready, because that is when the manager picks its unit and sends
  // the first request.
  ads->_desktopAdUnitSettings = nullptr;
  network->Initialized();
  EXPECT_TRUE(network->requests.empty());
  EXPECT_TRUE(network->adapterLoads.empty());
  ads->ShowRewarded(ADPlacements::RESULT, Record());
  EXPECT_THAT(events, ElementsAre("failed:NoVideoAvailable", "try:Result"));
}

}  // namespace
