/*
 * Queues file operations under one mutex and carries them out one at a time on a single thread.
 * Queue adds an operation and wakes Run, which takes the oldest and hands it to Write; Flush waits
 * for the idle signal, and failures gather in a list until TakeErrors empties it. In InPlace mode
 * Queue calls Write itself, so the queue stays empty and Flush returns at once.
 */
#include "platform/storage/background_file_writer.h"

#include "platform/storage/atomic_file.h"
#include "platform/storage/record_error.h"

#include <fstream>
#include <utility>

namespace sw {

BackgroundFileWriter::~BackgroundFileWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void BackgroundFileWriter::Append(std::filesystem::path file, std::string text) {
  Queue({false, std::move(file), std::move(text), {}});
}

void BackgroundFileWriter::Replace(std::filesystem::path file, std::string text) {
  Queue({true, std::move(file), std::move(text), {}});
}

void BackgroundFileWriter::Do(std::function<void()> work) { Queue({false, {}, {}, std::move(work)}); }

void BackgroundFileWriter::Queue(Op op) {
  if (mode_ == Mode::InPlace) {
    // In order, at once: there is no other thread to wait for.
    std::string error = Write(op);
    std::lock_guard lock(mutex_);
    if (!error.empty()) errors_.push_back(std::move(error));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    ops_.push_back(std::move(op));
    // Started under the lock, so two callers queuing at once cannot both start a thread.
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void BackgroundFileWriter::Flush() {
  std::unique_lock lock(mutex_);
  // An operation leaves ops_ before it is written, so an empty queue alone would not mean done;
  // busy_ covers the one in hand.
  idle_.wait(lock, [this] { return ops_.empty() && !busy_; });
}

std::vector<std::string> BackgroundFileWriter::TakeErrors() {
  std::lock_guard lock(mutex_);
  return std::exchange(errors_, {});
}

std::string BackgroundFileWriter::Write(const Op& op) {
  std::string error;
  if (op.work) {
    op.work();
  } else if (op.replace) {
    try {
      AtomicFile::Write(op.file, {reinterpret_cast<const std::uint8_t*>(op.text.data()), op.text.size()});
    } catch (const RecordError& e) {
      error = e.what();
    }
  } else {
    std::ofstream out(op.file, std::ios::binary | std::ios::app);
    out << op.text;
    if (!out) error = "cannot append to " + op.file.string();
  }
  return error;
}

void BackgroundFileWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !ops_.empty(); });
    if (ops_.empty()) return;  // stopping, with everything written
    Op op = std::move(ops_.front());
    ops_.pop_front();
    busy_ = true;
    // The lock is released while writing, so callers that queue more need not wait for the disk.
    lock.unlock();
    std::string error = Write(op);
    lock.lock();
    busy_ = false;
    if (!error.empty()) errors_.push_back(std::move(error));
    if (ops_.empty()) idle_.notify_all();
  }
}

}  // namespace sw
