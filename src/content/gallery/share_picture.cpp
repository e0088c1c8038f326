/*
 * Composes the square picture a player can share of a spool, painting on the CPU in pixels with y
 * pointing up. RenderSpool draws the model through a temporary camera and reads it back as a
 * transparent layer, whose alpha RenderSharePicture then uses to find the foot and place the
 * shadow. Everything is laid from back to front through Blend: backdrop, shadow, spool, title,
 * caption band, stars, frame. Sizes are fractions of the side, so the layout scales with it. If
 * the spool can't be drawn, the result is an empty Image. ShareIcon stands apart and draws its
 * sign from distances alone.
 */
#include "content/gallery/share_picture.h"

#include "content/art/art.h"
#include "content/art/model_icon.h"
#include "content/art/palette.h"
#include "meta/gallery_spool.h"
#include "meta/gui_room_item.h"
#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/render/graphics_device.h"
#include "platform/render/render_texture.h"
#include "platform/text/font.h"
#include "platform/text/text_layout.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace sw::GalleryContent {

namespace {

// Drawn at twice the size and averaged down, as the icons are: smooth edges on one target.
constexpr int SUPERSAMPLE = 2;
// Goes to both the camera and FrameCorners; the two must agree or SPOOL_MARGIN no longer holds.
constexpr float FIELD_OF_VIEW = 24.0f;
/// Room round the spool inside its square, as a fraction of the square's side.
constexpr float SPOOL_MARGIN = 0.03f;
// RenderSharePicture answers a smaller side with an empty image.
constexpr int MIN_SIDE = 64;
// The same character CaptionLine writes, looked up in the font before it is used.
constexpr char32_t DOT = U'\u00B7';

// Adding a half before truncating rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Eases from 0 to 1 with no slope at either end. The edges must differ, since their distance is
// the divisor.
float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

/// Lays colour c over the pixel with coverage a (c's own alpha multiplies it).
void Blend(Image& img, int x, int y, const Color& c, float a) {
  // Callers rely on this clipping: glyphs and the shadow may reach past the picture's border.
  if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
  a = std::clamp(a * c.a, 0.0f, 1.0f);
  if (a <= 0.0f) return;
  std::uint8_t* p = img.Row(y) + static_cast<std::size_t>(x) * 4;
  const float src[3] = {c.r, c.g, c.b};
  // The pixel below counts as opaque, whatever its alpha, and is opaque afterwards. Black at
  // coverage 0.25 over a channel of 200 leaves 150.
  for (int i = 0; i < 3; ++i) p[i] = Byte(p[i] / 255.0f + (src[i] - p[i] / 255.0f) * a);
  p[3] = 255;
}

/// Lays a straight-alpha picture over img with its lower-left corner at (x0, y0), tinted.
void Blit(Image& img, const Image& src, int x0, int y0, const Color& tint = Color::White()) {
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) {
      const Color c = src.GetPixel(x, y);
      if (c.a <= 0.0f) continue;
      // The source alpha travels as coverage and the colour gets alpha 1; passing it in both would
      // multiply it twice.
      Blend(img, x0 + x, y0 + y, Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, 1.0f), c.a * tint.a);
    }
}

/// The warm backdrop: cream at the top to peach below, a soft light behind the spool and the
/// corners sunk a little towards plum, so the eye goes to the middle.
Image Backdrop(int side) {
  Image img(side, side, Palette::BACKGROUND_TOP);
  const Color glow = Color::Hex(0xFFFDF8);
  const float s = static_cast<float>(side);
  for (int y = 0; y < side; ++y) {
    const float fy = (static_cast<float>(y) + 0.5f) / s;
    const Color base = Mathf::Lerp(Palette::BACKGROUND_BOTTOM, Palette::BACKGROUND_TOP, Smooth(0.0f, 1.0f, fy));
    std::uint8_t* row = img.Row(y);
    for (int x = 0; x < side; ++x) {
      const float fx = (static_cast<float>(x) + 0.5f) / s;
      // Shrinking dy stretches the light upright: it ends 0.46 of the side away sideways but 0.46
      // / 0.85 = 0.54 vertically.
      const float dx = fx - ShareLayout::SPOOL_CENTER_X, dy = (fy - ShareLayout::SPOOL_CENTER_Y) * 0.85f;
      // The clamp has to come before the square, or negative values beyond the radius would turn
      // positive and light the corners again.
      const float light = std::pow(std::max(0.0f, 1.0f - (dx * dx + dy * dy) / (0.46f * 0.46f)), 2.0f) * 0.75f;
      Color c = Mathf::Lerp(base, glow, light);
      const float cx = fx - 0.5f, cy = fy - 0.5f;
      // Distance from the middle is 0.5 at an edge's centre and 0.71 in a corner, so the tint is
      // about 2% there and 15% here.
      c = Mathf::Lerp(c, Palette::TEXT_DARK, 0.16f * Smooth(0.42f, 0.75f, std::sqrt(cx * cx + cy * cy)));
      row[x * 4 + 0] = Byte(c.r);
      row[x * 4 + 1] = Byte(c.g);
      row[x * 4 + 2] = Byte(c.b);
      row[x * 4 + 3] = 255;
    }
  }
  return img;
}

