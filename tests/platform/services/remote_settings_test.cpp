// The remote settings service: the document's rules, and the desktop service fetching, caching
// and refusing documents from a real loopback HTTPS server.
#include "platform/backends/curl/curl_http_client.h"
#include "platform/services/http_remote_settings.h"
#include "platform/storage/log_capture.h"
#include "platform/storage/temp_dir.h"
#include "support/tls_test_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <tuple>

using namespace sw;
using namespace sw::test;
using namespace std::chrono_literals;

// Each getter returns an optional, so a stored false or 0 can be told from a value that isn't
// there. A whole number also reads as a float (3 gives 3.0f), but 2.5 doesn't read as an int.
TEST(RemoteDocument, ReadsEachKindOnlyAsItself) {
  std::string why;
  auto doc = RemoteDocument::Parse(
      R"({"flag": true, "speed": 2.5, "count": 3, "big": 1e12, "group": "hard", "negative": -7})", why);
  ASSERT_TRUE(doc) << why;
  EXPECT_EQ(doc->Bool("flag"), true);
  EXPECT_EQ(doc->Float("speed"), 2.5f);
  EXPECT_EQ(doc->Int("count"), 3);
  EXPECT_EQ(doc->Float("count"), 3.0f);
  EXPECT_EQ(doc->Int("negative"), -7);
  EXPECT_EQ(doc->String("group"), "hard");
  // Another kind, a fraction or a number out of range reads as absent, so the caller's default holds.
  EXPECT_EQ(doc->Int("speed"), std::nullopt);
  EXPECT_EQ(doc->Int("big"), std::nullopt);
  EXPECT_EQ(doc->Bool("count"), std::nullopt);
  EXPECT_EQ(doc->String("flag"), std::nullopt);
  EXPECT_EQ(doc->Float("group"), std::nullopt);
  EXPECT_EQ(doc->Bool("missing"), std::nullopt);
}

