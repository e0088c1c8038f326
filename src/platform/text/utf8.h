#pragma once
// UTF-8 decoding for text that comes from data files, translations and players' names: anything that
// is not well-formed becomes U+FFFD instead of stopping the text.
#include <string>
#include <string_view>

namespace sw {

class Utf8 {
 public:
  static constexpr char32_t REPLACEMENT = 0xFFFD;

  /// Codepoints of the text; each ill-formed sequence (stray continuation byte, truncated or
  /// overlong sequence, surrogate, beyond U+10FFFF) becomes one REPLACEMENT.
  static std::u32string Decode(std::string_view text);
};

}  // namespace sw
