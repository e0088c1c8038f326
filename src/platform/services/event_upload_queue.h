#pragma once
// The road of analytics events to a collector: events wait in a bounded queue that is kept in a
// file in the data directory, so a run that ends (or a network that is down) loses nothing but
// the oldest events beyond the bound; they are posted in batches over HTTPS, one batch in flight
// at a time, and leave the queue only when the collector has taken them. A failed post waits
// longer each time before the next try.
//
// Nothing is queued or sent without a collector address. A new event is appended to the file
// before Enqueue returns (a short write, no flush to the disk), so a run that is killed loses
// none; the rewrites after a delivered batch are done on a thread of their own, so a frame pays
// for neither a rewrite nor its flush to the disk.
#include "platform/services/http_client.h"
#include "platform/storage/background_file_writer.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace sw {

struct EventUploadOptions {
  /// The collector's https:// address; empty: the queue keeps and sends nothing.
  std::string url;
  /// One event per line; rewritten whole (atomically) when events leave it. Empty: the queue
  /// lives in memory only (a session that keeps nothing).
  std::filesystem::path file;
  std::size_t maxEvents = 1000;
  std::size_t batchSize = 50;
  /// A batch is posted when batchSize events wait or when this long has passed since the last
  /// post with at least one event waiting.
  double flushSeconds = 30;
  /// The wait after a failed post doubles from flushSeconds up to this.
  double maxBackoffSeconds = 600;
  std::chrono::milliseconds timeout{10000};
  /// The largest single event; a larger one is refused.
  std::size_t maxEventBytes = 4096;
  /// Asked when a post is due (null: always): false keeps the events waiting, as when the device
  /// is offline.
  std::function<bool()> canSend;
};

class EventUploadQueue {
 public:
  /// Reads what the previous run left in the file (keeping the newest maxEvents valid events).
  /// http must outlive the queue.
  EventUploadQueue(IHttpClient& http, EventUploadOptions options);

  /// One event as the text of a JSON object. False (and nothing kept) when there is no collector,
  /// or the text is not a JSON object or too large. A full queue drops its oldest event.
  bool Enqueue(std::string_view eventJson);
  /// Main thread, once a frame, with a steady clock in seconds: finishes a post that has ended
  /// and starts the next one when it is due.
  void Update(double now);
  /// Posts what is waiting at the next Update, whatever the timer says (the game going to the
  /// background).
  void FlushSoon() { flushSoon_ = true; }

  std::size_t Size() const { return events_.size(); }
  bool InFlight() const { return transfer_ != nullptr; }
  /// Events dropped because the queue was full, this run.
  std::size_t Dropped() const { return dropped_; }
  /// Batches the collector has taken, this run.
  int Delivered() const { return delivered_; }
  double NextAttemptAt() const { return nextAttempt_; }
  /// Waits until the file holds what the queue holds (tests; the destructor does it too).
  void WaitForFile() { writer_.Flush(); }

 private:
  void Load();
  void Append(const std::string& line);
  void Rewrite();
  void AppendFailed();

  IHttpClient& http_;
  EventUploadOptions options_;
  std::deque<std::string> events_;
  std::unique_ptr<HttpTransfer> transfer_;
  std::size_t inFlightCount_ = 0;
  std::size_t fileLines_ = 0;
  std::size_t dropped_ = 0;
  std::size_t appendErrors_ = 0;
  bool rewriteDue_ = false;
  int delivered_ = 0;
  double backoff_ = 0;
  double lastPost_ = -1;
  double nextAttempt_ = 0;
  bool flushSoon_ = false;
  BackgroundFileWriter writer_;
};

}  // namespace sw
