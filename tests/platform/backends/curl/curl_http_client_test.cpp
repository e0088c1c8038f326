// The curl client against real TLS servers on the loopback address, with a test authority made at
// test time. Every failure the game must survive is here: time-outs, closed connections,
// certificates that do not verify, huge answers and downgrading redirects.
#include "platform/backends/curl/curl_http_client.h"
#include "support/assert_capture.h"
#include "support/tls_test_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

using namespace sw;
using namespace sw::test;
using namespace std::chrono_literals;

namespace {

CurlHttpOptions TrustingTestAuthority() {
  CurlHttpOptions o;
  o.trustedCertificates = TestAuthority::File();
  return o;
}

// Waits on the wall clock for the transfer (it runs on the client's thread); a generous limit
// so a loaded machine does not fail a good transfer, while a stuck one still ends the test.
const HttpResponse& Wait(HttpTransfer& t) {
  const auto limit = std::chrono::steady_clock::now() + 30s;
  while (!t.Done() && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(2ms);
  EXPECT_TRUE(t.Done()) << "the transfer never ended";
  static const HttpResponse never{HttpError::Other, 0, {}, "never ended"};
  return t.Done() ? t.Response() : never;
}

HttpRequest Get(std::string url, std::chrono::milliseconds timeout = 5000ms) {
  HttpRequest r;
  r.url = std::move(url);
  r.timeout = timeout;
  return r;
}

}  // namespace

TEST(CurlHttpClient, AGoodAnswerArrivesWithItsBodyAndTheRequestIsAPlainGet) {
  TlsTestServer server;
  server.Answer([](const TestRequest& r) { return TestAnswer::Text("hello from " + r.path); });
  CurlHttpClient client(TrustingTestAuthority());
  auto t = client.Start(Get(server.Url("/getconfig/pubvendors")));
  const HttpResponse& r = Wait(*t);
  EXPECT_EQ(r.error, HttpError::None) << r.Describe();
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hello from /getconfig/pubvendors");
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].Header("User-Agent"), "Spoolwright/1");
  // No compression is offered: a small answer must stay small once unpacked.
  EXPECT_EQ(requests[0].Header("Accept-Encoding"), "");
}

TEST(CurlHttpClient, StartsLibcurlAndItsWorkerOnlyWithTheFirstTransfer) {
  TlsTestServer server;
  server.Answer([](const TestRequest&) { return TestAnswer::Text("late"); });
  CurlHttpClient client(TrustingTestAuthority());
  EXPECT_FALSE(client.WorkerStarted()) << "a client nobody asks costs no thread";
  auto refused = client.Start(Get("http://" + server.Url("/").substr(8)));
  EXPECT_EQ(Wait(*refused).error, HttpError::BadAddress);
  EXPECT_FALSE(client.WorkerStarted()) << "a refused address needs no network";
  auto t = client.Start(Get(server.Url("/first")));
  EXPECT_TRUE(client.WorkerStarted());
  EXPECT_EQ(Wait(*t).body, "late") << t->Response().Describe();
  auto again = client.Start(Get(server.Url("/second")));
  EXPECT_EQ(Wait(*again).body, "late") << "the same worker carries the next one";
}

TEST(CurlHttpClient, APostCarriesItsBodyAndMediaType) {
  TlsTestServer server;
  server.Answer([](const TestRequest&) { return TestAnswer::Text("{}"); });
  CurlHttpClient client(TrustingTestAuthority());
  HttpRequest post = Get(server.Url("/batch"));
  post.method = HttpMethod::Post;
  post.body = R"({"events":[{"name":"a"}]})";
  post.contentType = "application/json";
  auto t = client.Start(post);
  EXPECT_TRUE(Wait(*t).ok()) << t->Response().Describe();
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, post.body);
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
}