TEST(RemoteDocument, AnythingButAnObjectOfPlainValuesIsRefusedWhole) {
  struct Case {
    std::string text;
    const char* why;
  };
  // The last text is well-formed JSON of MAX_BYTES + 11 bytes, the padding plus 9 characters
  // before and 2 after it, so size is the sole reason to refuse it. The two texts with a good
  // "group" beside a bad member show that nothing is taken from a partly good document.
  const Case cases[] = {
      {"{\"group\": \"hard\"", "not JSON"},
      {"", "not JSON"},
      {"[1, 2]", "not a JSON object"},
      {"\"hard\"", "not a JSON object"},
      {R"({"group": "hard", "list": [1]})", "\"list\" is neither"},
      {R"({"group": "hard", "nested": {"a": 1}})", "\"nested\" is neither"},
      {R"({"group": null})", "\"group\" is neither"},
      {"{\"pad\": \"" + std::string(RemoteDocument::MAX_BYTES, 'x') + "\"}", "larger than 256 KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    std::string why;
    EXPECT_FALSE(RemoteDocument::Parse(c.text, why));
    // Looks for a part of the message, so its wording may grow around that part.
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

namespace {

// Services built here share one cache path and one loopback server. A fetch goes from Fetch
// through the HTTPS client to the server's answer, and its result reaches the notices when a test
// polls Update. A second service on the same path therefore plays the next start of the game.
class HttpRemoteSettingsTest : public ::testing::Test {
 protected:
  TlsTestServer server;
  TempDir dir;
  std::filesystem::path cache = dir / "remote_values.json";
  std::unique_ptr<CurlHttpClient> http = [] {
    CurlHttpOptions o;
    // The loopback server's certificate comes from the test authority, so the client has to be
    // told to trust it or the TLS handshake would fail.
    o.trustedCertificates = TestAuthority::File();
    return std::make_unique<CurlHttpClient>(o);
  }();
  std::string document = R"({"decoration_group": "hard", "speed": 1.5})";
  using Notice = std::tuple<bool, bool, int>;
  // One entry per completed fetch: whether the document was taken, whether it changed the values,
  // and the HTTP status.
  std::vector<Notice> notices;
  std::vector<EventSubscription> subscriptions;

  void SetUp() override {
    // The text is read when a request comes in, so an answer uses what document holds at that
    // moment.
    server.Answer([this](const TestRequest&) { return TestAnswer::Text(document); });
  }
  std::unique_ptr<HttpRemoteSettings> Make(std::string url) {
    auto s = std::make_unique<HttpRemoteSettings>(*http, std::move(url), cache);
    // The subscription is kept in the fixture, so the handler isn't tied to the scope of this
    // function. It writes to notices through this.
    subscriptions.push_back(
        s->OnCompleted().Subscribe([this](bool a, bool b, int c) { notices.emplace_back(a, b, c); }));
    return s;
  }
  // The service is polled once a frame in the game; here every few milliseconds.
  void FetchAndWait(HttpRemoteSettings& s) {
    // Counts before the fetch starts and waits for one more, so notices from earlier fetches don't
    // end the wait. The limit is 15000 rounds of 2 ms, at least 30 seconds. A failed assertion
    // here leaves this helper only; the calling test runs on.
    const std::size_t before = notices.size();
    s.Fetch();
    for (int i = 0; i < 15000 && notices.size() == before; ++i) {
      s.Update();
      if (notices.size() == before) std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(notices.size(), before + 1) << "the fetch never completed";
  }
  // A missing cache reads as empty text, so tests can use that to tell whether something was
  // written.
  std::string CacheText() const {
    std::ifstream in(cache);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

}  // namespace

TEST_F(HttpRemoteSettingsTest, AGoodDocumentIsInForceFromItsNotificationOnAndCachedForTheNextStart) {
  auto s = Make(server.Url("/values.json"));
  EXPECT_EQ(s->GetString("decoration_group", "easy"), "easy") << "defaults until a fetch";
  EXPECT_EQ(s->Status().source, RemoteValuesSource::Defaults);
  s->Fetch();
  // Fetch has been called but Update hasn't, so even an answer that has already arrived must not
  // be visible yet. That is why this test polls by hand instead of using FetchAndWait.
  EXPECT_EQ(s->GetString("decoration_group", "easy"), "easy") << "nothing changes before the notification";
  notices.clear();
  for (int i = 0; i < 15000 && notices.empty(); ++i) {
    s->Update();
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(notices, (std::vector<Notice>{{true, true, 200}}));
  EXPECT_EQ(s->GetString("decoration_group", "easy"), "hard");
  EXPECT_EQ(s->GetFloat("speed", 1.0f), 1.5f);
  EXPECT_EQ(s->GetInt("absent", 4), 4);
  EXPECT_EQ(s->Status().source, RemoteValuesSource::Server);
  EXPECT_EQ(s->Status().fetches, 1);

  // The same document again: a completed fetch that changed nothing.
  FetchAndWait(*s);
  // Taken but not changed: the second flag compares with the values in force, so listeners can
  // skip work when the same document comes again.
  EXPECT_EQ(notices.back(), (Notice{true, false, 200}));

  // The next start begins with the cached values, before any fetch.
  auto next = Make(server.Url("/values.json"));
  EXPECT_EQ(next->Status().source, RemoteValuesSource::Cache);
  EXPECT_EQ(next->GetString("decoration_group", "easy"), "hard");
  EXPECT_EQ(server.Requests().size(), 2u) << "reading the cache sends nothing";
}

TEST_F(HttpRemoteSettingsTest, ACacheFromAnotherAddressOrWithoutAnAddressIsNotUsed) {
  // The temporary service lives until the end of the full expression, so it is still there during
  // the whole wait. It is gone afterwards and just its cache file remains.
  FetchAndWait(*Make(server.Url("/values.json")));
  ASSERT_FALSE(CacheText().empty());
  // The cache remembers the address it came from: values from /values.json must not serve a
  // service set up for /other.json.
  EXPECT_EQ(Make(server.Url("/other.json"))->GetString("decoration_group", "easy"), "easy");
  auto unconfigured = Make("");
  EXPECT_EQ(unconfigured->GetString("decoration_group", "easy"), "easy");
  EXPECT_FALSE(unconfigured->Status().configured);
  unconfigured->Fetch();
  unconfigured->Update();
  EXPECT_FALSE(unconfigured->Status().fetching);
  EXPECT_EQ(server.Requests().size(), 1u) << "without an address nothing is fetched";
}

TEST_F(HttpRemoteSettingsTest, ARefusedDocumentOrAFailedFetchChangesNothingAndSaysSoOnce) {
  auto s = Make(server.Url("/values.json"));
  FetchAndWait(*s);
  // Taken after a good fetch, as the text that each refused document below must leave untouched.
  const std::string goodCache = CacheText();
  struct Case {
    const char* what;
    std::function<TestAnswer()> answer;
    int status;
  };
  // The first three arrive with status 200 and are refused for their content; the last is a
  // well-formed document refused for its status. Their "easy" differs from the "hard" in force, so
  // a value that slipped through would be seen.
  const Case cases[] = {
      {"not JSON", [] { return TestAnswer::Text("{\"decoration_group\": \"easy\""); }, 200},
      {"wrong types", [] { return TestAnswer::Text(R"({"decoration_group": "easy", "speed": [2]})"); }, 200},
      {"too large",
       [] {
         TestAnswer a;
         // One byte above the limit, the smallest body that must be refused for its size.
         a.streamBytes = RemoteDocument::MAX_BYTES + 1;
         return a;
       },
       200},
      {"a server error", [] { return TestAnswer::Text(R"({"decoration_group": "easy"})", 503); }, 503},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Captures the case by reference, which holds because the array outlives the loop and its
    // fetches.
    server.Answer([&c](const TestRequest&) { return c.answer(); });
    // A new capture for each case, so the count of one error belongs to this fetch alone.
    LogCapture log;
    FetchAndWait(*s);
    EXPECT_EQ(std::get<0>(notices.back()), false);
    EXPECT_EQ(std::get<1>(notices.back()), false);
    EXPECT_EQ(std::get<2>(notices.back()), c.status);
    // The fallback "default" is neither the old nor the new value, so the result tells apart kept,
    // replaced and lost.
    EXPECT_EQ(s->GetString("decoration_group", "default"), "hard");
    EXPECT_EQ(s->GetFloat("speed", 0.0f), 1.5f);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(CacheText(), goodCache) << "the cache keeps the last good document";
    EXPECT_EQ(s->Status().lastFetchTaken, false);
  }
}

TEST_F(HttpRemoteSettingsTest, ADamagedCacheIsIgnoredWithALine) {
  // The temporary stream closes at the end of the statement, so the cut-off JSON is on disk before
  // the service reads it.
  std::ofstream(cache) << "{\"source\": 3";
  LogCapture log;
  auto s = Make(server.Url("/values.json"));
  EXPECT_EQ(s->Status().source, RemoteValuesSource::Defaults);
  EXPECT_EQ(log.Errors().size(), 1u);
  FetchAndWait(*s);
  EXPECT_EQ(s->GetString("decoration_group", "easy"), "hard") << "and the next good fetch replaces it";
}
