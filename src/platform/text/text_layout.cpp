/*
 * Turns a UTF-8 string into positioned glyph quads. Build decodes the text, has the font rasterise
 * its glyphs, settles on a size, breaks the text into index ranges and walks each range with a pen
 * to emit quads. LineBreaker both breaks and measures, so the best-fit search and the final layout
 * agree on where lines end. PreferredSize takes the same path with an empty rectangle and reads
 * back the bounds.
 */
#include "platform/text/text_layout.h"

#include "platform/text/font.h"
#include "platform/text/utf8.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace sw {

namespace {

// Slack for float rounding, so text exactly as wide or high as its box still counts as fitting.
constexpr float FIT_EPSILON = 1e-3f;
constexpr int TAB_SPACES = 4;

bool IsBreakingSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Keeps references to the font and the decoded text, so both must outlive it.
class LineBreaker {
 public:
  LineBreaker(Font& font, const std::u32string& text, float size) : font_(font), text_(text), size_(size) {}

  // A tab is a fixed four spaces wide, not a jump to a tab stop. Build moves its pen with this
  // too, so drawn and measured widths match.
  float Advance(char32_t c) {
    if (c == U'\t') return TAB_SPACES * font_.Advance(U' ', size_);
    return font_.Advance(c, size_);
  }
  // A prev of 0 marks the start of a line, where there is no pair to kern.
  float Kerning(char32_t prev, char32_t c) { return prev ? font_.Kerning(prev, c, size_) : 0.0f; }

  /// Pen width of [first, last), trailing spaces left out so they never push a line off centre.
  float Measure(int first, int last) {
    while (last > first && IsBreakingSpace(text_[last - 1])) --last;
    float pen = 0;
    char32_t prev = 0;
    for (int i = first; i < last; ++i) {
      pen += Kerning(prev, text_[i]) + Advance(text_[i]);
      prev = text_[i];
    }
    return pen;
  }

  /// Paragraphs split at '\n'; each is wrapped greedily when maxWidth is finite.
  std::vector<TextLine> Break(float maxWidth) {
    std::vector<TextLine> lines;
    int n = static_cast<int>(text_.size());
    int paragraph = 0;
    // Runs at least once, and a final '\n' opens one more empty line: "a\n" gives [0, 1) and [2,
    // 2).
    while (true) {
      int end = paragraph;
      while (end < n && text_[end] != U'\n') ++end;
      BreakParagraph(paragraph, end, maxWidth, lines);
      if (end >= n) break;
      paragraph = end + 1;
    }
    for (TextLine& line : lines) line.width = Measure(line.first, line.last);
    return lines;
  }

 private:
  // Greedy wrap. With advances of 10, no kerning and maxWidth 30, "ab cd" reaches 'c' at pen 30;
  // 40 is too wide, so the cut falls on the space: [0, 2), then [3, 5). An empty paragraph still
  // yields one line, which keeps blank lines their height. A line's first inked glyph is accepted
  // whatever its width, so each pass moves forward.
  void BreakParagraph(int start, int end, float maxWidth, std::vector<TextLine>& lines) {
    int lineStart = start;
    while (true) {
      float pen = 0;
      char32_t prev = 0;
      int lastSpace = -1;  // a space after some ink on this line: where the line may end
      bool ink = false;
      int cut = -1;
      for (int k = lineStart; k < end; ++k) {
        char32_t c = text_[k];
        float step = Kerning(prev, c) + Advance(c);
        if (IsBreakingSpace(c)) {
          // Leading spaces are no break point: cutting there would leave a line without ink.
          if (ink) lastSpace = k;
        } else if (ink && pen + step > maxWidth + FIT_EPSILON) {
          // The word does not fit: end at the last space, or inside the word when it alone is
          // wider than the line (a long name must not run out of its box).
          cut = lastSpace >= 0 ? lastSpace : k;
          break;
        } else {
          ink = true;
        }
        pen += step;
        prev = c;
      }
      if (cut < 0) {
        lines.push_back({lineStart, end});
        return;
      }
      lines.push_back({lineStart, cut});
      // The spaces at a break belong to neither line, and if only spaces remain no further line is
      // added.
      int next = cut;
      while (next < end && IsBreakingSpace(text_[next])) ++next;
      if (next >= end) return;
      lineStart = next;
    }
  }

