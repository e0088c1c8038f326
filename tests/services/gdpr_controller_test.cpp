// The consent check at launch, played through the real consent scene: the real curl client asks
// loopback HTTPS servers made by the test, and the frame loop runs while it waits.
#include "services/gdpr_controller.h"
#include "boot/game_session.h"
#include "model/saves/saves.h"
#include "model/scene_names.h"
#include "platform/core/scene_manager.h"
#include "platform/services/services.h"
#include "platform/storage/log_capture.h"
#include "platform/storage/temp_dir.h"
#include "platform/ui/ui_query.h"
#include "services/consent_status.h"
#include "support/service_session_fixture.h"
#include "support/tls_test_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>

using namespace sw;
using namespace sw::test;
using namespace std::chrono_literals;

// These rows call IsConsentRequired on bare strings, with no session or network. Every doubtful
// answer has to come out as consent required: only the marker followed at once, or after white
// space, by a lower-case "false" lets the player skip the screen. A space before the colon already
// breaks the match, as the ninth row shows.
TEST(GDPRQuery, TheAnswerIsReadAsPlainTextForTheFirstMarker) {
  struct Case {
    const char* answer;
    bool required;
  };
  for (Case c : {
           Case{R"({"is_request_in_eea_or_unknown": false})", false},
           Case{R"({"is_request_in_eea_or_unknown":false,"vendors":[]})", false},
           Case{"{\"is_request_in_eea_or_unknown\":\n\t false}", false},
           Case{R"({"is_request_in_eea_or_unknown": true})", true},
           Case{R"({"is_request_in_eea_or_unknown": False})", true},
           Case{R"({"is_request_in_eea_or_unknown": "false"})", true},
           Case{R"({"is_request_in_eea_or_unknown": null})", true},
           Case{R"({"is_request_in_eea_or_unknown": fals})", true},
           Case{R"({"is_request_in_eea_or_unknown" : false})", true},
           Case{R"({"Is_Request_In_EEA_Or_Unknown": false})", true},
           Case{R"({"vendors": []})", true},
           Case{"", true},
           Case{R"({"is_request_in_eea_or_unknown":)", true},
           // Only the first marker counts; the text is not parsed, so what follows "false" is not looked at.
           Case{R"({"is_request_in_eea_or_unknown": true, "x": {"is_request_in_eea_or_unknown": false}})", true},
           Case{R"({"is_request_in_eea_or_unknown": falsehood})", false},
       }) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(GDPRController::IsConsentRequired(c.answer), c.required);
  }
  // Pins the marker's length, so a character added to it or dropped from it fails here.
  EXPECT_EQ(GDPRController::PREFIX.size(), 30u);
}

namespace {

// A client whose transfers never end, to see what the controller asks for and what it does while
// it waits.
class PendingHttpClient : public IHttpClient {
 public:
  // Shared between the test, the client and the transfers, so it can still be read after the
  // session has destroyed the other two.
  struct Log {
    std::vector<HttpRequest> requests;
    // Goes up once for each transfer destroyed. As these transfers never finish, being destroyed
    // is the only way they end.
    int dropped = 0;
  };
  explicit PendingHttpClient(std::shared_ptr<Log> log) : log_(std::move(log)) {}
  // The request is recorded before the transfer exists, so the log's list shows every start in
  // order.
  std::unique_ptr<HttpTransfer> Start(HttpRequest request) override {
    log_->requests.push_back(request);
    return std::make_unique<Pending>(log_);
  }

 private:
  struct Pending : HttpTransfer {
    explicit Pending(std::shared_ptr<Log> l) : log(std::move(l)) {}
    ~Pending() override { ++log->dropped; }
    bool Done() const override { return false; }
    // Returns a reference, so the empty response has to be a member that lives as long as the
    // transfer.
    const HttpResponse& Response() const override { return none; }
    std::shared_ptr<Log> log;
    HttpResponse none;
  };
  std::shared_ptr<Log> log_;
};

// Each test gets its own server, from which Options takes the host the controller will ask. The
// helpers read the consent state and the live UI, so they tell something only once a session has
// been started and frames have run.
class ConsentTest : public ServiceSessionTest {
 protected:
  TlsTestServer server;

