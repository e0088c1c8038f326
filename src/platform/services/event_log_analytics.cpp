/*
 * Turns each record into one line of JSON, appends it to a log file that is rotated by size, and
 * offers the same text to the upload queue if there is one. Record is the path they all take: Line
 * builds the text, Write stores it, then the counts and the recent list behind Status are brought
 * up to date. A file that fails stops only the file; the queue and the counts go on. Nothing here
 * locks, so calls must not overlap.
 */
#include "platform/services/event_log_analytics.h"

#include "platform/core/log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <system_error>

namespace sw {

namespace {

std::int64_t SystemMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// "2026-12-24T01:02:03.456Z": universal time, so a line says nothing about where the player is.
std::string UtcText(std::int64_t millis) {
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[128];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(millis % 1000));
  return text;
}

// A float stored as it is would be widened to double, and 0.1f would print as 0.10000000149011612;
// hence the conversion.
nlohmann::ordered_json ValueJson(const AnalyticsValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
  if (const auto* f = std::get_if<float>(&value)) return ShortestDouble(*f);
  return std::get<std::string>(value);
}

// The number goes after the whole name, extension included: "analytics.jsonl" with 2 gives
// "analytics.jsonl.2".
std::filesystem::path Rotated(const std::filesystem::path& file, int n) {
  std::string name = file.string();
  name.append(".").append(std::to_string(n));
  return name;
}

}  // namespace

EventLogAnalytics::EventLogAnalytics(EventLogOptions options, std::unique_ptr<EventUploadQueue> queue)
    : options_(std::move(options)), queue_(std::move(queue)) {
  // Line calls the clock without checking it, so an empty one has to be replaced here.
  if (!options_.clock) options_.clock = SystemMillis;
  status_.file = options_.file.filename().string();
  status_.collector = queue_ != nullptr;
}

EventLogAnalytics::~EventLogAnalytics() {
  if (out_) std::fclose(out_);
}

std::string EventLogAnalytics::Line(std::string_view kind, std::string_view name, const AnalyticsParams* params) {
  nlohmann::ordered_json line;
  line["time"] = UtcText(options_.clock());
  line["kind"] = kind;
  line["name"] = name;
  // Null params leave the "params" key out altogether; an empty set is written as {}.
  if (params) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [key, value] : *params) p[key] = ValueJson(value);
    line["params"] = std::move(p);
  }
  // A name or text that is not UTF-8 is written with replacement characters rather than refused.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void EventLogAnalytics::SendEvent(std::string_view name, const AnalyticsParams* params) {
  Record("event", name, params);
}

void EventLogAnalytics::Record(std::string_view kind, std::string_view name, const AnalyticsParams* params) {
  // Built once, so the file and the queue carry the same text and the same time.
  const std::string line = Line(kind, name, params);
  Write(line);
  if (queue_) queue_->Enqueue(line);
  // Only these two kinds are counted; a record of another kind still reaches the file, the queue
  // and the recent list.
  if (kind == "event") {
    auto it = status_.counts.find(name);
    if (it == status_.counts.end()) it = status_.counts.emplace(std::string(name), 0).first;
    ++it->second;
  } else if (kind == "attribution") {
    ++status_.attributionConnects;
  }
  // The params are copied because the caller's pointer need not outlive the call.
  status_.recent.push_back(
      {std::string(kind), std::string(name), params ? std::optional<AnalyticsParams>(*params) : std::nullopt});
  while (status_.recent.size() > AnalyticsStatus::RECENT) status_.recent.pop_front();
}

// Opens the file at the first write and again after a rotation. Once failed_ is set it refuses for
// the rest of the run, so a bad disk is neither retried nor logged for every event.
bool EventLogAnalytics::Open() {
  if (out_) return true;
  if (options_.file.empty() || failed_) return false;
  std::error_code ec;
  // Lines of earlier runs count towards the size limit; a file that does not exist yet counts as
  // 0.
  const auto existing = std::filesystem::file_size(options_.file, ec);
  size_ = ec ? 0 : static_cast<std::size_t>(existing);
  out_ = std::fopen(options_.file.c_str(), "ab");
  if (!out_) {
    // One line for the run: the events still reach the queue and the report.
    failed_ = true;
    Log::Error("Analytics: cannot write {}; events are not logged this run", options_.file.string());
    return false;
  }
  return true;
}

// Leaves out_ null, so the caller must call Open again, which also sets size_ anew from the file
// on disk.
void EventLogAnalytics::Rotate() {
  if (out_) std::fclose(out_);
  out_ = nullptr;
  std::error_code ec;
  if (options_.keepRotated <= 0) {
    std::filesystem::remove(options_.file, ec);
  } else {
    // With keepRotated 3: ".3" is removed, ".2" becomes ".3", ".1" becomes ".2", then the current
    // file becomes ".1". Going from the highest number down keeps a rename from landing on a file
    // that has not been moved yet.
    std::filesystem::remove(Rotated(options_.file, options_.keepRotated), ec);
    for (int n = options_.keepRotated - 1; n >= 1; --n)
      if (std::filesystem::exists(Rotated(options_.file, n), ec))
        std::filesystem::rename(Rotated(options_.file, n), Rotated(options_.file, n + 1), ec);
    std::filesystem::rename(options_.file, Rotated(options_.file, 1), ec);
  }
  if (ec) Log::Error("Analytics: rotating {}: {}", options_.file.string(), ec.message());
}

void EventLogAnalytics::Write(const std::string& line) {
  if (!Open()) return;
  // The 1 is the end of line. With a limit of 100 and 90 bytes in the file, a line of 9 still fits
  // and one of 10 rotates. An empty file is never rotated, so a line longer than the limit is
  // written whole to a file of its own.
  if (size_ > 0 && size_ + line.size() + 1 > options_.maxFileBytes) {
    Rotate();
    if (!Open()) return;
  }
  // Flushed at once: the line is with the system before the caller goes on, so a kill loses none.
  const bool ok = std::fwrite(line.data(), 1, line.size(), out_) == line.size() && std::fputc('\n', out_) != EOF &&
                  std::fflush(out_) == 0;
  if (!ok) {
    failed_ = true;
    std::fclose(out_);
    out_ = nullptr;
    Log::Error("Analytics: writing {} failed; events are not logged for the rest of the run", options_.file.string());
    return;
  }
  size_ += line.size() + 1;
  ++status_.linesWritten;
}

void EventLogAnalytics::Update(double now) {
  if (queue_) queue_->Update(now);
}

void EventLogAnalytics::FlushSoon() {
  if (queue_) queue_->FlushSoon();
}

AnalyticsStatus EventLogAnalytics::Status() const {
  // The queue's figures are read at the moment of asking; without a queue these fields stay as
  // status_ has them.
  AnalyticsStatus s = status_;
  if (queue_) {
    s.waiting = queue_->Size();
    s.delivered = queue_->Delivered();
    s.dropped = queue_->Dropped();
  }
  return s;
}

// One instance per key, made at the first request. The service owns it and never erases it, so the
// pointer holds as long as the service does.
IAttributionInstance* EventLogAttribution::GetInstance(std::string_view apiKey) {
  auto it = instances_.find(apiKey);
  if (it == instances_.end()) it = instances_.emplace(std::string(apiKey), std::make_unique<Instance>(sink_)).first;
  return it->second.get();
}

void EventLogAttribution::Instance::Connect() {
  // Counted before recording, so the first start is written as 1; each key's instance has its own
  // count.
  ++starts_;
  const AnalyticsParams params{{"start", starts_}};
  sink_.Record("attribution", "connect", &params);
}

}  // namespace sw
