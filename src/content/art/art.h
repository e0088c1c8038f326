#pragma once
// The game's sprites, drawn by code at start-up so every size stays crisp and the look lives in one
// file: buttons, cards, the background and a consistent icon set.
#include "platform/core/math.h"
#include "platform/render/image.h"

#include <array>
#include <string_view>

namespace sw {

enum class IconId {
  Play,
  Settings,
  Home,
  Restart,
  Shop,
  Gallery,
  Close,
  Check,
  Hand,  // pointing hand for the "hold" hint
  Tap,   // fingertip with ripples
  Star,
  Key,
  Coin,
  Lock,
  ArrowLeft,
  ArrowRight,
  SoundOn,
  SoundOff,
  Vibration,
  Gift,
  Count
};

/// A sprite meant for 9-slicing: the borders (pixels from each edge) hold the corners, lip and
/// shadow, and the middle stretches.
struct SlicedImage {
  Image image;
  int left = 0, bottom = 0, right = 0, top = 0;
  /// The UI's sprite border order: left, bottom, right, top.
  Vector4 Border() const { return {left, bottom, right, top}; }
};

class Art {
 public:
  static constexpr int ICON_COUNT = static_cast<int>(IconId::Count);

  /// A rounded button of exactly width x height pixels: face with a soft top-lit gradient and gloss,
  /// a darker lip below it and a drop shadow, all inside the image. radius is the face's corner
  /// radius (clamped to a pill).
  static SlicedImage RoundedButton(int width, int height, float radius, const Color& color);
  /// The white card behind popups and lists, with a faint lip and a soft shadow.
  static SlicedImage Panel(int width, int height, float radius);
  /// A plain anti-aliased disc filling the image.
  static Image Circle(int size, const Color& color);
  /// The screen background: top-to-bottom cream to peach. Small sizes are fine, it stretches well.
  static Image BackgroundGradient(int width, int height);

  /// White glyph on transparent (tint it with the UI colour), square, with a margin so round caps
  /// and shadows added by the UI are not clipped.
  static Image Icon(IconId id, int size);
  /// The collectible's full-colour version where the game shows one (star, coin, key, lock, hint
  /// hand); the white glyph for the rest.
  static Image ColorIcon(IconId id, int size);
  static std::string_view IconName(IconId id);
};

}  // namespace sw
