// What the network services cost the main thread: taking a remote values document (parse, swap,
// cache write) when its fetch ends, looking at a transfer in flight once a frame, and queueing an
// analytics event.
#include "platform/services/event_log_analytics.h"
#include "platform/services/event_upload_queue.h"
#include "platform/services/http_remote_settings.h"

#include <benchmark/benchmark.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace sw;

// A document of `members` values of all three kinds.
std::string Document(int members) {
  std::string d = "{";
  for (int i = 0; i < members; ++i) {
    if (i) d += ",";
    const std::string key = "\"tuning_value_" + std::to_string(i) + "\":";
    switch (i % 3) {
      case 0: d += key + "\"group_" + std::to_string(i) + "\""; break;
      case 1: d += key + std::to_string(i * 0.25); break;
      default: d += key + (i % 2 ? "true" : "false"); break;
    }
  }
  return d + "}";
}

// A client whose every transfer has already ended with the given body.
class AnsweringClient : public IHttpClient {
 public:
  explicit AnsweringClient(std::string body) : body_(std::move(body)) {}
  std::unique_ptr<HttpTransfer> Start(HttpRequest) override {
    return FinishedTransfer({HttpError::None, 200, body_, {}});
  }

 private:
  std::string body_;
};

std::filesystem::path BenchDir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "spoolwright-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("null", std::make_shared<spdlog::sinks::null_sink_mt>()));
    return std::filesystem::path(pattern);
  }();
  return dir;
}

void BM_RemoteDocumentParse(benchmark::State& state) {
  const std::string doc = Document(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string why;
    auto parsed = RemoteDocument::Parse(doc, why);
    benchmark::DoNotOptimize(parsed);
  }
  state.counters["bytes"] = static_cast<double>(doc.size());
}
// A typical handful of values, and the largest document the service takes (just under 256 KB).
BENCHMARK(BM_RemoteDocumentParse)->Arg(20)->Arg(7400)->Unit(benchmark::kMicrosecond);

void BM_RemoteValuesTake(benchmark::State& state) {
  AnsweringClient client(Document(static_cast<int>(state.range(0))));
  HttpRemoteSettings settings(client, "https://127.0.0.1/remote_values.json", BenchDir() / "remote_values.json");
  for (auto _ : state) {
    settings.Fetch();
    settings.Update();  // the answer is in: reading and caching start on their own thread
    state.PauseTiming();
    settings.WaitForRead();
    state.ResumeTiming();
    settings.Update();  // compare, swap, raise the notification
  }
}
BENCHMARK(BM_RemoteValuesTake)->Arg(20)->Arg(7400)->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_TransferDonePoll(benchmark::State& state) {
  auto t = FinishedTransfer({});
  for (auto _ : state) benchmark::DoNotOptimize(t->Done());
}
BENCHMARK(BM_TransferDonePoll);

void BM_EventEnqueue(benchmark::State& state) {
  AnsweringClient client("{}");
  EventUploadOptions o;
  o.url = "https://127.0.0.1/batch";
  o.file = BenchDir() / "events_queue.jsonl";
  std::filesystem::remove(o.file);
  EventUploadQueue queue(client, o);
  const std::string event = R"({"name": "Level_finish", "level_num": 12, "quality": 0.87, "time": 51})";
  for (auto _ : state) queue.Enqueue(event);
}
BENCHMARK(BM_EventEnqueue)->Unit(benchmark::kMicrosecond);

// The frame in which the collector's answer arrives: the batch leaves the queue and the file's
// rewrite is handed to the writer's thread.
void BM_EventBatchDelivered(benchmark::State& state) {
  AnsweringClient client("{}");
  EventUploadOptions o;
  o.url = "https://127.0.0.1/batch";
  o.file = BenchDir() / "events_deliver.jsonl";
  const std::string event = R"({"name": "Level_finish", "level_num": 12, "quality": 0.87, "time": 51})";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(o.file);
    auto queue = std::make_unique<EventUploadQueue>(client, o);
    for (std::size_t i = 0; i < o.maxEvents; ++i) queue->Enqueue(event);
    queue->WaitForFile();
    queue->Update(0);  // posts a batch; the client has answered already
    state.ResumeTiming();
    queue->Update(0);  // takes the answer: 50 events leave, the rewrite of 950 is queued
    state.PauseTiming();
    queue.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EventBatchDelivered)->Iterations(40)->Unit(benchmark::kMicrosecond);

// One analytics event through the desktop sink, as SendEvent runs it on the main thread: the line
// formatted and appended to the log, and without (0) or with (1) a collector also queued, its
// line appended to the queue's file.
void BM_AnalyticsSendEvent(benchmark::State& state) {
  AnsweringClient client("{}");
  EventUploadOptions o;
  o.url = "https://127.0.0.1/batch";
  o.file = BenchDir() / "events_send.jsonl";
  std::filesystem::remove(o.file);
  EventLogOptions log;
  log.file = BenchDir() / "analytics_send.jsonl";
  std::filesystem::remove(log.file);
  EventLogAnalytics analytics(log, state.range(0) ? std::make_unique<EventUploadQueue>(client, o) : nullptr);
  const AnalyticsParams params{{"level_num", 12}, {"quality", 0.87f}, {"time", 51}};
  for (auto _ : state) analytics.SendEvent("Level_finish", &params);
}
BENCHMARK(BM_AnalyticsSendEvent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
