/*
 * Loads a TrueType or OpenType font and rasterises its glyphs on demand into one coverage atlas,
 * at the fixed size BASE_SIZE. Load copies the bytes, and Init checks them, reads the metrics and
 * fills the atlas with the first glyphs. Later GetGlyph and Prepare call AddGlyph for code points
 * not yet cached; it finds or draws a bitmap, gets a cell from Pack and writes the pixels. Pack
 * may double the atlas height, which changes the UVs of glyphs already handed out, so
 * atlasVersion_ rises with each placed glyph.
 */
#include "platform/text/font.h"

#include "platform/core/log.h"
#include "platform/render/raster.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace sw {

// stb_truetype keeps a pointer to the font bytes in here, so data_ must stay unchanged for as long
// as info is used.
struct Font::Impl {
  stbtt_fontinfo info{};
};

namespace {

// The atlas starts with these so the first screens never wait on a glyph.
constexpr char32_t EXTRA_GLYPHS[] = {U'×', U'•', U'★', U'…', U'©', U'✓'};

// Font files are big-endian. The caller must make sure that four bytes exist from at onwards.
std::uint32_t Be32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) | (std::uint32_t{d[at + 2]} << 8) | d[at + 3];
}
std::uint16_t Be16(const std::vector<std::uint8_t>& d, std::size_t at) {
  return static_cast<std::uint16_t>((d[at] << 8) | d[at + 1]);
}

// stb_truetype trusts its input, so the table directory is checked against the byte count first:
// a truncated or foreign file must be turned away here, not read out of bounds.
bool TablesInBounds(const std::vector<std::uint8_t>& d, int& fontOffset) {
  std::size_t size = d.size();
  if (size < 12) return false;
  std::uint32_t tag = Be32(d, 0);
  std::size_t offset = 0;
  if (tag == 0x74746366u) {  // 'ttcf': a collection, use its first font
    // The font count is at byte 8 and the first font's offset at byte 12, hence the 16 bytes.
    if (size < 16 || Be32(d, 8) == 0) return false;
    offset = Be32(d, 12);
  } else if (tag != 0x00010000u && tag != 0x74727565u && tag != 0x4F54544Fu) {  // 1.0, 'true', 'OTTO'
    return false;
  }
  if (offset + 12 > size) return false;
  std::size_t tables = Be16(d, offset + 4);
  // Each directory entry takes 16 bytes after the 12-byte header: 10 tables at offset 0 need 172
  // bytes.
  if (tables == 0 || offset + 12 + tables * 16 > size) return false;
  bool cmap = false, head = false, hhea = false, hmtx = false, outlines = false, loca = false;
  for (std::size_t i = 0; i < tables; ++i) {
    std::size_t rec = offset + 12 + i * 16;
    std::uint32_t t = Be32(d, rec);
    // Summed in 64 bits, because two 32-bit values could wrap: 0xFFFFFFF0 + 0x20 would come out as
    // 0x10 and pass.
    std::uint64_t start = Be32(d, rec + 8), length = Be32(d, rec + 12);
    if (start + length > size) return false;
    if (t == 0x636D6170u) cmap = length >= 4;
    if (t == 0x68656164u) head = length >= 54;
    if (t == 0x68686561u) hhea = length >= 36;
    if (t == 0x686D7478u) hmtx = length >= 4;
    if (t == 0x676C7966u || t == 0x43464620u) outlines = true;  // 'glyf' or 'CFF '
    // A CFF table carries its own glyph index, so it counts as outlines and as loca.
    if (t == 0x6C6F6361u || t == 0x43464620u) loca = true;
  }
  fontOffset = static_cast<int>(offset);
  return cmap && head && hhea && hmtx && outlines && loca;
}

// Unicode spaces other than the plain one; a font that lacks them should still show a gap.
bool IsOtherSpace(char32_t cp) {
  return cp == 0xA0 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

// Includes tab and newline, the byte order mark and the zero-width space. AddGlyph caches a blank
// glyph for these without asking the font.
bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0xFEFF || cp == 0x200B; }

}  // namespace

Font::Font() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::vector<std::uint8_t>& ttf) {
  std::shared_ptr<Font> font(new Font());
  // Has to come before Init, which makes stb point into data_ rather than into the caller's
  // vector.
  font->data_ = ttf;
  if (!font->Init()) {
    Log::Error("Font: {} bytes are not a usable TrueType font", ttf.size());
    return nullptr;
  }
  return font;
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Font: cannot open {}", path);
    return nullptr;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Load(bytes);
}

