// Included first in every file of the browser build, for what its C library and its C++ library
// do differently from the desktop's.
#pragma once

// The C library names the memory page size PAGE_SIZE, a name the game uses for its own constants.
#include <limits.h>
#undef PAGE_SIZE

#ifdef __cplusplus
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <string>

namespace std {

// The C++ library has no std::bit_cast yet; the compiler does.
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bit_cast between types of one size");
  return __builtin_bit_cast(To, from);
}

// It reads integers with std::from_chars but not yet floating-point numbers; these read them with
// the same rules: the C locale, no leading blanks or '+', no hexadecimal unless asked, and a range
// error for a number no double can hold.
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const bool digitOrDot = p != last && ((*p >= '0' && *p <= '9') || *p == '.');
  const bool word = p != last && (*p == 'i' || *p == 'I' || *p == 'n' || *p == 'N');
  if (!digitOrDot && !word) return {first, errc::invalid_argument};
  if (fmt != chars_format::hex && p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    // "0x1p3" is read as the zero before the x, as the standard reader does.
    value = 0.0;
    return {p + 1, errc{}};
  }
  const string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double v = strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE && (v > 1.0 || v < -1.0)) return {stop, errc::result_out_of_range};
  value = v;
  return {stop, errc{}};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
  double d = 0;
  from_chars_result r = from_chars(first, last, d, fmt);
  if (r.ec == errc{}) value = static_cast<float>(d);
  return r;
}

// Nor does it write floating-point numbers; this writes a float in the fewest significant digits
// that read back as the same float, as the standard's shortest form does (the digits are the
// same; the choice between plain and exponent notation may differ).
inline to_chars_result to_chars(char* first, char* last, float value) {
  char text[32];
  int length = 0;
  for (int digits = 1; digits <= 9; ++digits) {
    length = snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (strtof(text, nullptr) == value) break;
  }
  if (length < 0 || length > last - first) return {last, errc::value_too_large};
  for (int i = 0; i < length; ++i) first[i] = text[i];
  return {first + length, errc{}};
}

}  // namespace std
#endif
