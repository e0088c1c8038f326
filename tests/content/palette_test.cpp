/*
 * Checks the shipped palette by measurement rather than by exact colour values. Luminance turns a
 * colour into one linear brightness, and Contrast builds on it to give the ratio that the
 * legibility table holds each text and surface pair to. The lip test compares the same brightness
 * between a face and its lip, so changing a palette colour can fail either test.
 */
#include "content/art/palette.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sw;

namespace {

// Relative luminance and contrast ratio as used for text legibility.
float Luminance(const Color& c) {
  auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(const Color& a, const Color& b) {
  float la = Luminance(a), lb = Luminance(b);
  // Order does not matter: the lighter colour goes on top. White on black gives 1.05 / 0.05 = 21,
  // equal colours give 1.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct ContrastCase {
  const char* name;
  Color text, background;
  float minimum;
};

TEST(Palette, TextStaysLegibleOnEverySurfaceItIsUsedOn) {
  const ContrastCase cases[] = {
      {"dark text on the top of the background", Palette::TEXT_DARK, Palette::BACKGROUND_TOP, 7.0f},
      {"dark text on the bottom of the background", Palette::TEXT_DARK, Palette::BACKGROUND_BOTTOM, 7.0f},
      {"dark text on a panel", Palette::TEXT_DARK, Palette::PANEL, 7.0f},
      {"dark text on gold", Palette::TEXT_DARK, Palette::GOLD, 4.5f},
      // Button labels are large and bold: the large-text threshold applies.
      {"light text on primary", Palette::TEXT_LIGHT, Palette::PRIMARY, 3.0f},
      {"light text on secondary", Palette::TEXT_LIGHT, Palette::SECONDARY, 3.0f},
      {"light text on success", Palette::TEXT_LIGHT, Palette::SUCCESS, 3.0f},
  };
  for (const ContrastCase& c : cases) EXPECT_GE(Contrast(c.text, c.background), c.minimum) << c.name;
}

TEST(Palette, LipsAreDarkerShadesOfTheirFaces) {
  // The braced pairs take their type from the first one, which has to name std::pair.
  for (auto [face, lip] : {std::pair{Palette::PRIMARY, Palette::PRIMARY_LIP},
                           {Palette::SECONDARY, Palette::SECONDARY_LIP},
                           {Palette::SUCCESS, Palette::SUCCESS_LIP}}) {
    EXPECT_LT(Luminance(lip), Luminance(face) * 0.75f);
    // Same family: the dominant channel stays dominant.
    EXPECT_EQ(face.r > face.b, lip.r > lip.b);
  }
  EXPECT_GT(Luminance(Palette::Highlight(Palette::PRIMARY)), Luminance(Palette::PRIMARY));
}

}  // namespace