/// A thin light line round the picture, inset, with rounded corners: the picture's frame.
void DrawFrame(Image& img) {
  const float s = static_cast<float>(img.width);
  const float inset = 0.032f * s, radius = 0.055f * s, half = 0.0045f * s;
  // Half the size of the inner rectangle whose corners are the centres of the rounding arcs.
  const Vector2 centre(s * 0.5f), extent(s * 0.5f - inset - radius);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const Vector2 q = glm::abs(p - centre) - extent;
      // Signed distance to the rounded outline, negative inside. With a side of 1000, extent is
      // 413; a point 32 from the left edge at mid-height has q.x = 468 - 413 = 55, and subtracting
      // the radius of 55 gives 0.
      const float outside = glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
      // The absolute distance turns the filled shape into a line, faded over two pixels. On a very
      // small picture half drops below a pixel and the line gets fainter instead of breaking up.
      const float a = 1.0f - Smooth(half - 1.0f, half + 1.0f, std::fabs(outside));
      if (a > 0) Blend(img, x, y, Color(1, 1, 1, 0.8f), a);
    }
}

/// A soft shadow on the floor under the spool's foot.
void DrawContactShadow(Image& img, float cx, float cy, float rx, float ry) {
  const int x0 = static_cast<int>(cx - rx), x1 = static_cast<int>(cx + rx) + 1;
  const int y0 = static_cast<int>(cy - ry), y1 = static_cast<int>(cy + ry) + 1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - cx) / rx, dy = (static_cast<float>(y) + 0.5f - cy) / ry;
      const float d = dx * dx + dy * dy;
      // Squaring the falloff lets the shadow reach zero without a visible rim: 0.30 in the centre,
      // about 0.17 halfway out.
      if (d < 1.0f) Blend(img, x, y, Palette::TEXT_DARK, 0.30f * (1.0f - d) * (1.0f - d));
    }
}

// Blends the four atlas texels around (u, v). Texel centres lie at half steps, hence the - 0.5:
// the centre of texel 3 gives x = 3 and fx = 0, which reads that texel alone.
float SampleCoverage(const Font& font, float u, float v) {
  const float x = u * static_cast<float>(font.AtlasWidth()) - 0.5f,
              y = v * static_cast<float>(font.AtlasHeight()) - 0.5f;
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
  auto at = [&](int px, int py) { return static_cast<float>(font.Coverage(px, py)) / 255.0f; };
  const float a00 = at(ix, iy), a10 = at(ix + 1, iy), a01 = at(ix, iy + 1), a11 = at(ix + 1, iy + 1);
  return (a00 * (1 - fx) + a10 * fx) * (1 - fy) + (a01 * (1 - fx) + a11 * fx) * fy;
}

/// One line of text centred at centre, at most fontSize and shrunk to fit box, as the UI lays it.
void DrawText(Image& img, Font& font, std::string_view text, Vector2 centre, Vector2 box, float fontSize,
              const Color& color) {
  TextSettings settings;
  settings.fontSize = fontSize;
  settings.maxFontSize = fontSize;
  settings.minFontSize = fontSize * 0.4f;
  settings.size = box;
  settings.alignment = TextAlignment::MiddleCenter;
  settings.wrap = false;
  settings.bestFit = true;
  const TextLayout layout = TextLayout::Build(font, text, settings);
  const Vector2 origin = centre - box * 0.5f;
  for (const GlyphQuad& q : layout.quads) {
    const Vector2 lo = origin + q.min, hi = origin + q.max;
    // A quad without area would divide by zero below.
    if (hi.x <= lo.x || hi.y <= lo.y) continue;
    // The range is rounded outwards to catch partly touched pixels; those whose centre lies
    // outside the quad are dropped by the tx and ty test.
    for (int y = static_cast<int>(std::floor(lo.y)); y < static_cast<int>(std::ceil(hi.y)); ++y)
      for (int x = static_cast<int>(std::floor(lo.x)); x < static_cast<int>(std::ceil(hi.x)); ++x) {
        const float tx = (static_cast<float>(x) + 0.5f - lo.x) / (hi.x - lo.x);
        const float ty = (static_cast<float>(y) + 0.5f - lo.y) / (hi.y - lo.y);
        if (tx < 0 || tx > 1 || ty < 0 || ty > 1) continue;
        const float a =
            SampleCoverage(font, q.uvMin.x + (q.uvMax.x - q.uvMin.x) * tx, q.uvMin.y + (q.uvMax.y - q.uvMin.y) * ty);
        Blend(img, x, y, color, a);
      }
  }
}