  // Without a host the consentHost setting is left out altogether rather than set to an empty
  // string.
  SessionOptions Options(bool withHost = true) {
    SessionOptions o;
    if (withHost) o.serviceSettings = {{"consentHost", server.Origin()}};
    // Appended after the host because the assignment above replaces the whole list. The real
    // client needs this authority to accept the test servers' good certificates.
    o.serviceSettings.emplace_back("trustedCertificates", TestAuthority::File().string());
    return o;
  }
  static ConsentStatus& Status() { return ConsentStatus::Current(); }
  // A scene that is not loaded is reported as null, which is what the tests wait on.
  static bool GeneralLoaded() { return SceneManager::GetSceneByName(SceneNames::GENERAL) != nullptr; }
  static bool HasButton(const std::string& name) {
    auto names = UIQuery::ActiveButtonNames();
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  static bool HasLabel(const std::string& name) {
    for (auto& [n, _] : UIQuery::ActiveLabels())
      if (n == name) return true;
    return false;
  }
  // Runs frames until the state is neither of the two unfinished ones. Any other state ends the
  // wait, so callers still have to check which one was reached.
  bool Settled() {
    return RunUntil([] { return Status().state != ConsentState::Pending && Status().state != ConsentState::Querying; });
  }
};

}  // namespace

// Each row plays a whole launch against an endpoint of its own. Only the first row goes on to the
// game; every failure, and every answer that is not a clear "false", must end at the consent
// screen with nothing stored.
TEST_F(ConsentTest, WhatTheEndpointAnswersDecidesBetweenGoingOnAndTheConsentScreen) {
  // Target of the redirect in the last row. It outlives the loop so that its connections can be
  // counted at the end.
  TlsTestServer plain(TestCertificate::PlainHttp);
  struct Case {
    const char* what;
    TestCertificate certificate;
    std::function<TestAnswer(const TestRequest&)> answer;
    // The endpoint closes each connection at once, so the answer given in the same row is never
    // sent.
    bool hangUp;
    bool goesOn;
  };
  // Body and status are captured by value because the returned function is called long after this
  // one has returned.
  auto text = [](std::string body, int status = 200) {
    return [body, status](const TestRequest&) { return TestAnswer::Text(body, status); };
  };
  const Case cases[] = {
      {"the marker, a space and false", TestCertificate::Good, text(R"({"is_request_in_eea_or_unknown": false})"),
       false, true},
      {"the marker and true", TestCertificate::Good, text(R"({"is_request_in_eea_or_unknown":true})"), false, false},
      {"no marker", TestCertificate::Good, text(R"({"vendors": []})"), false, false},
      {"False with a capital F", TestCertificate::Good, text(R"({"is_request_in_eea_or_unknown": False})"), false,
       false},
      {"false, but with a server error", TestCertificate::Good, text(R"({"is_request_in_eea_or_unknown": false})", 500),
       false, false},
      {"a closed connection", TestCertificate::Good, text("{}"), true, false},
      {"a self-signed certificate", TestCertificate::SelfSigned, text(R"({"is_request_in_eea_or_unknown": false})"),
       false, false},
      {"a certificate for another host", TestCertificate::OtherHost, text(R"({"is_request_in_eea_or_unknown": false})"),
       false, false},
      {"a huge answer", TestCertificate::Good,
       [](const TestRequest&) {
         TestAnswer a;
         // Four times the limit, sent without a length, so the client can't refuse it from a
         // header and has to stop while the bytes arrive.
         a.streamBytes = 4 * GDPRController::MAX_ANSWER_BYTES;
         a.announceLength = false;
         return a;
       },
       false, false},
      {"a redirect to plain HTTP", TestCertificate::Good,
       [&plain](const TestRequest&) { return TestAnswer::Redirect(plain.Url("/getconfig/pubvendors")); }, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TlsTestServer endpoint(c.certificate);
    endpoint.Answer(c.answer);
    endpoint.HangUpOnConnect(c.hangUp);
    // A new data directory for each row, because the first row stores consent and a later start on
    // the same saves would go straight on without a query.
    TempDir fresh;
    // Leaves out the fixture's own server, since the row's endpoint is added as the host below.
    SessionOptions o = Options(false);
    o.dataDir = fresh.Path();
    o.serviceSettings.emplace_back("consentHost", endpoint.Origin());
    Start(o);
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(Status().queried);
    ASSERT_TRUE(Status().result.has_value());
    // The result says whether consent is required, so it is the opposite of going on.
    EXPECT_EQ(*Status().result, !c.goesOn);
    // One connection in every row, the failing ones too: a failed query is not tried again.
    EXPECT_EQ(endpoint.Connections(), 1);
    if (c.goesOn) {
      EXPECT_EQ(Status().state, ConsentState::NotRequired);
      // An answer of "not required" is stored just as a tap on the accept button is.
      EXPECT_EQ(Saves::IsGDPRAccepted().Value(), 1);
      EXPECT_TRUE(RunUntil(GeneralLoaded));
    } else {
      EXPECT_EQ(Status().state, ConsentState::Shown);
      EXPECT_EQ(Saves::IsGDPRAccepted().Value(), 0);
      // The state is already Shown here; one more frame runs before the button is looked for.
      session->Frame(DT);
      EXPECT_TRUE(HasButton("AcceptButton")) << "the player can always go on";
      EXPECT_FALSE(GeneralLoaded());
    }
    // Some rows end before a request is read, such as the closed connection, and then there is
    // nothing to compare.
    if (!endpoint.Requests().empty()) {
      EXPECT_EQ(endpoint.Requests()[0].method, "GET");
      EXPECT_EQ(endpoint.Requests()[0].path, "/getconfig/pubvendors");
    }
    // The session belongs to the fixture and would outlive this round, so it is ended here while
    // its data directory and endpoint still exist.
    session.reset();
  }
  // The redirect away from HTTPS was not followed.
  EXPECT_EQ(plain.Connections(), 0);
}

// The delayed body is the one that would let the player go on. Ending at the consent screen
// therefore shows that the time-out decided, not the answer: the server holds it back for 20
// seconds and the query waits for 3.
TEST_F(ConsentTest, ASlowAnswerIsGivenUpAfterTheTimeOutWhileTheFramesKeepComing) {
  server.Answer([](const TestRequest&) {
    TestAnswer a = TestAnswer::Text(R"({"is_request_in_eea_or_unknown": false})");
    a.delay = 20s;
    return a;
  });
  LogCapture log;
  Start(Options());
  session->Frame(DT);
  ASSERT_EQ(Status().state, ConsentState::Querying);
  std::uint64_t framesWhileWaiting = 0;
  bool waitingLookShown = true;
  // The state is checked first, so the look of the screen is judged only while the query is still
  // waiting and not on the frame that ends it.
  ASSERT_TRUE(RunUntil([&] {
    if (Status().state != ConsentState::Querying) return true;
    ++framesWhileWaiting;
    // Once false it stays false, so a single frame with the wrong look fails the test.
    waitingLookShown = waitingLookShown && HasLabel("WaitingTitle") && !HasButton("AcceptButton");
    return false;
  }));
  // A low bar for a wait of 3 seconds, about ten frames a second, so a slow machine still passes
  // while a blocking query does not.
  EXPECT_GT(framesWhileWaiting, 30u) << "the frame loop ran on while the query waited";
  EXPECT_TRUE(waitingLookShown);
  EXPECT_EQ(Status().state, ConsentState::Shown);
  // Compares an optional with a bool, so a result that was never set fails here too.
  EXPECT_EQ(Status().result, true);
  EXPECT_NE(Status().error.find("Timeout"), std::string::npos) << Status().error;
  session->Frame(DT);
  EXPECT_FALSE(HasLabel("WaitingTitle"));
  EXPECT_TRUE(HasButton("AcceptButton"));
  // The query's start and end times, and the failure, are in the log.
  auto infos = log.Infos();
  EXPECT_EQ(std::count_if(infos.begin(), infos.end(), [](auto& l) { return l.find("GDPR: query") == 0; }), 2);
  EXPECT_EQ(log.Errors().size(), 1u);
}

// Each row has just one reason to skip the query: the first has a network but no host, the second
// a host but no network.
TEST_F(ConsentTest, WithoutAHostOrAConnectionTheConsentScreenShowsAtOnceAndNothingIsSent) {
  struct Case {
    const char* what;
    bool host;
    std::optional<InternetReachability> reachability;
    const char* skipped;
  };
  for (Case c :
       {Case{"no host configured", false, InternetReachability::ReachableViaLocalAreaNetwork, "no host configured"},
        Case{"no connection", true, InternetReachability::NotReachable, "no connection"}}) {
    SCOPED_TRACE(c.what);
    TempDir fresh;
    SessionOptions o = Options(c.host);
    o.dataDir = fresh.Path();
    o.reachability = c.reachability;
    Start(o);
    session->Frame(DT);  // the consent scene loads and starts in this frame
    EXPECT_EQ(Status().state, ConsentState::Shown);
    // The screen was reached within a single frame, without passing through a query.
    EXPECT_FALSE(Status().queried);
    EXPECT_EQ(Status().skipped, c.skipped);
    session->Frame(DT);
    EXPECT_TRUE(HasButton("AcceptButton"));
    EXPECT_TRUE(HasButton("PrivacyPolicyButton"));
    session.reset();
  }
  // The second row did name this server as its host, so a count of zero shows that the check for a
  // connection comes before any sending.
  EXPECT_EQ(server.Connections(), 0);
}

// Two sessions run on the same saves, as neither names a data directory of its own. The accepted,
// stored and not-required states all leave the saved value at 1, so the state tells which way was
// taken.
TEST_F(ConsentTest, AcceptingGoesOnAndTheNextStartGoesStraightOnWithoutAQuery) {
  server.Answer([](const TestRequest&) { return TestAnswer::Text(R"({"is_request_in_eea_or_unknown": true})"); });
  Start(Options());
  ASSERT_TRUE(Settled());
  ASSERT_EQ(Status().state, ConsentState::Shown);
  session->Frame(DT);
  ASSERT_TRUE(UIQuery::Click("AcceptButton"));
  ASSERT_TRUE(RunUntil(GeneralLoaded));
  EXPECT_EQ(Status().state, ConsentState::Accepted);
  EXPECT_EQ(Saves::IsGDPRAccepted().Value(), 1);
  EXPECT_EQ(SceneManager::GetSceneByName("Consent"), nullptr) << "the consent scene goes with the load";
  // Ends the first run completely, so the second can know of the consent only from what was saved.
  session.reset();

  Start(Options());
  session->Frame(DT);
  EXPECT_EQ(Status().state, ConsentState::Stored);
  EXPECT_TRUE(RunUntil(GeneralLoaded));
  EXPECT_FALSE(Status().queried);
  // The count covers both sessions, so the one connection is the first run's.
  EXPECT_EQ(server.Connections(), 1) << "once consent is stored the query is never made again";
}

TEST_F(ConsentTest, ThePrivacyPolicyOpensTheShippedPageAndTheScreenStays) {
  Start(Options(false));
  // The first frame loads and starts the scene, and the second brings up its buttons. With no host
  // there is no query to wait for.
  session->Frame(DT);
  session->Frame(DT);
  ASSERT_TRUE(UIQuery::Click("PrivacyPolicyButton"));
  session->Frame(DT);
  auto* opener = dynamic_cast<LoggingUrlOpener*>(&Services::UrlOpener());
  ASSERT_NE(opener, nullptr) << "a run without a window opens nothing for real";
  ASSERT_EQ(opener->Opened().size(), 1u);
  const std::string& url = opener->Opened()[0];
  EXPECT_EQ(url, Services::Settings().privacyPolicyUrl);
  ASSERT_EQ(url.rfind("file://", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(url.substr(7))) << url;
  EXPECT_EQ(Status().privacyPolicyOpened, 1);
  EXPECT_EQ(Status().state, ConsentState::Shown);
  EXPECT_TRUE(HasButton("AcceptButton"));
  // Reading the policy doesn't count as consent.
  EXPECT_EQ(Saves::IsGDPRAccepted().Value(), 0);
}

// The pending client stands in for the real one, so the request can be examined field by field.
// The fixture's server only lends its address and is never contacted.
TEST_F(ConsentTest, TheQueryAsksTheConfiguredHostsPathWithTheTimeOutAndIsDroppedWithItsScene) {
  auto log = std::make_shared<PendingHttpClient::Log>();
  SessionOptions o = Options();
  o.makeHttp = [log] { return std::make_unique<PendingHttpClient>(log); };
  Start(o);
  // Ten frames in the waiting state must still leave a single request, so the query is not started
  // anew each frame.
  for (int i = 0; i < 10; ++i) session->Frame(DT);
  EXPECT_EQ(Status().state, ConsentState::Querying);
  ASSERT_EQ(log->requests.size(), 1u);
  const HttpRequest& r = log->requests[0];
  EXPECT_EQ(r.url, server.Origin() + "/getconfig/pubvendors");
  EXPECT_EQ(r.method, HttpMethod::Get);
  EXPECT_EQ(r.timeout, 3000ms);
  EXPECT_EQ(r.maxResponseBytes, GDPRController::MAX_ANSWER_BYTES);
  EXPECT_EQ(log->dropped, 0);
  // Ending the session destroys the controller and with it the transfer. The log survives because
  // the test holds a share of it.
  session.reset();
  EXPECT_EQ(log->dropped, 1) << "the transfer goes with the controller";
}

TEST_F(ConsentTest, OnceAcceptedTheStartUpCoverKeepsTheScreenWhileTheGameIsBuiltInSteps) {
  server.Answer([](const TestRequest&) { return TestAnswer::Text(R"({"is_request_in_eea_or_unknown": true})"); });
  Start(Options());
  // As a run that draws builds it: a step a frame.
  SceneManager::SetBuildInSteps(true);
  ASSERT_TRUE(Settled());
  session->Frame(DT);
  EXPECT_FALSE(HasLabel("CoverTitle")) << "the cover waits for the answer";
  ASSERT_TRUE(UIQuery::Click("AcceptButton"));
  int coveredFrames = 0;
  // The cap turns a load that never ends into a failed check below instead of an endless loop.
  while (!GeneralLoaded() && coveredFrames < 100) {
    session->Frame(DT);
    // On the frame that finishes the load the consent scene is already gone, so the checks below
    // would fail on it.
    if (GeneralLoaded()) break;
    ++coveredFrames;
    ASSERT_NE(SceneManager::GetSceneByName("Consent"), nullptr) << "the consent scene keeps the screen";
    EXPECT_TRUE(HasLabel("CoverTitle")) << "frame " << coveredFrames;
    EXPECT_FALSE(HasButton("AcceptButton"));
  }
  // More than three covered frames show that the build was really spread out and not done in one
  // go.
  EXPECT_GT(coveredFrames, 3);
  EXPECT_TRUE(GeneralLoaded());
  EXPECT_EQ(SceneManager::GetSceneByName("Consent"), nullptr);
}
