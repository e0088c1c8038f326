/*
 * Runs Utf8::Decode over a table of byte strings, one named test per row, and compares the result
 * with the expected codepoints. Malformed input must come back as replacement characters, with the
 * valid text around it intact.
 */
#include "platform/text/utf8.h"

#include <gtest/gtest.h>

using namespace sw;

namespace {

struct Utf8Case {
  const char* name;
  std::string bytes;
  std::u32string expected;
};

constexpr char32_t R = Utf8::REPLACEMENT;

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, DecodesOrReplacesEachSequence) {
  EXPECT_EQ(Utf8::Decode(GetParam().bytes), GetParam().expected) << GetParam().name;
}

// A valid prefix cut short becomes one replacement, and the byte that cut it is decoded afresh: E2
// 98 z gives R, z. Where the second byte can't follow the lead, each byte is replaced alone: ED A0
// would start D800, a surrogate, so ED A0 80 gives three.
INSTANTIATE_TEST_SUITE_P(Utf8, Utf8Decoding,
                         ::testing::Values(Utf8Case{"ascii", "Go!", U"Go!"},
                                           Utf8Case{"two, three and four bytes", "\xC3\xA9\xE2\x98\x85\xF0\x9F\x8E\x81",
                                                    U"é★🎁"},
                                           Utf8Case{"stray continuation byte", "a\x80z", {U'a', R, U'z'}},
                                           Utf8Case{"sequence cut by the end", "ok\xE2\x98", {U'o', U'k', R}},
                                           Utf8Case{"sequence cut by ascii", "\xE2\x98z", {R, U'z'}},
                                           Utf8Case{"overlong slash", "\xC0\xAF", {R, R}},
                                           Utf8Case{"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
                                           Utf8Case{"surrogate", "\xED\xA0\x80", {R, R, R}},
                                           Utf8Case{"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
                                           Utf8Case{"invalid lead bytes", "\xFF\xFE", {R, R}},
                                           Utf8Case{"largest codepoint", "\xF4\x8F\xBF\xBF", {char32_t{0x10FFFF}}}),
                         [](const ::testing::TestParamInfo<Utf8Case>& info) {
                           // GoogleTest allows no spaces or punctuation in names, so "beyond
                           // U+10FFFF" becomes beyond_U_10FFFF. Names must stay unique after this
                           // replacement.
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