/// The spool alone on a clear picture of that side, framed from the front and lit like the icons.
Image RenderSpool(const std::vector<Renderer*>& renderers, int side) {
  GraphicsDevice* device = SceneRenderer::Device();
  if (!device || device->Backend() == GraphicsBackend::Null) return {};
  std::vector<Renderer*> drawn;
  // The same filtered list is framed and drawn, so a hidden part can't widen the view.
  for (Renderer* r : renderers)
    if (r && r->isActiveAndEnabled() && r->sharedMaterial) drawn.push_back(r);
  const std::vector<Vector3> corners = RendererCorners(drawn);
  // Both early returns come before the holder exists, so there is nothing to destroy on them.
  if (corners.empty()) return {};

  GameObject* holder = nullptr;
  Camera* camera = nullptr;
  {
    // Asleep: this camera takes one picture and never draws in the frame.
    BuildScope asleep;
    holder = GameObject::Create("ShareCamera");
    holder->SetActive(false);
    camera = holder->AddComponent<Camera>();
  }
  const int big = side * SUPERSAMPLE;
  camera->targetTexture = std::make_shared<RenderTexture>(big, big);
  camera->fieldOfView = FIELD_OF_VIEW;
  camera->clearFlags = CameraClearFlags::SolidColor;
  // The clear background leaves alpha as the spool's mask, needed for blending and for finding its
  // foot.
  camera->backgroundColor = Color::Clear();
  const float reach = FrameCorners(*camera->transform(), corners, SPOOL_MARGIN, FIELD_OF_VIEW);
  // The clip range grows with the framing distance: a reach of 10 gives 0.1 to 21. The floor keeps
  // the near plane above zero.
  camera->nearClipPlane = std::max(1e-3f, reach * 0.01f);
  camera->farClipPlane = reach * 2.0f + 1.0f;
  LightInfo light = ModelIconLight();
  light.intensity = 0.9f;
  // Begun again only after ReadPixels, which must still find the camera's target in place.
  RenderTexture* previous = device->CurrentTarget();
  SceneRenderer::RenderCamera(*device, *camera, light, drawn);
  Image picture = DownsampleCoverage(device->ReadPixels(0, 0, big, big), side, SUPERSAMPLE);
  device->BeginPass(previous);
  Destroy(holder);
  return picture;
}

}  // namespace

// Level is printed as given, so it must already count from one. A hyphen stands in when the font
// lacks the dot.
std::string CaptionLine(const ShareCaption& caption, bool hasDot) {
  std::string line("LEVEL ");
  line += std::to_string(caption.level);
  line += hasDot ? " \u00B7 " : " - ";
  line += GUIRoomItem::ProgressText(caption.progress);
  return line;
}

