#include "platform/services/event_upload_queue.h"

#include "platform/core/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace sw {

namespace {

// The event as one compact line, or empty when it is not a JSON object of a sane size. Members
// keep their order: an event's parameters are listed in the order they were sent.
std::string Normalise(std::string_view text, std::size_t maxBytes) {
  if (text.size() > maxBytes) return {};
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return {};
  std::string line = doc.dump();
  return line.size() > maxBytes ? std::string() : line;
}

// A collector that refuses a batch for what it is would refuse it forever; one that is busy or
// timed out may take it later.
bool Permanent(const HttpResponse& r) {
  return r.error == HttpError::Status && r.status >= 400 && r.status < 500 && r.status != 408 && r.status != 429;
}

}  // namespace

EventUploadQueue::EventUploadQueue(IHttpClient& http, EventUploadOptions options)
    : http_(http), options_(std::move(options)) {
  options_.batchSize = std::max<std::size_t>(1, options_.batchSize);
  options_.maxEvents = std::max(options_.maxEvents, options_.batchSize);
  if (!options_.url.empty()) Load();
}

void EventUploadQueue::Load() {
  std::ifstream in(options_.file, std::ios::binary);
  if (!in) return;
  std::string line;
  std::size_t bad = 0;
  while (std::getline(in, line)) {
    ++fileLines_;
    std::string event = Normalise(line, options_.maxEventBytes);
    if (event.empty()) {
      ++bad;  // a line torn by a crash mid-write, or not ours
      continue;
    }
    events_.push_back(std::move(event));
    if (events_.size() > options_.maxEvents) events_.pop_front();
  }
  if (bad > 0) {
    Log::Error("Events: {} unreadable lines in {} left out", bad, options_.file.string());
    Rewrite();
  }
  if (!events_.empty()) Log::Info("Events: {} events from the last run wait to be sent", events_.size());
}

bool EventUploadQueue::Enqueue(std::string_view eventJson) {
  if (options_.url.empty()) return false;
  std::string line = Normalise(eventJson, options_.maxEventBytes);
  if (line.empty()) {
    Log::Error("Events: refused an event that is not a JSON object of at most {} bytes", options_.maxEventBytes);
    return false;
  }
  if (events_.size() >= options_.maxEvents) {
    // The oldest event that is not in flight goes; the batch on the wire stays as it was sent.
    if (inFlightCount_ >= events_.size()) {
      ++dropped_;
      return false;
    }
    events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(inFlightCount_));
    if (dropped_++ == 0)
      Log::Error("Events: the queue is full ({}); the oldest events are dropped", options_.maxEvents);
  }
  events_.push_back(line);
  Append(line);
  // Dropped events still stand in the file (the next run reads only the newest maxEvents of it);
  // it is rewritten once it holds twice the queue, so a full queue offline costs one rewrite per
  // maxEvents events rather than one every few.
  if (rewriteDue_ || fileLines_ >= 2 * options_.maxEvents) Rewrite();
  return true;
}

void EventUploadQueue::Append(const std::string& line) {
  if (options_.file.empty()) return;
  // Written here rather than on the writer's thread: once Enqueue has returned the event is with
  // the system, so a run killed the next moment still sends it next time. A rewrite still under
  // way finishes first, or it would replace the file without this line.
  writer_.Flush();
  const std::string text = line + '\n';
  std::FILE* out = std::fopen(options_.file.c_str(), "ab");
  bool ok = out != nullptr;
  if (out) {
    ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    ok = std::fclose(out) == 0 && ok;
  }
  if (!ok) return AppendFailed();
  ++fileLines_;
}

void EventUploadQueue::AppendFailed() {
  // The event stays in memory; the next rewrite puts the file right if the disk lets it.
  if (appendErrors_++ == 0)
    Log::Error("Events: cannot append to {}; the events stay in memory", options_.file.string());
  rewriteDue_ = true;
}

void EventUploadQueue::Rewrite() {
  if (options_.file.empty()) return;
  std::string text;
  for (const std::string& e : events_) text += e + '\n';
  writer_.Replace(options_.file, std::move(text));
  fileLines_ = events_.size();
  rewriteDue_ = false;
}

void EventUploadQueue::Update(double now) {
  if (options_.url.empty()) return;
  // A file that cannot be written costs the events only if the run ends before they are sent.
  for (const std::string& e : writer_.TakeErrors()) Log::Error("Events: {}; the events stay in memory", e);
  if (lastPost_ < 0) lastPost_ = now;
  if (transfer_) {
    if (!transfer_->Done()) return;
    const HttpResponse response = transfer_->Response();
    transfer_.reset();
    lastPost_ = now;
    if (response.ok() || Permanent(response)) {
      if (!response.ok())
        Log::Error("Events: the collector refused a batch of {} ({}); it is dropped", inFlightCount_,
                   response.Describe());
      else
        ++delivered_;
      events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(inFlightCount_));
      inFlightCount_ = 0;
      backoff_ = 0;
      nextAttempt_ = now;
      Rewrite();
    } else {
      inFlightCount_ = 0;
      backoff_ = backoff_ == 0 ? options_.flushSeconds : std::min(backoff_ * 2, options_.maxBackoffSeconds);
      nextAttempt_ = now + backoff_;
      Log::Error("Events: posting a batch failed ({}); next try in {:.0f} s", response.Describe(), backoff_);
    }
  }
  if (events_.empty() || now < nextAttempt_) return;
  const bool due = flushSoon_ || events_.size() >= options_.batchSize || now - lastPost_ >= options_.flushSeconds;
  if (!due) return;
  // Offline, a post could only fail: the events wait (and the timer with them) for a connection.
  if (options_.canSend && !options_.canSend()) return;
  flushSoon_ = false;
  inFlightCount_ = std::min(options_.batchSize, events_.size());
  std::string body = "{\"events\":[";
  for (std::size_t i = 0; i < inFlightCount_; ++i) body += (i ? "," : "") + events_[i];
  body += "]}";
  HttpRequest request;
  request.method = HttpMethod::Post;
  request.url = options_.url;
  request.body = std::move(body);
  request.contentType = "application/json";
  request.timeout = options_.timeout;
  request.maxResponseBytes = 16 * 1024;
  transfer_ = http_.Start(std::move(request));
}

}  // namespace sw
