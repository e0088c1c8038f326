#pragma once
// File writes that must not cost a frame: they are queued here and done in order on a thread of
// the writer's own, so an append queued after a replacement lands in the new file. The thread
// starts with the first write; the destructor finishes every queued write before it returns.
#include "platform/core/threads.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sw {

class BackgroundFileWriter {
 public:
  /// OwnThread unless the build may start no threads (a browser page): InPlace does each write
  /// at once, in the caller's thread, with the same order and error rules.
  enum class Mode { OwnThread, InPlace };
  explicit BackgroundFileWriter(Mode mode = CAN_START_THREADS ? Mode::OwnThread : Mode::InPlace) : mode_(mode) {}
  ~BackgroundFileWriter();
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

  /// Adds text at the end of the file (created when missing).
  void Append(std::filesystem::path file, std::string text);
  /// Replaces the whole file atomically (platform/storage/atomic_file.h).
  void Replace(std::filesystem::path file, std::string text);
  /// Runs work on the writer's thread, in order with the writes queued before and after it: for a
  /// file whose bytes cost a frame to make (a picture's encoding) as well as to write. The work
  /// reports its own outcome (it must not throw).
  void Do(std::function<void()> work);
  /// Waits until every write queued so far is done.
  void Flush();
  /// What went wrong since the last call, one line per failed write, for the caller's log (the
  /// writer's thread writes no log lines itself).
  std::vector<std::string> TakeErrors();

 private:
  struct Op {
    bool replace;
    std::filesystem::path file;
    std::string text;
    /// Set for Do: the whole of the op.
    std::function<void()> work;
  };
  void Queue(Op op);
  void Run();
  /// Does one write; empty when it went well, else why not.
  static std::string Write(const Op& op);
  const Mode mode_;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Op> ops_;
  std::vector<std::string> errors_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace sw
