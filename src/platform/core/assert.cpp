/*
 * Sends each failed assert to one replaceable process-wide handler, which by default logs and
 * aborts.
 */
#include "platform/core/assert.h"

#include "platform/core/log.h"

#include <cstdlib>

namespace sw {

namespace {

void LogAndAbort(const AssertInfo& info) {
  Log::Error("{}:{}: assert ({}) failed: {}", info.file, info.line, info.condition, info.message);
  // abort() skips normal exit cleanup, so buffered log lines could be lost.
  spdlog::default_logger()->flush();
  std::abort();
}

// Built on first use, so asserts during static initialisation find it ready.
AssertHandler& Handler() {
  static AssertHandler handler = LogAndAbort;
  return handler;
}

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
  AssertHandler previous = std::move(Handler());
  // An empty handler restores the default, keeping Handler() callable.
  Handler() = handler ? std::move(handler) : AssertHandler(LogAndAbort);
  return previous;
}

namespace detail {
void Fail(const char* file, int line, const char* condition, std::string message) {
  // A copy: a handler may replace itself while it runs.
  AssertHandler handler = Handler();
  // If the handler returns, so does Fail.
  handler(AssertInfo{file, line, condition, std::move(message)});
}
}  // namespace detail

}  // namespace sw