TEST(CurlHttpClient, EveryFailureEndsTheTransferWithItsKindAndNoBody) {
  struct Case {
    const char* what;
    TestCertificate certificate;
    std::function<TestAnswer(const TestRequest&)> answer;
    bool hangUp;
    std::vector<HttpError> expected;  // any of these
    bool requestReachesServer;
  };
  const std::size_t huge = 4 * HttpRequest::DEFAULT_MAX_BYTES;
  auto slow = [](const TestRequest&) {
    TestAnswer a = TestAnswer::Text("late");
    a.delay = 2500ms;
    return a;
  };
  auto closes = [](const TestRequest&) {
    TestAnswer a;
    a.close = TestAnswer::Close::AfterRequest;
    return a;
  };
  auto hugeKnown = [huge](const TestRequest&) {
    TestAnswer a;
    a.streamBytes = huge;
    return a;
  };
  auto hugeUnknown = [huge](const TestRequest&) {
    TestAnswer a;
    a.streamBytes = huge;
    a.announceLength = false;
    return a;
  };
  auto text = [](const TestRequest&) { return TestAnswer::Text("fine"); };
  auto unavailable = [](const TestRequest&) { return TestAnswer::Text("busy", 503); };
  const Case cases[] = {
      {"a slow answer past the time-out", TestCertificate::Good, slow, false, {HttpError::Timeout}, true},
      {"a connection closed before the handshake",
       TestCertificate::Good,
       text,
       true,
       {HttpError::Tls, HttpError::Connection},
       false},
      {"a connection closed after the request", TestCertificate::Good, closes, false, {HttpError::Connection}, true},
      {"a self-signed certificate", TestCertificate::SelfSigned, text, false, {HttpError::Tls}, false},
      {"a certificate for another host", TestCertificate::OtherHost, text, false, {HttpError::Tls}, false},
      {"a huge answer of announced length", TestCertificate::Good, hugeKnown, false, {HttpError::TooLarge}, true},
      {"a huge answer of unknown length", TestCertificate::Good, hugeUnknown, false, {HttpError::TooLarge}, true},
      {"a status outside 2xx", TestCertificate::Good, unavailable, false, {HttpError::Status}, true},
  };
  CurlHttpClient client(TrustingTestAuthority());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TlsTestServer server(c.certificate);
    server.Answer(c.answer);
    server.HangUpOnConnect(c.hangUp);
    auto t = client.Start(Get(server.Url("/x"), 1000ms));
    const HttpResponse& r = Wait(*t);
    EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), r.error), c.expected.end()) << r.Describe();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.body.empty()) << "a failed transfer hands over nothing";
    EXPECT_FALSE(r.message.empty());
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_EQ(!server.Requests().empty(), c.requestReachesServer);
  }
}

TEST(CurlHttpClient, AnAnswerRightAtTheCapIsTakenAndOneByteMoreIsNot) {
  TlsTestServer server;
  server.Answer([](const TestRequest& r) { return TestAnswer::Text(std::string(r.path == "/at" ? 1000 : 1001, 'a')); });
  CurlHttpClient client(TrustingTestAuthority());
  for (const char* path : {"/at", "/over"}) {
    HttpRequest r = Get(server.Url(path));
    r.maxResponseBytes = 1000;
    auto t = client.Start(r);
    const HttpResponse& resp = Wait(*t);
    EXPECT_EQ(resp.error, std::string(path) == "/at" ? HttpError::None : HttpError::TooLarge) << path;
  }
}

TEST(CurlHttpClient, RedirectsAreFollowedOnlyToHttps) {
  TlsTestServer target;
  target.Answer([](const TestRequest&) { return TestAnswer::Text("moved here"); });
  TlsTestServer plain(TestCertificate::PlainHttp);
  plain.Answer([](const TestRequest&) { return TestAnswer::Text("downgraded"); });
  TlsTestServer server;
  server.Answer([&](const TestRequest& r) {
    return TestAnswer::Redirect(r.path == "/to-https" ? target.Url("/new") : plain.Url("/new"));
  });
  CurlHttpClient client(TrustingTestAuthority());

  auto followed = client.Start(Get(server.Url("/to-https")));
  EXPECT_EQ(Wait(*followed).body, "moved here");

  auto refused = client.Start(Get(server.Url("/to-http")));
  const HttpResponse& r = Wait(*refused);
  EXPECT_EQ(r.error, HttpError::Redirect) << r.Describe();
  EXPECT_TRUE(r.body.empty());
  EXPECT_EQ(plain.Connections(), 0) << "nothing may go out in plain text";
}

