// The desktop analytics sink: one JSON line per event in the data directory's log, rotated by
// size, and the same line to the collector's queue when one is set; attribution starts through it.
#include "platform/services/event_log_analytics.h"

#include "platform/storage/log_capture.h"
#include "platform/storage/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

using namespace sw;
using namespace sw::test;

namespace {

// 2026-12-24 01:02:03.456 UTC.
constexpr std::int64_t CLOCK = 1'798'074'123'456;

// A collector that never answers: what the queue holds stays there.
class SilentHttp : public IHttpClient {
 public:
  // The returned transfer reports itself unfinished for good, so a post that starts through this
  // client can't take lines out of the queue, and the counts in the collector test don't depend on
  // timing. Response hands out a reference to a member, so it is good for as long as the transfer
  // lives.
  std::unique_ptr<HttpTransfer> Start(HttpRequest) override {
    struct Pending : HttpTransfer {
      bool Done() const override { return false; }
      const HttpResponse& Response() const override { return none; }
      HttpResponse none;
    };
    return std::make_unique<Pending>();
  }
};

// getline drops the newline, so the result compares directly with expected text. A missing file
// gives an empty list, not an error, which is why callers check the count before they index.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

class EventLogTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Built from dir, so it has to be declared after it: members are initialized in the order of
  // declaration.
  std::filesystem::path file = dir / EventLogAnalytics::FILE_NAME;
  // The default of 1 MiB is far above what the tests with default options write, so rotation plays
  // no part there. The fixed clock makes whole lines comparable, time stamp included.
  EventLogOptions Options(std::size_t maxBytes = 1024 * 1024, int keep = 3) {
    EventLogOptions o;
    o.file = file;
    o.maxFileBytes = maxBytes;
    o.keepRotated = keep;
    o.clock = [] { return CLOCK; };
    return o;
  }
};

}  // namespace

TEST_F(EventLogTest, EachEventIsOneLineWithItsParametersInTheOrderSent) {
  struct Case {
    const char* name;
    std::optional<AnalyticsParams> params;
    const char* line;
  };
  // Expected lines are raw strings, so a backslash in them is a real character of the file. The
  // last input is an ordinary literal with a true quote and a true newline, and each has to come
  // out as two characters. 0.85f is another trap: widened to double it would print as
  // 0.8500000238418579.
  const Case cases[] = {
      {"Level_start", AnalyticsParams{{"level_num", 1}},
       R"({"time":"2026-12-24T01:02:03.456Z","kind":"event","name":"Level_start","params":{"level_num":1}})"},
      // Not sorted by name: "quality" after "level_num", "time" last, and the float as written.
      {"Level_finish", AnalyticsParams{{"level_num", 1}, {"quality", 0.85f}, {"time", 51}},
       R"({"time":"2026-12-24T01:02:03.456Z","kind":"event","name":"Level_finish","params":{"level_num":1,"quality":0.85,"time":51}})"},
      {"Video_try_show", AnalyticsParams{{"count", 3}, {"placement", std::string("Shop")}},
       R"({"time":"2026-12-24T01:02:03.456Z","kind":"event","name":"Video_try_show","params":{"count":3,"placement":"Shop"}})"},
      // Without parameters is not the same as an empty list.
      {"Retentionsd_0_day", std::nullopt,
       R"({"time":"2026-12-24T01:02:03.456Z","kind":"event","name":"Retentionsd_0_day"})"},
      {"empty", AnalyticsParams{}, R"({"time":"2026-12-24T01:02:03.456Z","kind":"event","name":"empty","params":{}})"},
      // A text is escaped, not allowed to end the line.
      {"skin_unlock", AnalyticsParams{{"type", std::string("Thread_a\"b\nc")}},
       R"({"time":"2026-12-24T01:02:03.456Z","kind":"event","name":"skin_unlock","params":{"type":"Thread_a\"b\nc"}})"},
  };
  {
    EventLogAnalytics log(Options(), nullptr);
    // The two absent-looking cases part here: a case without parameters passes a null pointer and
    // gets no "params" member, an empty list passes a pointer to it and gets "params":{}.
    for (const Case& c : cases) log.SendEvent(c.name, c.params ? &*c.params : nullptr);
    const AnalyticsStatus s = log.Status();
    EXPECT_EQ(s.linesWritten, std::size(cases));
    EXPECT_EQ(s.counts.at("Level_start"), 1);
    EXPECT_EQ(s.file, EventLogAnalytics::FILE_NAME);
    EXPECT_FALSE(s.collector);
  }
  // Read after the block above has destroyed the sink, so the comparison sees the finished file.
  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], cases[i].line);
}

