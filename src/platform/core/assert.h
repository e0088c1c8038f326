#pragma once
// Programmer errors are loud. SW_ASSERT(cond, "format", args...) checks a precondition in debug
// builds; a broken one goes to the assert handler, whose default logs the place and the message and
// aborts. Release builds (NDEBUG) compile the check but never evaluate it, so the code after an
// assert keeps a safe fallback for the case that slipped through.
//
// Bad data from disk or the network is not a programmer error: it gets a log line and a fallback.
#include <spdlog/spdlog.h>

#include <functional>
#include <string>
#include <utility>

namespace sw {

struct AssertInfo {
  const char* file;
  int line;
  const char* condition;
  std::string message;
};

/// Called on a broken assert. A handler that returns lets the caller run its fallback.
using AssertHandler = std::function<void(const AssertInfo&)>;

/// Replaces the handler and returns the previous one; an empty handler restores the default.
AssertHandler SetAssertHandler(AssertHandler handler);

namespace detail {
void Fail(const char* file, int line, const char* condition, std::string message);

template <class... A>
void AssertFailed(const char* file, int line, const char* condition, spdlog::format_string_t<A...> fmt, A&&... args) {
  Fail(file, line, condition, spdlog::fmt_lib::format(fmt, std::forward<A>(args)...));
}
}  // namespace detail

}  // namespace sw

#ifdef NDEBUG
#define SW_ASSERT(cond, ...)                                              \
  do {                                                                    \
    if (false) {                                                          \
      (void)(cond);                                                       \
      ::sw::detail::AssertFailed(__FILE__, __LINE__, #cond, __VA_ARGS__); \
    }                                                                     \
  } while (false)
#else
#define SW_ASSERT(cond, ...)                                                         \
  do {                                                                               \
    if (!(cond)) ::sw::detail::AssertFailed(__FILE__, __LINE__, #cond, __VA_ARGS__); \
  } while (false)
#endif