  Font& font_;
  const std::u32string& text_;
  float size_;
};

// The first line counts from ascent to descent and each later one adds a spaced line height, so
// lineSpacing has no effect on a single line.
float BlockHeight(Font& font, std::size_t lines, float size, float lineSpacing) {
  if (lines == 0) return 0;
  return font.Ascent(size) - font.Descent(size) + static_cast<float>(lines - 1) * font.LineHeight(size) * lineSpacing;
}

// A rectangle side of 0 or less sets no limit. Widths are checked even after wrapping, since a
// single glyph can be wider than the box.
bool Fits(Font& font, const std::u32string& text, float size, const TextSettings& s) {
  LineBreaker breaker(font, text, size);
  bool wraps = s.wrap && s.size.x > 0;
  std::vector<TextLine> lines = breaker.Break(wraps ? s.size.x : INFINITY);
  if (s.size.x > 0)
    for (const TextLine& line : lines)
      if (line.width > s.size.x + FIT_EPSILON) return false;
  return s.size.y <= 0 || BlockHeight(font, lines.size(), size, s.lineSpacing) <= s.size.y + FIT_EPSILON;
}

// Binary search that relies on text which fits at one size also fitting at smaller ones. If the
// smallest whole size fails, lo is returned and the text may overflow.
float BestFitSize(Font& font, const std::u32string& text, const TextSettings& s) {
  float hi = s.maxFontSize > 0 ? s.maxFontSize : s.fontSize;
  float lo = std::min(std::max(s.minFontSize, 1.0f), hi);
  if (Fits(font, text, hi, s)) return hi;
  // Whole pixel sizes below the top keep the search short and the results stable between frames.
  int a = static_cast<int>(std::ceil(lo)), b = static_cast<int>(std::ceil(hi)) - 1;
  if (b < a || !Fits(font, text, static_cast<float>(a), s)) return lo;
  while (a < b) {
    // Rounds up so that a = mid always makes progress: with a = 10 and b = 11, mid is 11, not 10
    // again.
    int mid = (a + b + 1) / 2;
    if (Fits(font, text, static_cast<float>(mid), s))
      a = mid;
    else
      b = mid - 1;
  }
  return static_cast<float>(a);
}

}  // namespace

TextLayout TextLayout::Build(Font& font, std::string_view utf8, const TextSettings& settings) {
  TextLayout layout;
  std::u32string text = Utf8::Decode(utf8);
  // Every glyph first: adding one can grow the atlas and move the UVs of all the others.
  font.Prepare(text);
  layout.atlasVersion = font.atlasVersion();

  float size = settings.bestFit ? BestFitSize(font, text, settings) : settings.fontSize;
  size = std::max(size, 0.0f);
  layout.fontSize = size;

  Vector2 rect = settings.size;
  // Relies on the enum running row by row: MiddleRight is 5, so column 2, row 1.
  int anchor = static_cast<int>(settings.alignment);
  int column = anchor % 3, row = anchor / 3;  // column: left, centre, right; row: upper, middle, lower

  if (text.empty()) {
    // No lines or quads here, only a point at the anchor: MiddleCenter in 200 by 100 gives (100,
    // 50).
    Vector2 at(column * 0.5f * rect.x, (1.0f - row * 0.5f) * rect.y);
    layout.boundsMin = layout.boundsMax = at;
    return layout;
  }

  LineBreaker breaker(font, text, size);
  bool wraps = settings.wrap && rect.x > 0;
  layout.lines = breaker.Break(wraps ? rect.x : INFINITY);

  float ascent = font.Ascent(size);
  float lineAdvance = font.LineHeight(size) * settings.lineSpacing;
  float blockHeight = BlockHeight(font, layout.lines.size(), size, settings.lineSpacing);
  // With y up, a block 40 high centred in a height of 100 has its top at 70 and its bottom at 30.
  float top = row == 0 ? rect.y : (row == 1 ? (rect.y + blockHeight) * 0.5f : blockHeight);
  float scale = size / Font::BASE_SIZE;

  float minX = INFINITY, maxX = -INFINITY;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    TextLine& line = layout.lines[i];
    line.baseline = top - ascent - static_cast<float>(i) * lineAdvance;
    line.x = column == 0 ? 0.0f : (column == 1 ? (rect.x - line.width) * 0.5f : rect.x - line.width);
    minX = std::min(minX, line.x);
    maxX = std::max(maxX, line.x + line.width);

    float pen = line.x;
    char32_t prev = 0;
    for (int k = line.first; k < line.last; ++k) {
      char32_t c = text[k];
      // The same steps as in Measure; a kern or advance changed in only one of them would put
      // lines off centre.
      pen += breaker.Kerning(prev, c);
      const Font::Glyph& g = font.GetGlyph(c);
      if (g.visible) {
        Vector2 origin(pen, line.baseline);
        layout.quads.push_back({origin + g.quadMin * scale, origin + g.quadMax * scale, g.uvMin, g.uvMax, k});
      }
      pen += breaker.Advance(c);
      prev = c;
    }
  }
  layout.boundsMin = Vector2(minX, top - blockHeight);
  layout.boundsMax = Vector2(maxX, top);
  return layout;
}

Vector2 TextLayout::PreferredSize(Font& font, std::string_view utf8, float fontSize, float lineSpacing) {
  TextSettings s;
  s.fontSize = fontSize;
  s.lineSpacing = lineSpacing;
  // Without wrapping and aligned left, each line starts at x 0, so the bounds are as wide as the
  // widest line.
  s.wrap = false;
  s.alignment = TextAlignment::UpperLeft;
  TextLayout layout = Build(font, utf8, s);
  return layout.boundsMax - layout.boundsMin;
}

}  // namespace sw
