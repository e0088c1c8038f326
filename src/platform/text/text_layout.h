#pragma once
// Places the glyphs of a UTF-8 string inside a rectangle: lines, wrapping, kerning, alignment and
// shrinking to fit. Pure CPU work; the UI turns the quads into a mesh over the font's atlas.
#include "platform/core/math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace sw {

class Font;

/// Where the text block sits in its rectangle. Same order as the UI's anchor enum, so the two
/// convert with a cast.
enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextSettings {
  /// Pixels per em, in the rectangle's units.
  float fontSize = 64;
  /// The rectangle; text may overflow it unless bestFit is on. A width of 0 never wraps.
  Vector2 size{0, 0};
  TextAlignment alignment = TextAlignment::MiddleCenter;
  /// Multiplies the font's line height.
  float lineSpacing = 1.0f;
  /// Breaks lines at spaces to stay within the width (inside a word when one word is too long).
  bool wrap = true;
  /// Picks the largest size in [minFontSize, maxFontSize] at which the text fits the rectangle.
  bool bestFit = false;
  float minFontSize = 10;
  /// 0: fontSize is the upper bound.
  float maxFontSize = 0;
};

/// One glyph to draw, in the rectangle's space: origin bottom-left, y up.
struct GlyphQuad {
  Vector2 min, max;
  Vector2 uvMin, uvMax;
  /// Index of the codepoint in the decoded text (for per-character effects).
  int index = 0;
};

/// One laid-out line: codepoints [first, last) of the decoded text, trailing spaces not counted in
/// its width.
struct TextLine {
  int first = 0, last = 0;
  float x = 0;  // left end of the pen run
  float width = 0;
  float baseline = 0;  // y of the baseline
};

class TextLayout {
 public:
  std::vector<GlyphQuad> quads;
  std::vector<TextLine> lines;
  /// The size used, which bestFit may have lowered.
  float fontSize = 0;
  /// The lines' pen runs and the block from the first line's ascent to the last line's descent.
  Vector2 boundsMin{0}, boundsMax{0};
  /// The font's atlasVersion these UVs refer to.
  std::uint32_t atlasVersion = 0;

  static TextLayout Build(Font& font, std::string_view utf8, const TextSettings& settings);
  /// Width and height the text needs on one unwrapped line per paragraph, at fontSize.
  static Vector2 PreferredSize(Font& font, std::string_view utf8, float fontSize, float lineSpacing = 1.0f);
};

}  // namespace sw
