/*
 * Gives every attribution key the same instance and shortens floats by a round trip through text.
 */
#include "platform/services/analytics.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace sw {

IAttributionInstance* NullAttribution::GetInstance(std::string_view) { return &instance_; }

double ShortestDouble(float value) {
  if (!std::isfinite(value)) return value;  // JSON writes null for it
  char text[32];
  // to_chars writes no terminator, so one byte stays free for it.
  const auto [end, ec] = std::to_chars(text, text + sizeof text - 1, value);
  if (ec != std::errc()) return value;
  *end = '\0';
  return std::strtod(text, nullptr);
}

}  // namespace sw
