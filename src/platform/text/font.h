#pragma once
// A TrueType font rasterised once, at a large size, into one glyph atlas that the UI draws scaled.
#include "platform/core/math.h"
#include "platform/render/image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sw {

class Font {
 public:
  /// Pixels per em in the atlas. Screen text is this size or smaller most of the time, so the
  /// atlas is sampled down (use mipmaps) rather than blown up.
  static constexpr float BASE_SIZE = 96.0f;
  /// Empty pixels around each glyph, so filtering and the first mip levels never bleed neighbours in.
  static constexpr int PADDING = 6;
  static constexpr int ATLAS_WIDTH = 1024;
  static constexpr int MAX_ATLAS_HEIGHT = 4096;

  /// One glyph at BASE_SIZE. Quads are relative to the pen on the baseline, y up, padding included.
  struct Glyph {
    char32_t codepoint = 0;
    float advance = 0;
    Vector2 quadMin{0}, quadMax{0};
    Vector2 uvMin{0}, uvMax{0};
    bool visible = false;  // false for spaces and control characters
    int glyphIndex = 0;    // the font's own index; 0 for drawn-in glyphs
    // Atlas pixels of the quad, kept so the UVs can be recomputed when the atlas grows.
    int atlasX = 0, atlasY = 0, atlasW = 0, atlasH = 0;
  };

  /// Null, with an error line, when the bytes are not a usable TrueType font.
  static std::shared_ptr<Font> Load(const std::vector<std::uint8_t>& ttf);
  /// Reads and loads a TTF file; null (and an error line) when it is missing or bad.
  static std::shared_ptr<Font> LoadFile(const std::string& path);

  /// The glyph for a codepoint, rasterised into the atlas on first use. Codepoints the font lacks
  /// show as '?' (a few symbols the game uses are drawn in instead). The reference stays valid until
  /// the font is destroyed; its UVs change when the atlas grows (see atlasVersion).
  const Glyph& GetGlyph(char32_t codepoint);
  /// Adds every missing glyph of the text at once; layouts call this first so UVs do not move under
  /// them when the atlas grows mid-way.
  void Prepare(std::u32string_view codepoints);
  bool HasGlyph(char32_t codepoint) const;

  /// Vertical metrics in pixels at fontSize (pixels per em); descent is negative.
  float Ascent(float fontSize) const { return ascent_ * fontSize / BASE_SIZE; }
  float Descent(float fontSize) const { return descent_ * fontSize / BASE_SIZE; }
  float LineGap(float fontSize) const { return lineGap_ * fontSize / BASE_SIZE; }
  /// Baseline to baseline distance at single spacing.
  float LineHeight(float fontSize) const { return (ascent_ - descent_ + lineGap_) * fontSize / BASE_SIZE; }
  float Advance(char32_t codepoint, float fontSize) { return GetGlyph(codepoint).advance * fontSize / BASE_SIZE; }
  /// Extra horizontal offset between a pair (usually negative), in pixels at fontSize.
  float Kerning(char32_t left, char32_t right, float fontSize);

  /// The atlas's size in pixels.
  int AtlasWidth() const { return atlasWidth_; }
  int AtlasHeight() const { return atlasHeight_; }
  /// Glyph coverage at a pixel of the atlas (rows bottom to top like every Image); 0 outside it.
  std::uint8_t Coverage(int x, int y) const {
    if (x < 0 || y < 0 || x >= atlasWidth_ || y >= atlasHeight_) return 0;
    return coverage_[static_cast<std::size_t>(y) * atlasWidth_ + x];
  }
  /// The atlas as a picture: white RGB, coverage in alpha. Made afresh on each call: the font keeps
  /// only the coverage, a quarter of the picture's size.
  Image atlas() const;
  /// Changes whenever glyphs are added: upload the atlas again and rebuild older layouts.
  std::uint32_t atlasVersion() const { return atlasVersion_; }

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

 private:
  struct Impl;
  Font();
  bool Init();
  Glyph& AddGlyph(char32_t codepoint);
  bool Pack(int w, int h, int& x, int& y);
  void GrowAtlas();
  void RefreshUvs();

  std::unique_ptr<Impl> impl_;
  std::vector<std::uint8_t> data_;
  float scale_ = 1;  // font units to atlas pixels
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::unordered_map<std::uint64_t, float> kerning_;
  std::vector<std::uint8_t> coverage_;
  int atlasWidth_ = 0;
  int atlasHeight_ = 0;
  std::uint32_t atlasVersion_ = 0;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  bool atlasFull_ = false;
};

}  // namespace sw
