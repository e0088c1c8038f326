#pragma once
// Runs a test in a given POSIX time zone (e.g. "EST5EDT,M3.2.0,M11.1.0"), restoring the old one.
#include "platform/storage/scoped_env.h"

#include <ctime>

namespace sw::test {

class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) : _env(std::in_place, "TZ", tz) { tzset(); }
  ~ScopedTimeZone() {
    _env.reset();
    tzset();
  }

 private:
  std::optional<ScopedEnv> _env;
};

}  // namespace sw::test
