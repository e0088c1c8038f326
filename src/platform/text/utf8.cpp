#include "platform/text/utf8.h"

#include <cstdint>

namespace sw {

std::u32string Utf8::Decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0, n = text.size();
  while (i < n) {
    auto b0 = static_cast<std::uint8_t>(text[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    int length;
    char32_t cp;
    // Second-byte ranges exclude overlong forms, surrogates and values past U+10FFFF up front, so
    // a bad lead byte costs exactly one replacement and the following bytes are read afresh.
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
      cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      cp = b0 & 0x0F;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      cp = b0 & 0x07;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    } else {
      out.push_back(REPLACEMENT);
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 1; k < length; ++k, ++j) {
      if (j >= n) {
        ok = false;
        break;
      }
      auto b = static_cast<std::uint8_t>(text[j]);
      std::uint8_t kLo = k == 1 ? lo : 0x80, kHi = k == 1 ? hi : 0xBF;
      if (b < kLo || b > kHi) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3F);
    }
    // A broken sequence is replaced as one unit up to the byte that broke it, which is then
    // decoded on its own (it may start the next character).
    out.push_back(ok ? cp : REPLACEMENT);
    i = j;
  }
  return out;
}

}  // namespace sw