// Worked size: the line for n = 10 has 79 characters and a newline, 80 bytes in all, so at most
// five such lines fit into 400. Three files then hold about fifteen of the fifty events, enough to
// force several rotations in both runs.
TEST_F(EventLogTest, TheFileIsRotatedBySizeKeepingTheNewestFilesAndEveryLineWhole) {
  constexpr std::size_t MAX = 400;
  {
    EventLogAnalytics log(Options(MAX, 2), nullptr);
    for (int n = 0; n < 40; ++n) {
      const AnalyticsParams p{{"n", n}};
      log.SendEvent("e", &p);
    }
  }
  // A second run goes on in the same file and rotates it by the same rule.
  {
    EventLogAnalytics log(Options(MAX, 2), nullptr);
    for (int n = 40; n < 50; ++n) {
      const AnalyticsParams p{{"n", n}};
      log.SendEvent("e", &p);
    }
  }
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".3")) << "two rotated files are kept";
  std::vector<int> ns;
  // Oldest file first: a higher suffix means an older file, so reading .2, .1 and then the live
  // file must give the numbers in the order they were sent.
  for (const auto& f :
       {std::filesystem::path(file.string() + ".2"), std::filesystem::path(file.string() + ".1"), file}) {
    ASSERT_TRUE(std::filesystem::exists(f)) << f;
    EXPECT_LE(std::filesystem::file_size(f), MAX) << f;
    for (const std::string& line : Lines(f)) {
      // With exceptions switched off a torn line comes back as a discarded value, so the assertion
      // can print the line that was cut by a rotation.
      const auto j = nlohmann::json::parse(line, nullptr, false);
      ASSERT_FALSE(j.is_discarded()) << line;
      ns.push_back(j["params"]["n"].get<int>());
    }
  }
  ASSERT_FALSE(ns.empty());
  EXPECT_EQ(ns.back(), 49);
  // Compares neighbours instead of fixed numbers, so the test doesn't depend on where exactly a
  // file was cut. A gap at a file border or at the change from 39 to 40 between the runs would
  // show here.
  for (std::size_t i = 1; i < ns.size(); ++i) EXPECT_EQ(ns[i], ns[i - 1] + 1) << "no line lost inside what is kept";
  EXPECT_GT(ns.front(), 0) << "the oldest went with the third file";
}

TEST_F(EventLogTest, WithACollectorEveryLineAlsoWaitsInTheQueueAndItsFile) {
  // Declared before the sink because the queue inside the sink is built on this client; locals are
  // destroyed in reverse order, so the client goes last.
  SilentHttp http;
  EventUploadOptions q;
  q.url = "https://127.0.0.1:9/batch";
  q.file = dir / "analytics_queue.jsonl";
  EventLogAnalytics log(Options(), std::make_unique<EventUploadQueue>(http, q));
  const AnalyticsParams p{{"level_num", 2}};
  log.SendEvent("Level_start", &p);
  log.SendEvent("Retentionsd_0_day", nullptr);
  const AnalyticsStatus s = log.Status();
  EXPECT_TRUE(s.collector);
  // Both kinds of event count, the one with parameters and the one without.
  EXPECT_EQ(s.waiting, 2u);
  EXPECT_EQ(Lines(q.file), Lines(file)) << "the queue's file holds the same lines, there before the call returned";
}

TEST_F(EventLogTest, AttributionStartsGoThroughTheSameSinkWithoutTheKey) {
  EventLogAnalytics log(Options(), nullptr);
  EventLogAttribution attribution(log);
  // The key is a recognizable text so that the search at the end of the test can tell whether it
  // reached the file.
  IAttributionInstance* a = attribution.GetInstance("game-key-123");
  EXPECT_EQ(attribution.GetInstance("game-key-123"), a) << "one instance per key";
  a->Connect();
  a->Connect();
  const AnalyticsStatus s = log.Status();
  EXPECT_EQ(s.attributionConnects, 2);
  EXPECT_TRUE(s.counts.empty()) << "a start is not an event of the game";
  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 2u);
  // The second Connect carries start 2: the number counts the starts made through this sink and
  // isn't a flag.
  EXPECT_EQ(lines[1],
            R"({"time":"2026-12-24T01:02:03.456Z","kind":"attribution","name":"connect","params":{"start":2}})");
  // The key must not show up in any part of a line, so the raw text is searched and not a parsed
  // field.
  for (const std::string& line : lines) EXPECT_EQ(line.find("game-key-123"), std::string::npos);
}

TEST_F(EventLogTest, AFileThatCannotBeWrittenCostsTheLogOnlyWithOneLine) {
  // Installed before the sink is built, so an error logged by the constructor would be counted as
  // well as one logged by an event.
  LogCapture capture;
  EventLogOptions o = Options();
  // Nobody creates the folder, so the log can't be opened there. Three events follow, yet one
  // error is expected: the failure is reported once, not per event.
  o.file = dir / "missing-folder" / "analytics.jsonl";
  EventLogAnalytics log(o, nullptr);
  for (int i = 0; i < 3; ++i) log.SendEvent("Level_start", nullptr);
  const AnalyticsStatus s = log.Status();
  EXPECT_EQ(s.counts.at("Level_start"), 3) << "the events are still handed on and counted";
  EXPECT_EQ(s.linesWritten, 0u);
  EXPECT_EQ(capture.Errors().size(), 1u);
}

TEST_F(EventLogTest, TheReportKeepsTheNewestRecords) {
  EventLogAnalytics log(Options(), nullptr);
  for (int n = 0; n < 25; ++n) {
    const AnalyticsParams p{{"n", n}};
    log.SendEvent("e", &p);
  }
  const AnalyticsStatus s = log.Status();
  // Has to hold before front and back are used, since both need a list that isn't empty. It also
  // shows that 25 events are enough to fill the list.
  ASSERT_EQ(s.recent.size(), AnalyticsStatus::RECENT);
  EXPECT_EQ(std::get<std::int32_t>(s.recent.back().params->at(0).second), 24);
  // The last n is 24, so a list of RECENT entries starts at 24 - (RECENT - 1), which is 25 -
  // RECENT. The total in counts still covers all 25, so trimming the list doesn't touch it.
  EXPECT_EQ(std::get<std::int32_t>(s.recent.front().params->at(0).second), 25 - int(AnalyticsStatus::RECENT));
  EXPECT_EQ(s.counts.at("e"), 25);
}
