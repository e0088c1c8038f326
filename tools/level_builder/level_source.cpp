/*
 * Turns one JSON level file into a LevelSource and answers radius and colour queries along the
 * coil from it. ReadLevelSource parses the file, then checks each section through the small
 * helpers, and the first fault throws with the file's name. The two lookups check nothing
 * themselves: they lean on the non-empty, strictly ordered lists that the reader enforces, so a
 * LevelSource filled by other means must keep the same rules.
 */
#include "level_source.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace sw::tools {

namespace {

using nlohmann::json;

// Being noreturn, it lets callers use an iterator or value right after the check without an else
// branch.
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what) {
  throw std::runtime_error(file.filename().string() + ": " + what);
}

Color ParseColor(const std::filesystem::path& file, const json& v) {
  if (!v.is_string()) Fail(file, "a colour is \"#RRGGBB\"");
  const std::string s = v.get<std::string>();
  // The full check comes before std::stoul, which would otherwise accept a sign or stop quietly at
  // the first non-hex character.
  if (s.size() != 7 || s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    Fail(file, "a colour is \"#RRGGBB\", not \"" + s + "\"");
  return Color::Hex(static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16)));
}

float Number(const std::filesystem::path& file, const json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number()) Fail(file, std::string("\"") + key + "\" must be a number");
  return it->get<float>();
}

// Returns a reference into o, so the parsed document must outlive the loop that walks the list.
const json& Array(const std::filesystem::path& file, const json& o, const char* key, bool mayBeEmpty) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_array()) Fail(file, std::string("\"") + key + "\" must be a list");
  if (!mayBeEmpty && it->empty()) Fail(file, std::string("\"") + key + "\" must not be empty");
  return *it;
}

}  // namespace

float LevelSource::RadiusAt(float x) const {
  const std::vector<ProfilePoint>& p = profile;
  if (x <= p.front().x) return p.front().radius;
  if (x >= p.back().x) return p.back().radius;
  // Monotone cubic Hermite (Fritsch and Carlson): smooth, and a segment never leaves the range of
  // its two ends, so flat stretches stay flat. Where a rise leaves a flat stretch it starts at its
  // own slope, as thread piles up against bare core: a crisp foot instead of a long creeping one.
  const std::size_t n = p.size();
  // Needs two points at least, and strictly rising x keeps the divisions below from dividing by
  // zero.
  std::vector<float> slope(n - 1), tangent(n);
  for (std::size_t i = 0; i + 1 < n; ++i) slope[i] = (p[i + 1].radius - p[i].radius) / (p[i + 1].x - p[i].x);
  tangent[0] = slope[0];
  tangent[n - 1] = slope[n - 2];
  // Slopes 0.2 and 0.4 meet with tangent 0.3; at a peak, a dip or the edge of a flat stretch the
  // tangent is 0.
  for (std::size_t i = 1; i + 1 < n; ++i)
    tangent[i] = slope[i - 1] * slope[i] <= 0 ? 0.0f : 0.5f * (slope[i - 1] + slope[i]);
  // Stops at the last segment, n - 2 at most; an x exactly on an inner point belongs to the
  // segment on its left.
  std::size_t k = 0;
  while (k + 2 < n && x > p[k + 1].x) ++k;
  // Also guards the divisions by slope[k] below.
  if (slope[k] == 0) return p[k].radius;
  float m0 = (k > 0 && slope[k - 1] == 0) ? slope[k] : tangent[k];
  float m1 = (k + 2 < n && slope[k + 1] == 0) ? slope[k] : tangent[k + 1];
  const float a = m0 / slope[k], b = m1 / slope[k];
  // Keeps the segment monotone by pulling the pair (a, b) back onto a circle of radius 3. With
  // slopes 0.1 then 0.9 in a three-point profile, the first segment has a = 1 and b = 5, so h =
  // 26, t is about 0.588 and b shrinks to about 2.94.
  if (const float h = a * a + b * b; h > 9) {
    const float t = 3.0f / std::sqrt(h);
    m0 = t * a * slope[k];
    m1 = t * b * slope[k];
  }
  // Here t runs from 0 to 1 across the segment, so the tangents, which are per unit of x, are
  // multiplied by the width h.
  const float h = p[k + 1].x - p[k].x, t = (x - p[k].x) / h;
  const float t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * p[k].radius + (t3 - 2 * t2 + t) * h * m0 + (-2 * t3 + 3 * t2) * p[k + 1].radius +
         (t3 - t2) * h * m1;
}

