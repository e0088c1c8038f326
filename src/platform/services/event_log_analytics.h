#pragma once
// The desktop's analytics service: every event is one JSON line in a log file of the data
// directory, and, when a collector address is set, also an event of the upload queue, which posts
// them in batches. The attribution service records its starts through the same sink.
//
// A line reaches the file before SendEvent returns, so a run that is killed keeps every event it
// sent. The file is rotated by size: past maxFileBytes it becomes "<file>.1" (the older ones
// "<file>.2", ...) and a new one is started. Nothing in a line names the player or the device.
#include "platform/services/analytics.h"
#include "platform/services/event_upload_queue.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace sw {

struct EventLogOptions {
  /// Empty: no log file (a session that keeps nothing).
  std::filesystem::path file;
  std::size_t maxFileBytes = 1024 * 1024;
  /// Rotated files kept besides the current one.
  int keepRotated = 3;
  /// Milliseconds since 1970 (UTC) for a line's time; tests set their own.
  std::function<std::int64_t()> clock;
};

class EventLogAnalytics : public IAnalytics {
 public:
  static constexpr const char* FILE_NAME = "analytics.jsonl";

  /// queue null: no collector, the log file only.
  EventLogAnalytics(EventLogOptions options, std::unique_ptr<EventUploadQueue> queue);
  ~EventLogAnalytics() override;

  void SendEvent(std::string_view name, const AnalyticsParams* params) override;
  void Update(double now) override;
  void FlushSoon() override;
  AnalyticsStatus Status() const override;

  /// One record of any kind through the sink: the line, the queue and the counts.
  void Record(std::string_view kind, std::string_view name, const AnalyticsParams* params);
  /// The line a record is written as (without its end of line).
  std::string Line(std::string_view kind, std::string_view name, const AnalyticsParams* params);
  const EventUploadQueue* Queue() const { return queue_.get(); }

 private:
  void Write(const std::string& line);
  bool Open();
  void Rotate();

  EventLogOptions options_;
  std::unique_ptr<EventUploadQueue> queue_;
  std::FILE* out_ = nullptr;
  std::size_t size_ = 0;
  bool failed_ = false;
  AnalyticsStatus status_;
};

/// The desktop's attribution service: no SDK, so a start is recorded through the analytics sink
/// ("attribution", "connect") with how many starts this run has made. The key itself is not
/// written anywhere.
class EventLogAttribution : public IAttribution {
 public:
  /// sink must outlive this service.
  explicit EventLogAttribution(EventLogAnalytics& sink) : sink_(sink) {}
  IAttributionInstance* GetInstance(std::string_view apiKey) override;

 private:
  class Instance : public IAttributionInstance {
   public:
    explicit Instance(EventLogAnalytics& sink) : sink_(sink) {}
    void Connect() override;

   private:
    EventLogAnalytics& sink_;
    int starts_ = 0;
  };
  EventLogAnalytics& sink_;
  std::map<std::string, std::unique_ptr<Instance>, std::less<>> instances_;
};

}  // namespace sw