TEST(CurlHttpClient, OnlyHttpsAddressesAreEverSent) {
  TlsTestServer plain(TestCertificate::PlainHttp);
  CurlHttpClient client(TrustingTestAuthority());
  for (std::string url : {plain.Url("/x"), std::string("ftp://127.0.0.1/x"), std::string("https://"),
                          std::string("https://user:secret@127.0.0.1:") + std::to_string(plain.Port()) + "/x",
                          std::string("https://127.0.0.1/ x")}) {
    SCOPED_TRACE(url);
    auto t = client.Start(Get(url));
    ASSERT_TRUE(t->Done()) << "refused before any connection";
    EXPECT_EQ(t->Response().error, HttpError::BadAddress);
  }
  EXPECT_EQ(plain.Connections(), 0);
}

TEST(CurlHttpClient, WithoutTheTestAuthorityTheSystemStoreRefusesTheTestServer) {
  TlsTestServer server;
  server.Answer([](const TestRequest&) { return TestAnswer::Text("fine"); });
  CurlHttpClient client;  // the system's authorities only
  auto t = client.Start(Get(server.Url("/x")));
  EXPECT_EQ(Wait(*t).error, HttpError::Tls) << t->Response().Describe();
}

TEST(CurlHttpClient, ASlowTransferHoldsUpNoOtherAndADroppedOneLeavesTheWire) {
  TlsTestServer slow;
  slow.Answer([](const TestRequest&) {
    TestAnswer a = TestAnswer::Text("late");
    a.delay = 20000ms;
    return a;
  });
  TlsTestServer quick;
  quick.Answer([](const TestRequest&) { return TestAnswer::Text("quick"); });
  CurlHttpClient client(TrustingTestAuthority());

  auto pending = client.Start(Get(slow.Url("/slow"), 30000ms));
  // The slow one has reached its server before the quick one starts.
  for (int i = 0; i < 5000 && slow.Requests().empty(); ++i) std::this_thread::sleep_for(2ms);
  ASSERT_EQ(slow.Requests().size(), 1u);
  auto second = client.Start(Get(quick.Url("/quick")));
  EXPECT_EQ(Wait(*second).body, "quick");
  EXPECT_FALSE(pending->Done()) << "the slow answer is still on its way";
  {
    // Reading a response before its end is a misuse; the fallback hands over nothing.
    test::RecordAsserts asserts;
    EXPECT_EQ(pending->Response().error, HttpError::Other);
    EXPECT_TRUE(pending->Response().body.empty());
#ifndef NDEBUG
    EXPECT_EQ(asserts.messages.size(), 2u);
#endif
  }

  // Dropping the handle cancels: the client is free at once for the next transfer.
  pending.reset();
  auto third = client.Start(Get(quick.Url("/again")));
  EXPECT_EQ(Wait(*third).body, "quick");
}

TEST(CurlHttpClient, AClientThatGoesEndsItsTransfersAsCancelled) {
  TlsTestServer slow;
  slow.Answer([](const TestRequest&) {
    TestAnswer a = TestAnswer::Text("late");
    a.delay = 20000ms;
    return a;
  });
  std::unique_ptr<HttpTransfer> t;
  {
    CurlHttpClient client(TrustingTestAuthority());
    t = client.Start(Get(slow.Url("/slow"), 30000ms));
  }
  ASSERT_TRUE(t->Done());
  EXPECT_EQ(t->Response().error, HttpError::Cancelled);
}
