/*
 * Lets a test count or read what was logged by hooking a sink of its own into spdlog's default
 * logger and unhooking it on destruction. The default logger must stay the same one in between, or
 * the sink is not found for removal. The readers do not take the sink's mutex, so read or clear
 * only while no other thread logs.
 */
#pragma once
// Collects the lines logged through the default logger while it lives, with their levels.
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sw::test {

class LogCapture {
 public:
  LogCapture() : _sink(std::make_shared<Sink>()) { spdlog::default_logger()->sinks().push_back(_sink); }
  ~LogCapture() {
    auto& sinks = spdlog::default_logger()->sinks();
    // Removes by pointer, so the logger's other sinks stay.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), _sink), sinks.end());
  }
  // A copy would share the sink, and the first one destroyed would unhook it for both.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines(spdlog::level::level_enum level) const {
    std::vector<std::string> out;
    for (const auto& [l, text] : _sink->lines)
      if (l == level) out.push_back(text);
    return out;
  }
  std::vector<std::string> Infos() const { return Lines(spdlog::level::info); }
  std::vector<std::string> Errors() const { return Lines(spdlog::level::err); }
  std::size_t Total() const { return _sink->lines.size(); }
  void Clear() { _sink->lines.clear(); }

 private:
  struct Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::pair<spdlog::level::level_enum, std::string>> lines;

   protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
      // The payload is only a view that ends with the call, so the text is copied.
      lines.emplace_back(msg.level, std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}
  };

  std::shared_ptr<Sink> _sink;
};

}  // namespace sw::test
