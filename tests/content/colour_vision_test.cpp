// The colour-vision check behind the levels' colours: the simulation of the three dichromacies,
// the colour difference, and which pairs of a level's colours it lets ship.
#include "content/levels/colour_vision.h"
#include "stages/colour_symbol.h"

#include <gtest/gtest.h>

using namespace sw;

namespace {

TEST(ColourVision, DeltaE2000MatchesThePublishedWorkedPairs) {
  // From the test data published with the formula's implementation notes (Sharma, Wu, Dalal 2005):
  // among them the pairs across the hue wrap and the blue region's rotation term.
  struct Case {
    Vector3 a, b;
    float expected;
  };
  const Case cases[] = {
      {{50.0f, 2.6772f, -79.7751f}, {50.0f, 0.0f, -82.7485f}, 2.0425f},
      {{50.0f, 3.1571f, -77.2803f}, {50.0f, 0.0f, -82.7485f}, 2.8615f},
      {{50.0f, -1.0f, 2.0f}, {50.0f, 0.0f, 0.0f}, 2.3669f},
      {{50.0f, 2.5f, 0.0f}, {73.0f, 25.0f, -18.0f}, 27.1492f},
      {{50.0f, -0.001f, 2.49f}, {50.0f, 0.0009f, -2.49f}, 4.8045f},
      {{50.0f, 2.5f, 0.0f}, {50.0f, 3.1736f, 0.5854f}, 1.0f},
      {{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644f},
      {{2.0776f, 0.0795f, -1.135f}, {0.9033f, -0.0636f, -0.5514f}, 0.9082f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DeltaE2000(c.a, c.b), c.expected, 1e-3f) << c.expected;
    EXPECT_NEAR(DeltaE2000(c.b, c.a), c.expected, 1e-3f) << "symmetric, " << c.expected;
  }
  EXPECT_EQ(DeltaE2000({40, 10, -5}, {40, 10, -5}), 0.0f);
}

TEST(ColourVision, LabOfTheWhitePointAndThePrimaries) {
  struct Case {
    Color color;
    Vector3 lab;
  };
  const Case cases[] = {
      {Color(1, 1, 1, 1), {100.0f, 0.0f, 0.0f}},       {Color(0, 0, 0, 1), {0.0f, 0.0f, 0.0f}},
      {Color(1, 0, 0, 1), {53.24f, 80.09f, 67.20f}},   {Color(0, 1, 0, 1), {87.73f, -86.18f, 83.18f}},
      {Color(0, 0, 1, 1), {32.30f, 79.19f, -107.86f}},
  };
  for (const Case& c : cases) {
    const Vector3 lab = ToLab(c.color);
    EXPECT_NEAR(lab.x, c.lab.x, 0.05f);
    EXPECT_NEAR(lab.y, c.lab.y, 0.05f);
    EXPECT_NEAR(lab.z, c.lab.z, 0.05f);
  }
}

TEST(ColourVision, GreysStayGreyAndConfusionColoursMeet) {
  for (ColourVision vision : COLOUR_VISIONS) {
    SCOPED_TRACE(std::string(ColourVisionName(vision)));
    for (float v : {0.0f, 0.2f, 0.5f, 1.0f}) {
      const Color seen = SimulateColourVision(Color(v, v, v, 0.7f), vision);
      EXPECT_NEAR(seen.r, v, 2e-3f);
      EXPECT_NEAR(seen.g, v, 2e-3f);
      EXPECT_NEAR(seen.b, v, 2e-3f);
      EXPECT_EQ(seen.a, 0.7f) << "alpha is kept";
    }
  }
  // A brick red and an olive green: far apart for most eyes, nearly one colour for a deuteranope,
  // while a tritanope still tells them apart.
  const Color red = Color::Hex(0xCC3333), green = Color::Hex(0x669933);
  auto seenApart = [&](ColourVision v) {
    return DeltaE2000(ToLab(SimulateColourVision(red, v)), ToLab(SimulateColourVision(green, v)));
  };
  EXPECT_GT(DeltaE2000(ToLab(red), ToLab(green)), 40.0f);
  EXPECT_LT(seenApart(ColourVision::Deuteranopia), MIN_COLOUR_DIFFERENCE);
  EXPECT_GT(seenApart(ColourVision::Tritanopia), 3 * MIN_COLOUR_DIFFERENCE);
  // A tritanope's confusion: a teal and a sky blue.
  const Color teal = Color::Hex(0x13A195), sky = Color::Hex(0x4DA3FF);
  EXPECT_LT(DeltaE2000(ToLab(SimulateColourVision(teal, ColourVision::Tritanopia)),
                       ToLab(SimulateColourVision(sky, ColourVision::Tritanopia))),
            MIN_COLOUR_DIFFERENCE);
}

TEST(ColourVision, ThePairsALevelMayAndMayNotShip) {
  struct Case {
    const char* what;
    std::vector<Color> colours;
    // Expected collisions: first, second, the closest vision, whether the symbols tell them apart.
    std::vector<std::tuple<int, int, ColourVision, bool>> collisions;
  };
  const Case cases[] = {
      {"red beside blue: apart for everyone", {Color::Hex(0xE53935), Color::Hex(0x1E88E5)}, {}},
      {"brick red beside olive: deuteranopes confuse them, the circle and the square tell them apart",
       {Color::Hex(0xCC3333), Color::Hex(0x669933)},
       {{0, 1, ColourVision::Deuteranopia, true}}},
      {"two reds too close for tritanopes and both circles: refused",
       {Color::Hex(0xD91E3A), Color::Hex(0xF2545B)},
       {{0, 1, ColourVision::Tritanopia, false}}},
      {"a deeper crimson beside the same coral: apart again", {Color::Hex(0xBF1832), Color::Hex(0xF2545B)}, {}},
      {"white beside cream: one ring for every eye",
       {Color::Hex(0x4DA3FF), Color::Hex(0xFFFFFF), Color::Hex(0xFFF8EC)},
       {{1, 2, ColourVision::Tritanopia, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ColourCollision> found = FindColourCollisions(c.colours);
    ASSERT_EQ(found.size(), c.collisions.size());
    std::size_t unresolved = 0;
    for (std::size_t i = 0; i < found.size(); ++i) {
      const auto& [first, second, vision, differ] = c.collisions[i];
      EXPECT_EQ(found[i].first, first);
      EXPECT_EQ(found[i].second, second);
      EXPECT_EQ(found[i].vision, vision) << ColourVisionName(found[i].vision);
      EXPECT_EQ(found[i].symbolsDiffer, differ);
      EXPECT_LT(found[i].difference, MIN_COLOUR_DIFFERENCE);
      unresolved += differ ? 0 : 1;
    }
    EXPECT_EQ(UnresolvedColourCollisions(c.colours).size(), unresolved);
  }
}

}  // namespace