bool Font::Init() {
  int offset = 0;
  if (!TablesInBounds(data_, offset)) return false;
  if (!stbtt_InitFont(&impl_->info, data_.data(), offset)) return false;
  if (impl_->info.numGlyphs <= 0) return false;
  scale_ = stbtt_ScaleForMappingEmToPixels(&impl_->info, BASE_SIZE);
  // Written as a negated comparison so that NaN fails too; a zero units-per-em would give
  // infinity.
  if (!(scale_ > 0) || !std::isfinite(scale_)) return false;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
  ascent_ = ascent * scale_;
  descent_ = descent * scale_;
  lineGap_ = gap * scale_;
  // Descent is normally negative, so this is the line height without the gap: 800 and -200 units
  // make 1000.
  if (ascent_ - descent_ <= 0) return false;

  // The size and the buffer must be set before the first GetGlyph, since packing and UVs depend on
  // them.
  atlasWidth_ = ATLAS_WIDTH;
  atlasHeight_ = 512;
  coverage_.assign(static_cast<std::size_t>(atlasWidth_) * atlasHeight_, 0);
  for (char32_t c = 0x20; c < 0x7F; ++c) GetGlyph(c);
  for (char32_t c : EXTRA_GLYPHS) GetGlyph(c);
  return true;
}

Image Font::atlas() const {
  // White everywhere, so filtering never darkens a glyph's edges.
  Image img(atlasWidth_, atlasHeight_, Color(1, 1, 1, 0));
  for (std::size_t i = 0; i < coverage_.size(); ++i) img.rgba[i * 4 + 3] = coverage_[i];
  return img;
}

// Asks the font only: false for a star or tick the font lacks, though GetGlyph would still draw
// one.
bool Font::HasGlyph(char32_t codepoint) const {
  return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint) {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return it->second;
  return AddGlyph(codepoint);
}

void Font::Prepare(std::u32string_view codepoints) {
  for (char32_t c : codepoints)
    if (!glyphs_.count(c)) AddGlyph(c);
}

float Font::Kerning(char32_t left, char32_t right, float fontSize) {
  // The left character fills the high 32 bits, so the pairs AV and VA get separate entries.
  std::uint64_t key = (std::uint64_t{left} << 32) | right;
  auto it = kerning_.find(key);
  if (it == kerning_.end()) {
    int a = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(left));
    int b = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(right));
    float k = (a && b) ? stbtt_GetGlyphKernAdvance(&impl_->info, a, b) * scale_ : 0.0f;
    it = kerning_.emplace(key, k).first;
  }
  // Cached at BASE_SIZE and scaled per call: -2 there becomes -1 at half the size.
  return it->second * fontSize / BASE_SIZE;
}