Image RenderSharePicture(const std::vector<Renderer*>& spool, const ShareCaption& caption, int side) {
  const std::shared_ptr<Font>& font = UI::DefaultFont();
  if (side < MIN_SIDE || !font) return {};
  const float s = static_cast<float>(side);
  const int spoolSide = static_cast<int>(ShareLayout::SPOOL_SIDE * s);
  const Image layer = RenderSpool(spool, spoolSide);
  if (layer.Empty()) return {};
  // Where the spool stands in its square, so the shadow falls under its foot.
  int minX = spoolSide, maxX = -1, minY = spoolSide;
  // Only pixels more than half covered count, so the soft edge doesn't shift the foot. The top
  // isn't needed.
  for (int y = 0; y < layer.height; ++y)
    for (int x = 0; x < layer.width; ++x)
      if (layer.GetPixel(x, y).a > 0.5f) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
      }
  // maxX is still -1 when no pixel passed: better no picture than one without a spool.
  if (maxX < 0) return {};

  Image picture = Backdrop(side);
  const int layerX = static_cast<int>(ShareLayout::SPOOL_CENTER_X * s) - spoolSide / 2;
  const int layerY = static_cast<int>(ShareLayout::SPOOL_CENTER_Y * s) - spoolSide / 2;
  const float footX = static_cast<float>(layerX) + 0.5f * static_cast<float>(minX + maxX);
  // The spool's width times 0.7 is a half-width, so the shadow spreads beyond it: 400 pixels wide
  // gives 560. It is drawn before the spool, which covers its middle.
  DrawContactShadow(picture, footX, static_cast<float>(layerY + minY) + 0.004f * s,
                    std::max(0.1f * s, 0.7f * static_cast<float>(maxX - minX)), 0.022f * s);
  Blit(picture, layer, layerX, layerY);

  // A faint copy slightly lower acts as the title's drop shadow, so it has to go first.
  DrawText(picture, *font, "SPOOLWRIGHT", {0.5f * s, ShareLayout::TITLE_CENTER_Y * s - 0.004f * s},
           {0.8f * s, 0.1f * s}, ShareLayout::TITLE_SIZE * s,
           Color(Palette::TEXT_DARK.r, Palette::TEXT_DARK.g, Palette::TEXT_DARK.b, 0.18f));
  DrawText(picture, *font, "SPOOLWRIGHT", {0.5f * s, ShareLayout::TITLE_CENTER_Y * s}, {0.8f * s, 0.1f * s},
           ShareLayout::TITLE_SIZE * s, Palette::TEXT_DARK);

  const int bandW = static_cast<int>(ShareLayout::BAND_WIDTH * s),
            bandH = static_cast<int>(ShareLayout::BAND_HEIGHT * s);
  // A radius of half the height makes the band's ends semicircles.
  const SlicedImage band = Art::RoundedButton(bandW, bandH, 0.5f * static_cast<float>(bandH), Palette::PRIMARY);
  const int bandX = (side - bandW) / 2, bandY = static_cast<int>(ShareLayout::BAND_CENTER_Y * s) - bandH / 2;
  Blit(picture, band.image, bandX, bandY);
  DrawText(picture, *font, CaptionLine(caption, font->HasGlyph(DOT)),
           {0.5f * s, ShareLayout::BAND_CENTER_Y * s + 0.008f * s},
           {static_cast<float>(bandW) * 0.86f, static_cast<float>(bandH) * 0.8f}, 0.062f * s, Palette::TEXT_LIGHT);

  const int starSide = static_cast<int>(ShareLayout::STAR_SIDE * s);
  const Image earned = Art::ColorIcon(IconId::Star, starSide);
  const Image slot = Art::Icon(IconId::Star, starSide);
  for (int i = 0; i < 3; ++i) {
    // For a side of 1000 and stars of 100, the centres fall at 395, 500 and 605, with the middle
    // star 15 higher.
    const float cx = 0.5f * s + static_cast<float>(i - 1) * static_cast<float>(starSide) * 1.05f;
    const float cy = ShareLayout::STARS_CENTER_Y * s + (i == 1 ? 0.15f * static_cast<float>(starSide) : 0.0f);
    const int x0 = static_cast<int>(cx) - starSide / 2, y0 = static_cast<int>(cy) - starSide / 2;
    // Earned stars fill from the left; the rest show as translucent slots.
    if (i < caption.stars)
      Blit(picture, earned, x0, y0);
    else
      Blit(picture, slot, x0, y0, Color(1, 1, 1, 0.6f));
  }
  // Last, so that the line lies over everything else.
  DrawFrame(picture);
  return picture;
}

Image RenderSharePicture(const GallerySpool& spool, int side) {
  const SpoolSaveInfo& info = spool.SpoolInfo();
  ShareCaption caption;
  // The saved number counts from zero: 0 is shown as level 1.
  caption.level = info._levelNumber + 1;
  caption.progress = info._progress;
  caption.stars = std::clamp(info._starCount, 0, 3);
  return RenderSharePicture(spool.GetComponentsInChildren<Renderer>(), caption, side);
}

Image ShareIcon(int size) {
  // Three linked dots: the sign a phone shows for "send this to someone".
  Image img(size, size);
  const float s = static_cast<float>(size);
  const Vector2 dots[3] = {{0.28f * s, 0.5f * s}, {0.7f * s, 0.74f * s}, {0.7f * s, 0.26f * s}};
  // Both are radii: at size 100 the links are 9 pixels thick.
  const float r = 0.115f * s, line = 0.045f * s;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Vector2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      float d = 1e9f;
      // Keeping the smallest distance merges dots and links into one shape, with no seams where
      // they overlap.
      for (const Vector2& c : dots) d = std::min(d, glm::length(p - c) - r);
      for (int k = 1; k < 3; ++k) {
        const Vector2 a = dots[0], b = dots[k], ab = b - a;
        // Clamping t keeps the nearest point on the link between the two dot centres, not on the
        // endless line through them.
        const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        d = std::min(d, glm::length(p - (a + ab * t)) - line);
      }
      // Distance becomes a one-pixel soft edge: a pixel centred on the outline gets 0.5, one half
      // a pixel inside gets 1.
      const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (a > 0) img.SetPixel(x, y, Color(1, 1, 1, a));
    }
  return img;
}

}  // namespace sw::GalleryContent
