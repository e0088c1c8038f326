#pragma once
// The game's colours in one place: a warm cream-to-peach world, coral and teal buttons with darker
// lips, deep plum instead of black for text and shadows, gold for everything the player collects.
#include "platform/core/math.h"

namespace sw {

namespace detail {
constexpr Color MixColors(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace detail

struct Palette {
  /// Mix of two colours; constexpr so derived shades can be constants too.
  static constexpr Color Mix(const Color& a, const Color& b, float t) { return detail::MixColors(a, b, t); }

  static constexpr Color BACKGROUND_TOP = Color::Hex(0xFFF4E6);     // cream
  static constexpr Color BACKGROUND_BOTTOM = Color::Hex(0xFFD3BE);  // peach

  static constexpr Color TEXT_DARK = Color::Hex(0x3B2A55);  // deep plum
  static constexpr Color TEXT_LIGHT = Color::Hex(0xFFFFFF);
  static constexpr Color TEXT_MUTED = Color::Hex(0x8A7C9C);

  /// The darker band under a button's face: the face sunk towards the text plum, never grey.
  static constexpr float LIP_DEPTH = 0.3f;
  static constexpr Color Lip(const Color& face) { return detail::MixColors(face, TEXT_DARK, LIP_DEPTH); }
  /// The lighter top of a face's gradient.
  static constexpr Color Highlight(const Color& face) { return detail::MixColors(face, Color::White(), 0.18f); }

  static constexpr Color PRIMARY = Color::Hex(0xF2545B);  // coral
  static constexpr Color PRIMARY_LIP = detail::MixColors(PRIMARY, TEXT_DARK, LIP_DEPTH);
  static constexpr Color SECONDARY = Color::Hex(0x13A195);  // teal
  static constexpr Color SECONDARY_LIP = detail::MixColors(SECONDARY, TEXT_DARK, LIP_DEPTH);
  static constexpr Color SUCCESS = Color::Hex(0x2E9E4F);
  static constexpr Color SUCCESS_LIP = detail::MixColors(SUCCESS, TEXT_DARK, LIP_DEPTH);
  static constexpr Color DISABLED = Color::Hex(0xC7BDD0);

  static constexpr Color GOLD = Color::Hex(0xFFC233);
  static constexpr Color GOLD_DARK = Color::Hex(0xE8900F);
  static constexpr Color GOLD_LIGHT = Color::Hex(0xFFE48A);

  /// Opaque: cards sit over the dimmed scene, which must not show through them.
  static constexpr Color PANEL = Color::Hex(0xFFFBF7);
  static constexpr Color PANEL_LIP = Color::Hex(0xEBDDEA);
  /// Shadows are tinted plum so they sit in the warm scene instead of dirtying it.
  static constexpr Color SHADOW = Color::Hex(0x3B2A55, 0.28f);
  static constexpr Color OVERLAY = Color::Hex(0x3B2A55, 0.55f);
};

}  // namespace sw