Font::Glyph& Font::AddGlyph(char32_t codepoint) {
  Glyph g;
  g.codepoint = codepoint;
  if (IsControl(codepoint)) return glyphs_[codepoint] = g;

  int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
  float em = BASE_SIZE;
  // Bitmap rows come top-first; the atlas is bottom-first like every Image.
  auto place = [&](int w, int h, float left, float bottom, auto&& alphaAt) {
    int cellW = w + 2 * PADDING, cellH = h + 2 * PADDING;
    int ax = 0, ay = 0;
    // With no room the glyph keeps its advance but stays invisible, so the text spacing holds.
    if (!Pack(cellW, cellH, ax, ay)) return;
    for (int row = 0; row < h; ++row) {
      // Taken only after Pack, which may reallocate coverage_. The padding around the bitmap is
      // left at zero, keeping neighbouring glyphs apart.
      std::uint8_t* dst = &coverage_[static_cast<std::size_t>(ay + PADDING + row) * atlasWidth_ +
                                     static_cast<std::size_t>(ax + PADDING)];
      for (int col = 0; col < w; ++col) dst[col] = alphaAt(col, row);
    }
    g.visible = true;
    g.quadMin = Vector2(left - PADDING, bottom - PADDING);
    g.quadMax = Vector2(left + w + PADDING, bottom + h + PADDING);
    g.atlasX = ax;
    g.atlasY = ay;
    g.atlasW = cellW;
    g.atlasH = cellH;
    // This glyph is not in glyphs_ yet, so RefreshUvs misses it; dividing after Pack already uses
    // the grown height.
    g.uvMin = Vector2(static_cast<float>(ax) / atlasWidth_, static_cast<float>(ay) / atlasHeight_);
    g.uvMax = Vector2(static_cast<float>(ax + cellW) / atlasWidth_, static_cast<float>(ay + cellH) / atlasHeight_);
    ++atlasVersion_;
  };

  if (index == 0) {
    // A few symbols the game prints that rounded display fonts rarely carry are drawn here, sized
    // to sit on the cap height like the font's own glyphs.
    Raster::Shape shape;
    float advance = 0;
    float capHeight = em * 0.7f;
    if (codepoint == U'★') {
      float r = em * 0.4f;
      Vector2 c(em * 0.46f, capHeight * 0.5f);
      std::vector<Vector2> pts;
      // Ten corners, 36 degrees apart from the top, alternate between the outer radius and 0.48 of
      // it, giving five points.
      for (int i = 0; i < 10; ++i) {
        float a = Mathf::PI * 0.5f + i * Mathf::PI / 5.0f;
        float rr = (i % 2 == 0) ? r : r * 0.48f;
        pts.emplace_back(c.x + std::cos(a) * rr, c.y + std::sin(a) * rr);
      }
      shape = Raster::Shape::Polygon(pts, r * 0.1f);
      advance = em * 0.92f;
    } else if (codepoint == U'✓') {
      float stroke = em * 0.065f;
      shape = Raster::Shape::Polyline({Vector2(em * 0.12f, capHeight * 0.5f), Vector2(em * 0.32f, capHeight * 0.16f),
                                       Vector2(em * 0.72f, capHeight * 0.86f)},
                                      stroke);
      advance = em * 0.84f;
    }
    if (!shape.Empty()) {
      // Leaves at least one empty pixel on each side: x from 1.3 to 9.2 gives x0 = 0 and w = 11.
      int x0 = static_cast<int>(std::floor(shape.min.x)) - 1, y0 = static_cast<int>(std::floor(shape.min.y)) - 1;
      int w = static_cast<int>(std::ceil(shape.max.x)) + 1 - x0, h = static_cast<int>(std::ceil(shape.max.y)) + 1 - y0;
      Image canvas(w, h);
      Raster(canvas).Draw(shape.Translated(Vector2(-x0, -y0)), Color::White());
      g.advance = advance;
      // The canvas is bottom-first like the atlas, so rows are not flipped, and only its alpha is
      // taken.
      place(w, h, static_cast<float>(x0), static_cast<float>(y0),
            [&](int col, int row) { return canvas.rgba[(static_cast<std::size_t>(row) * w + col) * 4 + 3]; });
      return glyphs_[codepoint] = g;
    }
    if (IsOtherSpace(codepoint)) {
      Glyph space = GetGlyph(U' ');
      space.codepoint = codepoint;
      return glyphs_[codepoint] = space;
    }
    if (codepoint != U'?') {
      // The copy shares the atlas cell of '?', so it costs no space, and RefreshUvs updates it
      // like any other entry. The test above ends the recursion.
      Glyph fallback = GetGlyph(U'?');
      fallback.codepoint = codepoint;
      return glyphs_[codepoint] = fallback;
    }
    // Even '?' is missing: the font's own "missing" glyph (index 0) stands in.
  }

  int advance = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, index, &advance, &lsb);
  g.advance = advance * scale_;
  g.glyphIndex = index;
  // A space has no outline but keeps the advance set above.
  if (!stbtt_IsGlyphEmpty(&impl_->info, index)) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, index, scale_, scale_, &x0, &y0, &x1, &y1);
    // With y0 = -30 and y1 = 5 the bitmap is 35 rows high and its bottom lies 5 pixels below the
    // baseline.
    int w = x1 - x0, h = y1 - y0;
    // An oversized glyph is cached with its advance only, so it takes up width but is not drawn.
    if (w > 0 && h > 0 && w < ATLAS_WIDTH / 2 && h < MAX_ATLAS_HEIGHT / 4) {
      std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(w) * h);
      stbtt_MakeGlyphBitmap(&impl_->info, bitmap.data(), w, h, w, scale_, scale_, index);
      // stb's box is y-down with y0 the top; in the y-up layout the bottom is -y1.
      place(w, h, static_cast<float>(x0), static_cast<float>(-y1),
            [&](int col, int row) { return bitmap[static_cast<std::size_t>(h - 1 - row) * w + col]; });
    }
  }
  return glyphs_[codepoint] = g;
}

// Fills shelves from left to right. A shelf is as high as its tallest cell: heights 40 and 50 put
// the next shelf 50 rows up.
bool Font::Pack(int w, int h, int& x, int& y) {
  if (atlasFull_) return false;
  if (shelfX_ + w > atlasWidth_) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  while (shelfY_ + h > atlasHeight_) {
    if (atlasHeight_ * 2 > MAX_ATLAS_HEIGHT) {
      // Stays set, so later glyphs are refused at once, even small ones, and the error is logged
      // only once.
      atlasFull_ = true;
      Log::Error("Font: glyph atlas is full at {}x{}; further glyphs are not drawn", atlasWidth_, atlasHeight_);
      return false;
    }
    GrowAtlas();
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

void Font::GrowAtlas() {
  // Rows run bottom to top and shelves fill upwards, so doubling the height appends empty rows at
  // the top: every glyph keeps its pixels and only its UVs change.
  atlasHeight_ *= 2;
  // The width does not change, so row * width + column still finds every old pixel.
  coverage_.resize(static_cast<std::size_t>(atlasWidth_) * atlasHeight_, 0);
  RefreshUvs();
}

// Recomputed from the stored pixel cells: a glyph at row 256 moves from v = 0.5 to 0.25 when 512
// rows become 1024.
void Font::RefreshUvs() {
  auto w = static_cast<float>(atlasWidth_), h = static_cast<float>(atlasHeight_);
  for (auto& [cp, g] : glyphs_) {
    if (!g.visible) continue;
    g.uvMin = Vector2(g.atlasX / w, g.atlasY / h);
    g.uvMax = Vector2((g.atlasX + g.atlasW) / w, (g.atlasY + g.atlasH) / h);
  }
}

}  // namespace sw
