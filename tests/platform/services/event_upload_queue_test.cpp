// The road of analytics events: a bounded queue kept in a file, posted in batches over HTTPS to a
// loopback collector.
#include "platform/services/event_upload_queue.h"
#include "platform/backends/curl/curl_http_client.h"
#include "platform/storage/log_capture.h"
#include "platform/storage/temp_dir.h"
#include "support/tls_test_server.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

using namespace sw;
using namespace sw::test;
using namespace std::chrono_literals;

namespace {

class EventUploadQueueTest : public ::testing::Test {
 protected:
  TlsTestServer collector;
  TempDir dir;
  std::unique_ptr<CurlHttpClient> http = [] {
    CurlHttpOptions o;
    o.trustedCertificates = TestAuthority::File();
    return std::make_unique<CurlHttpClient>(o);
  }();
  int status = 200;
  double now = 100;

  void SetUp() override {
    collector.Answer([this](const TestRequest&) { return TestAnswer::Text("{}", status); });
  }
  EventUploadOptions Options(std::size_t batch = 3, std::size_t max = 10) {
    EventUploadOptions o;
    o.url = collector.Url("/batch");
    o.file = dir / "events_queue.jsonl";
    o.batchSize = batch;
    o.maxEvents = max;
    o.flushSeconds = 30;
    return o;
  }
  static std::string Event(int n) { return "{\"name\": \"e\", \"n\": " + std::to_string(n) + "}"; }
  // One frame at the current clock, then the post (if one started) runs to its end.
  void Frame(EventUploadQueue& q) {
    q.Update(now);
    for (int i = 0; i < 15000 && q.InFlight(); ++i) {
      std::this_thread::sleep_for(2ms);
      q.Update(now);
    }
  }
  std::vector<int> Posted(std::size_t request) const {
    auto body = nlohmann::json::parse(collector.Requests().at(request).body);
    std::vector<int> ns;
    for (auto& e : body["events"]) ns.push_back(e["n"].get<int>());
    return ns;
  }
  std::vector<std::string> FileLines() const {
    std::ifstream in(dir / "events_queue.jsonl");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
};

}  // namespace

TEST_F(EventUploadQueueTest, AFullBatchIsPostedInOrderAndLeavesTheQueueOnlyWhenTaken) {
  EventUploadQueue q(*http, Options());
  for (int n = 1; n <= 2; ++n) ASSERT_TRUE(q.Enqueue(Event(n)));
  Frame(q);
  EXPECT_TRUE(collector.Requests().empty()) << "two of three, and the timer not yet due";
  ASSERT_TRUE(q.Enqueue(Event(3)));
  ASSERT_TRUE(q.Enqueue(Event(4)));
  Frame(q);
  ASSERT_EQ(collector.Requests().size(), 1u);
  EXPECT_EQ(Posted(0), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(collector.Requests()[0].Header("Content-Type"), "application/json");
  EXPECT_EQ(q.Size(), 1u);
  q.WaitForFile();
  EXPECT_EQ(FileLines().size(), 1u) << "the file holds what still waits";
  EXPECT_EQ(q.Delivered(), 1);

  // The rest goes when the timer is due.
  now += 31;
  Frame(q);
  ASSERT_EQ(collector.Requests().size(), 2u);
  EXPECT_EQ(Posted(1), (std::vector<int>{4}));
  EXPECT_EQ(q.Size(), 0u);
  q.WaitForFile();
  EXPECT_TRUE(FileLines().empty());
}

TEST_F(EventUploadQueueTest, AFailedPostKeepsTheBatchAndWaitsLongerEachTime) {
  EventUploadQueue q(*http, Options());
  for (int n = 1; n <= 3; ++n) q.Enqueue(Event(n));
  LogCapture log;
  status = 503;
  Frame(q);
  EXPECT_EQ(q.Size(), 3u);
  EXPECT_EQ(q.NextAttemptAt(), now + 30);
  Frame(q);
  EXPECT_EQ(collector.Requests().size(), 1u) << "no retry before the wait is over";
  now += 30;
  Frame(q);
  EXPECT_EQ(collector.Requests().size(), 2u);
  EXPECT_EQ(q.NextAttemptAt(), now + 60) << "the wait doubles";
  EXPECT_EQ(log.Errors().size(), 2u);

  status = 200;
  now += 60;
  Frame(q);
  EXPECT_EQ(Posted(2), (std::vector<int>{1, 2, 3})) << "the same events, not lost and not reordered";
  EXPECT_EQ(q.Size(), 0u);
}

TEST_F(EventUploadQueueTest, ABatchTheCollectorRefusesForWhatItIsIsDroppedNotRetriedForever) {
  EventUploadQueue q(*http, Options());
  for (int n = 1; n <= 3; ++n) q.Enqueue(Event(n));
  LogCapture log;
  status = 400;
  Frame(q);
  EXPECT_EQ(q.Size(), 0u);
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(EventUploadQueueTest, TheQueueOutlivesTheRunAndKeepsOnlyTheNewestWithinItsBound) {
  {
    EventUploadQueue q(*http, Options(3, 5));
    LogCapture log;
    for (int n = 1; n <= 8; ++n) q.Enqueue(Event(n));
    EXPECT_EQ(q.Size(), 5u);
    EXPECT_EQ(q.Dropped(), 3u);
    EXPECT_EQ(log.Errors().size(), 1u) << "one line for the first drop, not one per event";
  }
  // A crash tore the last line.
  std::ofstream(dir / "events_queue.jsonl", std::ios::app) << "{\"name\": \"e\", \"n\"";
  LogCapture log;
  EventUploadQueue next(*http, Options(3, 5));
  EXPECT_EQ(next.Size(), 5u);
  EXPECT_EQ(log.Errors().size(), 1u);
  next.FlushSoon();
  Frame(next);
  EXPECT_EQ(Posted(0), (std::vector<int>{4, 5, 6}));
}

TEST_F(EventUploadQueueTest, WithoutACollectorNothingIsKeptOrSentAndBadEventsAreRefused) {
  EventUploadOptions none = Options();
  none.url.clear();
  EventUploadQueue off(*http, none);
  EXPECT_FALSE(off.Enqueue(Event(1)));
  off.FlushSoon();
  Frame(off);
  EXPECT_FALSE(std::filesystem::exists(dir / "events_queue.jsonl"));

  EventUploadQueue q(*http, Options());
  LogCapture log;
  for (const std::string& bad : {std::string("[1]"), std::string("not json"), std::string("\"text\""),
                                 "{\"pad\": \"" + std::string(5000, 'x') + "\"}"})
    EXPECT_FALSE(q.Enqueue(bad)) << bad.substr(0, 20);
  EXPECT_EQ(q.Size(), 0u);
  EXPECT_EQ(log.Errors().size(), 4u);
  EXPECT_TRUE(collector.Requests().empty());
}

namespace {

// A collector that takes every batch at once, without a network.
class TakingHttp : public IHttpClient {
 public:
  std::unique_ptr<HttpTransfer> Start(HttpRequest) override {
    ++posts;
    return FinishedTransfer({HttpError::None, 200, "{}", {}});
  }
  int posts = 0;
};

}  // namespace

TEST_F(EventUploadQueueTest, WhileOfflineTheEventsWaitAndGoOnceConnected) {
  bool online = false;
  EventUploadOptions o = Options(2);
  o.canSend = [&online] { return online; };
  EventUploadQueue q(*http, o);
  for (int n = 1; n <= 3; ++n) ASSERT_TRUE(q.Enqueue(Event(n)));
  Frame(q);
  now += 1000;
  Frame(q);
  EXPECT_TRUE(collector.Requests().empty()) << "nothing is posted without a connection";
  EXPECT_EQ(q.Size(), 3u);
  online = true;
  Frame(q);
  ASSERT_EQ(collector.Requests().size(), 1u);
  EXPECT_EQ(Posted(0), (std::vector<int>{1, 2}));
}

// The run is killed (SIGKILL: no destructor, no flush) right after its last event, in the middle
// of rewrites after delivered batches. Every event not delivered is in the file for the next run.
// Not on the fixture: its collector and client run threads, and a child forked while another
// thread holds a lock (the allocator's, the TLS library's) can hang on it forever.
TEST(EventUploadQueueKill, NoEventIsLostWhenTheRunIsKilled) {
  constexpr int EVENTS = 23;
  constexpr std::size_t BATCH = 5;
  TempDir dir;
  auto options = [&dir] {
    EventUploadOptions o;
    o.url = "https://127.0.0.1:9/batch";
    o.file = dir / "events_queue.jsonl";
    o.batchSize = BATCH;
    o.maxEvents = 100;
    o.flushSeconds = 30;
    return o;
  };
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    TakingHttp taking;
    EventUploadQueue q(taking, options());
    double t = 0;
    for (int n = 1; n <= EVENTS; ++n) {
      q.Enqueue("{\"name\": \"e\", \"n\": " + std::to_string(n) + "}");
      q.Update(t);  // starts a post when a batch is full...
      q.Update(t);  // ...and takes its answer: a rewrite starts on the writer's thread
      t += 1;
    }
    const int delivered = q.Delivered() * static_cast<int>(BATCH);
    (void)!write(pipeFds[1], &delivered, sizeof delivered);
    kill(getpid(), SIGKILL);
    _exit(0);  // not reached
  }
  close(pipeFds[1]);
  int delivered = -1;
  ASSERT_EQ(read(pipeFds[0], &delivered, sizeof delivered), static_cast<ssize_t>(sizeof delivered));
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_GT(delivered, 0) << "the kill came after delivered batches";

  std::vector<int> kept;
  std::ifstream in(dir / "events_queue.jsonl");
  for (std::string line; std::getline(in, line);) kept.push_back(nlohmann::json::parse(line)["n"].get<int>());
  // A batch delivered just before the kill may still stand in the file (sent again: at least
  // once); everything after it must be there, in order.
  ASSERT_FALSE(kept.empty());
  EXPECT_LE(kept.front(), delivered + 1);
  EXPECT_EQ(kept.back(), EVENTS);
  for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i], kept[i - 1] + 1);
  TakingHttp http;
  EventUploadQueue next(http, options());
  EXPECT_GE(next.Size(), static_cast<std::size_t>(EVENTS - delivered));
}
