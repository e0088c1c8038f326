#pragma once
// The picture of a finished spool a player keeps or shows round: the spool large and lit on the
// game's warm background, framed, with its level, score and stars and the game's name.
#include "platform/render/image.h"

#include <vector>

namespace sw {

class GallerySpool;
class Renderer;

namespace GalleryContent {

/// The side of a shared picture: sharp on a phone's or a monitor's full screen, whatever the
/// window's size.
inline constexpr int SHARE_PICTURE_SIDE = 1024;

/// What the caption says.
struct ShareCaption {
  /// The level as the game shows it (the first level is 1).
  int level = 1;
  /// 0 to 1; shown truncated, as the gallery's label shows it.
  float progress = 0;
  /// 0 to 3.
  int stars = 0;
};

/// Where the picture's parts sit, as fractions of its side from the bottom-left: tests and the
/// drawing read the same numbers.
struct ShareLayout {
  /// The square the spool is fitted into: its centre and side.
  static constexpr float SPOOL_CENTER_X = 0.5f, SPOOL_CENTER_Y = 0.585f, SPOOL_SIDE = 0.58f;
  /// The score's band at the bottom: centre height, width and height.
  static constexpr float BAND_CENTER_Y = 0.115f, BAND_WIDTH = 0.66f, BAND_HEIGHT = 0.125f;
  /// The stars over the band, and the game's name at the top.
  static constexpr float STARS_CENTER_Y = 0.245f, STAR_SIDE = 0.085f;
  static constexpr float TITLE_CENTER_Y = 0.925f, TITLE_SIZE = 0.07f;
};

/// The caption's line in the band: "LEVEL 4 · 68%" (a plain dash where the font lacks the dot).
std::string CaptionLine(const ShareCaption& caption, bool hasDot = true);

/// A side × side opaque picture (rows bottom to top) of the renderers that are active and enabled,
/// as they stand, seen from the front (+Z), with the caption, drawn with the run's device
/// (SceneRenderer::Device). Empty when there is no GL device to draw with, nothing of the spool is
/// drawn, the UI has no default font or side is below 64: a picture without its spool or its score
/// is not worth keeping, so the caller says it failed.
Image RenderSharePicture(const std::vector<Renderer*>& spool, const ShareCaption& caption,
                         int side = SHARE_PICTURE_SIDE);

/// The same for a spool of the gallery, captioned from its record.
Image RenderSharePicture(const GallerySpool& spool, int side = SHARE_PICTURE_SIDE);

/// The share button's glyph: white on clear, size × size.
Image ShareIcon(int size);

}  // namespace GalleryContent

}  // namespace sw
