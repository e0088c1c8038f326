/*
 * Measures how close a palette's colours come for dichromats. A display colour is linearised,
 * multiplied by one deficiency's matrix and encoded again; ToLab linearises that result afresh on
 * its way to CIELAB, where DeltaE2000 compares two of them. FindColourCollisions runs this chain
 * on each pair of colours under the three visions, and UnresolvedColourCollisions filters its list
 * by symbol. Nothing is remembered between calls, so they may come in any order.
 */
#include "content/levels/colour_vision.h"

#include "stages/colour_symbol.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sw {

namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

// Machado et al. 2009, severity 1.0, on linear RGB. Each row sums to one, so greys stay grey.
constexpr Matrix PROTANOPIA{
    {{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}}};
constexpr Matrix DEUTERANOPIA{
    {{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix TRITANOPIA{
    {{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}};

const Matrix& MatrixOf(ColourVision vision) {
  switch (vision) {
    case ColourVision::Protanopia: return PROTANOPIA;
    case ColourVision::Deuteranopia: return DEUTERANOPIA;
    case ColourVision::Tritanopia: break;
  }
  return TRITANOPIA;
}

float ToLinear(float c) {
  c = Mathf::Clamp01(c);
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
// The clamp matters here: the matrices hold weights below 0 and above 1, so a simulated channel
// can leave the range. Pure green under protanopia gives 1.052583 in red, which is shown as 1.
float ToDisplay(float c) {
  c = Mathf::Clamp01(c);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

double Radians(double degrees) { return degrees * 3.14159265358979323846 / 180.0; }
double Degrees(double radians) { return radians * 180.0 / 3.14159265358979323846; }

}  // namespace

std::string_view ColourVisionName(ColourVision vision) {
  switch (vision) {
    case ColourVision::Protanopia: return "protanopia";
    case ColourVision::Deuteranopia: return "deuteranopia";
    case ColourVision::Tritanopia: break;
  }
  return "tritanopia";
}

Color SimulateColourVision(const Color& color, ColourVision vision) {
  const Matrix& m = MatrixOf(vision);
  const std::array<float, 3> in{ToLinear(color.r), ToLinear(color.g), ToLinear(color.b)};
  std::array<float, 3> out{};
  for (std::size_t i = 0; i < 3; ++i) out[i] = ToDisplay(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2]);
  return {out[0], out[1], out[2], color.a};
}

Vector3 ToLab(const Color& color) {
  const double r = ToLinear(color.r), g = ToLinear(color.g), b = ToLinear(color.b);
  // sRGB primaries to XYZ, relative to the D65 white.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  // Below about 0.00886 a straight line replaces the cube root, whose slope has no limit at zero.
  // Black gives 16/116 on all three axes and so L* = 0; white gives 1 on all three and so 100, 0,
  // 0.
  auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
  const double fx = f(x), fy = f(y), fz = f(z);
  return {static_cast<float>(116.0 * fy - 16.0), static_cast<float>(500.0 * (fx - fy)),
          static_cast<float>(200.0 * (fy - fz))};
}

float DeltaE2000(const Vector3& lab1, const Vector3& lab2) {
  // Sharma, Wu and Dalal's statement of the formula, step by step.
  const double L1 = lab1.x, a1 = lab1.y, b1 = lab1.z, L2 = lab2.x, a2 = lab2.y, b2 = lab2.z;
  const double pow25_7 = 6103515625.0;  // 25^7
  const double cBar = 0.5 * (std::hypot(a1, b1) + std::hypot(a2, b2));
  const double cBar7 = std::pow(cBar, 7.0);
  // Stretches a* for dull colours: g nears 0.5 when the mean chroma is small and 0 when it is
  // large. At a mean chroma of 25 it is about 0.146.
  const double g = 0.5 * (1.0 - std::sqrt(cBar7 / (cBar7 + pow25_7)));
  const double a1p = (1.0 + g) * a1, a2p = (1.0 + g) * a2;
  const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
  auto hueOf = [](double b, double ap) {
    if (b == 0 && ap == 0) return 0.0;
    const double h = Degrees(std::atan2(b, ap));
    return h < 0 ? h + 360.0 : h;
  };
  const double h1p = hueOf(b1, a1p), h2p = hueOf(b2, a2p);
  const bool achromatic = c1p * c2p == 0;

  const double dLp = L2 - L1, dCp = c2p - c1p;
  double dhp = 0;
  // Takes the short way round the hue circle: from 350 to 10 the plain difference is -340 and
  // becomes 20. A grey on either side leaves it at 0.
  if (!achromatic) {
    dhp = h2p - h1p;
    if (dhp > 180)
      dhp -= 360;
    else if (dhp < -180)
      dhp += 360;
  }
  const double dHp = 2.0 * std::sqrt(c1p * c2p) * std::sin(Radians(dhp / 2.0));

  const double lBarP = 0.5 * (L1 + L2), cBarP = 0.5 * (c1p + c2p);
  double hBarP = h1p + h2p;
  // The mean follows the same short way: 350 and 10 sum to 360, so the last case gives 0, not 180.
  // With a grey the sum stands, and is simply the other colour's hue.
  if (!achromatic) {
    if (std::fabs(h1p - h2p) <= 180)
      hBarP = 0.5 * (h1p + h2p);
    else
      hBarP = h1p + h2p < 360 ? 0.5 * (h1p + h2p + 360) : 0.5 * (h1p + h2p - 360);
  }
  const double t = 1.0 - 0.17 * std::cos(Radians(hBarP - 30)) + 0.24 * std::cos(Radians(2 * hBarP)) +
                   0.32 * std::cos(Radians(3 * hBarP + 6)) - 0.20 * std::cos(Radians(4 * hBarP - 63));
  const double dTheta = 30.0 * std::exp(-std::pow((hBarP - 275.0) / 25.0, 2.0));
  const double cBarP7 = std::pow(cBarP, 7.0);
  const double rc = 2.0 * std::sqrt(cBarP7 / (cBarP7 + pow25_7));
  const double lMid = (lBarP - 50.0) * (lBarP - 50.0);
  const double sl = 1.0 + 0.015 * lMid / std::sqrt(20.0 + lMid);
  const double sc = 1.0 + 0.045 * cBarP;
  const double sh = 1.0 + 0.015 * cBarP * t;
  const double rt = -std::sin(Radians(2.0 * dTheta)) * rc;
  const double l = dLp / sl, c = dCp / sc, h = dHp / sh;
  // The rt term couples chroma and hue, mostly near a hue of 275. Its size stays below 1.74, under
  // the 2 at which the sum could turn negative, so the root is always defined.
  return static_cast<float>(std::sqrt(l * l + c * c + h * h + rt * c * h));
}

std::vector<ColourCollision> FindColourCollisions(const std::vector<Color>& colors, float minDifference) {
  std::vector<ColourCollision> out;
  for (std::size_t i = 0; i < colors.size(); ++i)
    for (std::size_t j = i + 1; j < colors.size(); ++j) {
      ColourCollision closest;
      // Infinity lets the first vision replace it; on a tie the earlier entry of COLOUR_VISIONS
      // stands.
      closest.difference = INFINITY;
      for (ColourVision vision : COLOUR_VISIONS) {
        const float d =
            DeltaE2000(ToLab(SimulateColourVision(colors[i], vision)), ToLab(SimulateColourVision(colors[j], vision)));
        if (d < closest.difference) {
          closest.difference = d;
          closest.vision = vision;
        }
      }
      // A pair exactly at the limit passes.
      if (closest.difference >= minDifference) continue;
      closest.first = static_cast<int>(i);
      closest.second = static_cast<int>(j);
      // Symbols are looked up from the level's own colours, not the simulated ones.
      closest.symbolsDiffer = ColourSymbolFor(colors[i]) != ColourSymbolFor(colors[j]);
      out.push_back(closest);
    }
  return out;
}

std::vector<ColourCollision> UnresolvedColourCollisions(const std::vector<Color>& colors, float minDifference) {
  std::vector<ColourCollision> out = FindColourCollisions(colors, minDifference);
  std::erase_if(out, [](const ColourCollision& c) { return c.symbolsDiffer; });
  return out;
}

}  // namespace sw