const Color& LevelSource::ColorAt(float x) const {
  // The last band starting at or before x wins, which relies on ascending order; an x left of the
  // first band takes the first colour.
  const ColorBand* band = &bands.front();
  for (const ColorBand& b : bands)
    if (x >= b.from) band = &b;
  return band->color;
}

LevelSource ReadLevelSource(const std::filesystem::path& file, float coreRadius, float maxRadius) {
  std::ifstream in(file);
  if (!in) Fail(file, "cannot be read");
  // Parses without exceptions, so malformed text comes back as a discarded value for the next line
  // to report; comments in the JSON are allowed.
  json j = json::parse(in, nullptr, false, true);
  if (j.is_discarded() || !j.is_object()) Fail(file, "is not a JSON object");

  LevelSource s;
  s.file = file;
  if (!j.contains("index") || !j["index"].is_number_integer() || j["index"].get<int>() < 0)
    Fail(file, "\"index\" must be a whole number of 0 or more");
  s.index = j["index"].get<int>();
  s.name = j.value("name", "");
  s.material = j.value("material", "");
  if (s.material.empty()) Fail(file, "\"material\" names the thread the target was authored with");

  for (const json& p : Array(file, j, "profile", false)) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
      Fail(file, "a profile point is [x, radius]");
    s.profile.push_back({p[0].get<float>(), p[1].get<float>()});
  }
  if (s.profile.size() < 2) Fail(file, "the profile needs two points or more");
  for (std::size_t i = 0; i < s.profile.size(); ++i) {
    const ProfilePoint& p = s.profile[i];
    // Compared after conversion to float, so two values that round to the same float are refused
    // too.
    if (i > 0 && !(p.x > s.profile[i - 1].x)) Fail(file, "profile points must run left to right");
    // The small tolerance admits a core radius that rounding puts just below the limit. Checking
    // the points is enough, as the curve stays between them.
    if (p.radius < coreRadius - 1e-6f || p.radius > maxRadius)
      Fail(file, "profile radius " + std::to_string(p.radius) + " is outside the spool (" + std::to_string(coreRadius) +
                     " to " + std::to_string(maxRadius) + ")");
  }

  for (const json& b : Array(file, j, "bands", false)) {
    if (!b.is_object()) Fail(file, "a band is {\"from\": x, \"color\": \"#RRGGBB\"}");
    // A missing colour becomes null, which ParseColor rejects with its usual message.
    s.bands.push_back({Number(file, b, "from"), ParseColor(file, b.value("color", json()))});
  }
  for (std::size_t i = 1; i < s.bands.size(); ++i)
    if (!(s.bands[i].from > s.bands[i - 1].from)) Fail(file, "bands must run left to right");

  // The section may be absent or empty, but if present it must be a list.
  if (j.contains("decorations"))
    for (const json& d : Array(file, j, "decorations", true)) {
      if (!d.is_object() || !d.contains("id") || !d["id"].is_string())
        Fail(file, "a decoration is {\"id\": kind, \"x\": x, \"side\": s}");
      DecorationPlacement placement{d["id"].get<std::string>(), Number(file, d, "x"), d.value("side", 0.0f)};
      if (std::fabs(placement.x) > 1.0f) Fail(file, "a decoration must sit on the coil (x in [-1, 1])");
      s.decorations.push_back(placement);
    }

  const json& key = j.value("key", json());
  if (!key.is_object()) Fail(file, "\"key\" is {\"x\": x, \"above\": height}");
  s.keyX = Number(file, key, "x");
  s.keyAbove = Number(file, key, "above");

  for (const json& t : Array(file, j, "tiers", false)) {
    if (!t.is_array() || t.size() != 2 || !t[0].is_number() || !t[1].is_number_integer())
      Fail(file, "a tier is [progress, reward]");
    s.tiers.push_back({t[0].get<float>(), t[1].get<int>()});
  }
  // Equal progress values pass here, unlike the strict order asked of profile points and bands.
  for (std::size_t i = 1; i < s.tiers.size(); ++i)
    if (s.tiers[i].progress < s.tiers[i - 1].progress) Fail(file, "tiers must be in ascending order of progress");

  // The list is required even when the level has no stars.
  for (const json& v : Array(file, j, "stars", true)) {
    if (!v.is_number()) Fail(file, "a star is the progress that earns it");
    s.stars.push_back(v.get<float>());
  }
  return s;
}

}  // namespace sw::tools
