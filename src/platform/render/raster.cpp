/*
 * Builds shapes as distance functions and turns them into RGBA pixels. A factory or operator
 * captures what it needs by value in a closure and pairs it with a bounding box, so a combined
 * shape outlives its operands. Draw clips that box to the image and lets ScanRow turn distances
 * into coverage; DrawShadow runs the same scan into a float mask, blurs it and composites the
 * result. Calls build on what the target holds, so their order decides what lies on top. The box
 * also stretches a gradient fill, so a looser box changes colours, not just cost.
 */
#include "platform/render/raster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

namespace sw {

namespace {

constexpr float TWO_PI = 2.0f * Mathf::PI;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vector2 v) { return std::sqrt(Dot(v, v)); }

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 pa = p - a, ba = b - a;
  float len2 = Dot(ba, ba);
  // Clamping keeps the nearest point on the segment, which gives strokes their round ends; a
  // zero-length segment falls back to the distance from a.
  float h = len2 > 0 ? Mathf::Clamp01(Dot(pa, ba) / len2) : 0.0f;
  return Length(pa - ba * h);
}

// Exact distance to a simple polygon, sign from the crossing count (works for either winding).
float PolygonDistance(Vector2 p, const std::vector<Vector2>& v) {
  float d = Dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vector2 e = v[j] - v[i];
    Vector2 w = p - v[i];
    float len2 = Dot(e, e);
    Vector2 b = w - e * (len2 > 0 ? Mathf::Clamp01(Dot(w, e) / len2) : 0.0f);
    d = std::min(d, Dot(b, b));
    // The >= and < pair makes each edge half-open in y, so a line through a shared vertex counts
    // the two edges there consistently; c3 keeps the crossings on one side of p.
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float SignedArea(const std::vector<Vector2>& v) {
  float a = 0;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) a += v[j].x * v[i].y - v[i].x * v[j].y;
  return 0.5f * a;
}

// Moves every edge inwards by r and re-joins neighbours at their mitred intersection.
std::vector<Vector2> InsetPolygon(const std::vector<Vector2>& v, float r) {
  float side = SignedArea(v) >= 0 ? 1.0f : -1.0f;  // counter-clockwise: inside is on the left
  std::size_t n = v.size();
  std::vector<Vector2> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    Vector2 prev = v[(i + n - 1) % n], cur = v[i], next = v[(i + 1) % n];
    Vector2 e0 = cur - prev, e1 = next - cur;
    float l0 = Length(e0), l1 = Length(e1);
    if (l0 <= 0 || l1 <= 0) {
      out[i] = cur;
      continue;
    }
    Vector2 n0 = Vector2(-e0.y, e0.x) * (side / l0);
    Vector2 n1 = Vector2(-e1.y, e1.x) * (side / l1);
    // Hairpin corners would send the mitre to infinity; cap it.
    float denom = std::max(1.0f + Dot(n0, n1), 0.05f);
    // At a right angle the normals' dot product is 0, so the corner moves r along both normals:
    // with r = 2, (10, 0) of a counter-clockwise square from (0, 0) to (10, 10) goes to (8, 2).
    // The cap limits the move to about 6.3 r.
    out[i] = cur + (n0 + n1) * (r / denom);
  }
  return out;
}

Raster::Shape Make(std::function<float(Vector2)> f, Vector2 min, Vector2 max) {
  Raster::Shape s;
  s.distance = std::move(f);
  s.min = min;
  s.max = max;
  return s;
}

struct PixelBox {
  int x0, y0, x1, y1;  // half-open
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// Pixel range of the padded box, cut to the image. A box wholly outside gives x1 <= x0 or y1 <=
// y0, so the loops over it do nothing.
PixelBox Clip(const Image& img, Vector2 min, Vector2 max, float pad) {
  PixelBox b;
  b.x0 = std::max(0, static_cast<int>(std::floor(min.x - pad)));
  b.y0 = std::max(0, static_cast<int>(std::floor(min.y - pad)));
  b.x1 = std::min(img.width, static_cast<int>(std::ceil(max.x + pad)));
  b.y1 = std::min(img.height, static_cast<int>(std::ceil(max.y + pad)));
  return b;
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

Color ReadPixel(const std::uint8_t* p) { return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f}; }

void WritePixel(std::uint8_t* p, const Color& c) {
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

// Three box blurs in a row are close to a Gaussian and cost the same at any radius (running sums),
// which matters for the large soft shadows under full-screen cards.
constexpr int BOX_PASSES = 3;

int BoxRadius(float blur) {
  float sigma = std::max(blur * 0.5f, 0.0f);  // the blur radius is about two standard deviations
  // Solves for the width whose box variance, (width² - 1) / 12, summed over the passes equals
  // sigma². Blur 8: sigma 4, width sqrt(65) = 8.06, radius 3.53 rounded to 4.
  float width = std::sqrt(12.0f * sigma * sigma / BOX_PASSES + 1.0f);
  return std::max(0, static_cast<int>(std::lround((width - 1.0f) * 0.5f)));
}

// One horizontal box pass over every row, treating outside as empty.
void BoxRows(std::vector<float>& m, int w, int h, int radius, std::vector<float>& line) {
  float norm = 1.0f / (2 * radius + 1);
  // The buffer may come back from BoxColumns holding a whole mask, so it is cut to one row; the
  // copy below writes line.size() values into row.
  line.resize(static_cast<std::size_t>(w));
  for (int y = 0; y < h; ++y) {
    float* row = &m[static_cast<std::size_t>(y) * w];
    float sum = 0;
    // Preloads the window for x = 0, short of its last pixel. With radius 2 that is pixels 0 and
    // 1; x = 0 adds pixel 2, and x = 3 adds 5 and drops 0.
    for (int i = 0; i < std::min(radius, w); ++i) sum += row[i];
    for (int x = 0; x < w; ++x) {
      if (x + radius < w) sum += row[x + radius];
      if (x - radius - 1 >= 0) sum -= row[x - radius - 1];
      // Subtracting floats can leave a tiny negative sum where the mask is empty, hence the floor
      // at 0. Results go to line because row's old values are still to be subtracted.
      line[static_cast<std::size_t>(x)] = std::max(sum * norm, 0.0f);
    }
    std::copy(line.begin(), line.end(), row);
  }
}

// The vertical pass keeps one running sum per column and walks rows in memory order.
void BoxColumns(std::vector<float>& m, int w, int h, int radius, std::vector<float>& out, std::vector<float>& sums) {
  float norm = 1.0f / (2 * radius + 1);
  // Output needs its own buffer: the row leaving the window, y - radius - 1, must still hold its
  // input value when it is subtracted.
  out.assign(m.size(), 0.0f);
  sums.assign(static_cast<std::size_t>(w), 0.0f);
  auto row = [&](int y) { return &m[static_cast<std::size_t>(y) * w]; };
  for (int y = 0; y < std::min(radius, h); ++y)
    for (int x = 0; x < w; ++x) sums[static_cast<std::size_t>(x)] += row(y)[x];
  for (int y = 0; y < h; ++y) {
    if (y + radius < h)
      for (int x = 0; x < w; ++x) sums[static_cast<std::size_t>(x)] += row(y + radius)[x];
    if (y - radius - 1 >= 0)
      for (int x = 0; x < w; ++x) sums[static_cast<std::size_t>(x)] -= row(y - radius - 1)[x];
    float* o = &out[static_cast<std::size_t>(y) * w];
    for (int x = 0; x < w; ++x) o[x] = std::max(sums[static_cast<std::size_t>(x)] * norm, 0.0f);
  }
  m.swap(out);
}

// Calls f(x, coverage) for every pixel of row y in [x0, x1) that the shape touches. Distances are
// never larger than the true distance (exact for primitives, a bound after min/max), so a pixel
// deep inside or far outside vouches for its neighbours up to that distance and whole runs skip
// the field.
template <class F>
void ScanRow(const Raster::Shape& shape, int y, int x0, int x1, F&& f) {
  float py = y + 0.5f;
  for (int x = x0; x < x1;) {
    float d = shape.distance(Vector2(x + 0.5f, py));
    if (d >= 1.5f) {
      // At d = 10 this jumps 9 pixels; the last one skipped is 8 away, so still at least 2
      // outside.
      x += std::max(1, static_cast<int>(d - 0.5f));
    } else if (d <= -1.5f) {
      int run = std::min(std::max(1, static_cast<int>(-d - 0.5f)), x1 - x);
      for (int i = 0; i < run; ++i) f(x + i, 1.0f);
      x += run;
    } else {
      // Distance at the pixel centre; a one-pixel ramp across the edge is the box-filtered coverage
      // of a straight edge, which is all the anti-aliasing an exact field needs.
      float coverage = Mathf::Clamp01(0.5f - d);
      // An edge through the centre gives 0.5 and d = -0.25 gives 0.75; from d = 0.5 on there is no
      // call.
      if (coverage > 0) f(x, coverage);
      ++x;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Shapes

Raster::Shape Raster::Shape::RoundedRect(Vector2 a, Vector2 b, float radius) {
  // Either pair of opposite corners will do: mirrored layouts pass them swapped.
  Vector2 min = glm::min(a, b), max = glm::max(a, b);
  Vector2 c = (min + max) * 0.5f;
  Vector2 h = (max - min) * 0.5f;
  float r = Mathf::Clamp(radius, 0.0f, std::min(h.x, h.y));
  return Make(
      [c, h, r](Vector2 p) {
        // q is measured from the box shrunk by r, which the last term grows back. For (0, 0) to
        // (20, 10) with r = 3, the edge point (20, 5) has q = (3, -2) and distance 3 - 3 = 0; the
        // corner (20, 10) has q = (3, 3) and 4.24 - 3 = 1.24, outside.
        Vector2 q = glm::abs(p - c) - h + Vector2(r);
        return Length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
      },
      min, max);
}

Raster::Shape Raster::Shape::Circle(Vector2 center, float radius) {
  return Make([center, radius](Vector2 p) { return Length(p - center) - radius; }, center - Vector2(radius),
              center + Vector2(radius));
}

Raster::Shape Raster::Shape::Ring(Vector2 center, float innerRadius, float outerRadius) {
  float mid = (innerRadius + outerRadius) * 0.5f;
  float half = std::fabs(outerRadius - innerRadius) * 0.5f;
  return Make([center, mid, half](Vector2 p) { return std::fabs(Length(p - center) - mid) - half; },
              center - Vector2(outerRadius), center + Vector2(outerRadius));
}

Raster::Shape Raster::Shape::Capsule(Vector2 a, Vector2 b, float radius) {
  return Make([a, b, radius](Vector2 p) { return SegmentDistance(p, a, b) - radius; }, glm::min(a, b) - Vector2(radius),
              glm::max(a, b) + Vector2(radius));
}

Raster::Shape Raster::Shape::Polyline(const std::vector<Vector2>& points, float radius) {
  if (points.empty()) return {};
  if (points.size() == 1) return Circle(points[0], radius);
  Vector2 lo = points[0], hi = points[0];
  for (Vector2 p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Make(
      [points, radius](Vector2 p) {
        float d = INFINITY;
        for (std::size_t i = 1; i < points.size(); ++i) d = std::min(d, SegmentDistance(p, points[i - 1], points[i]));
        return d - radius;
      },
      lo - Vector2(radius), hi + Vector2(radius));
}

Raster::Shape Raster::Shape::Polygon(std::vector<Vector2> points, float cornerRadius) {
  if (points.size() < 3) return {};
  Vector2 lo = points[0], hi = points[0];
  for (Vector2 p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  float r = std::max(cornerRadius, 0.0f);
  // The box comes from the outline before the inset, since subtracting r in the field grows the
  // shape back to about there.
  if (r > 0) points = InsetPolygon(points, r);
  auto shared = std::make_shared<const std::vector<Vector2>>(std::move(points));
  return Make([shared, r](Vector2 p) { return PolygonDistance(p, *shared) - r; }, lo, hi);
}

Raster::Shape Raster::Shape::Arc(Vector2 center, float radius, float thickness, float startDegrees,
                                 float sweepDegrees) {
  float half = thickness * 0.5f;
  Vector2 lo = center - Vector2(radius + half), hi = center + Vector2(radius + half);
  if (std::fabs(sweepDegrees) >= 360.0f) return Ring(center, radius - half, radius + half);
  float start = startDegrees * Mathf::Deg2Rad;
  float sweep = sweepDegrees * Mathf::Deg2Rad;
  if (sweep < 0) {
    // Starts from the other end so that sweep is positive: 90 with -30 becomes 60 with 30.
    start += sweep;
    sweep = -sweep;
  }
  Vector2 a = center + Vector2(std::cos(start), std::sin(start)) * radius;
  Vector2 b = center + Vector2(std::cos(start + sweep), std::sin(start + sweep)) * radius;
  return Make(
      [=](Vector2 p) {
        Vector2 q = p - center;
        // fmod keeps the sign of its first operand, so a negative angle gets a turn added. In
        // degrees, start 350 and a point at 10 give -340, then 20 past the start.
        float rel = std::fmod(std::atan2(q.y, q.x) - start, TWO_PI);
        if (rel < 0) rel += TWO_PI;
        // Within the sweep the nearest point lies on the circle; elsewhere it is the nearer end,
        // which makes the round caps.
        if (rel <= sweep) return std::fabs(Length(q) - radius) - half;
        return std::min(Length(p - a), Length(p - b)) - half;
      },
      lo, hi);
}

Raster::Shape Raster::Shape::Union(const Shape& other) const {
  if (Empty()) return other;
  if (other.Empty()) return *this;
  auto f = distance, g = other.distance;
  return Make([f, g](Vector2 p) { return std::min(f(p), g(p)); }, glm::min(min, other.min), glm::max(max, other.max));
}

Raster::Shape Raster::Shape::SmoothUnion(const Shape& other, float k) const {
  if (Empty()) return other;
  if (other.Empty()) return *this;
  auto f = distance, g = other.distance;
  float kk = std::max(k, 1e-3f);
  return Make(
      [f, g, kk](Vector2 p) {
        float a = f(p), b = g(p);
        // h is 1 where a is nearer by kk or more and 0 where b is, leaving a plain union there. In
        // between, the last term adds material: with kk = 8 and a = b = 2, h = 0.5 and the result
        // is 2 - 8 / 4 = 0, the new edge.
        float h = Mathf::Clamp01(0.5f + 0.5f * (b - a) / kk);
        return b + (a - b) * h - kk * h * (1.0f - h);
      },
      glm::min(min, other.min) - Vector2(kk), glm::max(max, other.max) + Vector2(kk));
}

Raster::Shape Raster::Shape::Subtract(const Shape& other) const {
  if (Empty() || other.Empty()) return *this;
  auto f = distance, g = other.distance;
  // Negating g swaps its inside and outside, so max keeps what is in this shape and out of the
  // other. Cutting only removes, so the box can stay.
  return Make([f, g](Vector2 p) { return std::max(f(p), -g(p)); }, min, max);
}

Raster::Shape Raster::Shape::Intersect(const Shape& other) const {
  if (Empty() || other.Empty()) return {};
  auto f = distance, g = other.distance;
  return Make([f, g](Vector2 p) { return std::max(f(p), g(p)); }, glm::max(min, other.min), glm::min(max, other.max));
}

Raster::Shape Raster::Shape::Offset(float d) const {
  if (Empty()) return *this;
  auto f = distance;
  // Shrinking leaves the box as it was: still valid, but a gradient fill then spans the old
  // height.
  Vector2 grow(std::max(d, 0.0f));
  return Make([f, d](Vector2 p) { return f(p) - d; }, min - grow, max + grow);
}

Raster::Shape Raster::Shape::Outline(float width) const {
  if (Empty()) return *this;
  auto f = distance;
  float half = width * 0.5f;
  return Make([f, half](Vector2 p) { return std::fabs(f(p)) - half; }, min - Vector2(half), max + Vector2(half));
}

Raster::Shape Raster::Shape::Translated(Vector2 delta) const {
  if (Empty()) return *this;
  auto f = distance;
  return Make([f, delta](Vector2 p) { return f(p - delta); }, min + delta, max + delta);
}

Raster::Shape Raster::Shape::Rotated(float degrees, Vector2 pivot) const {
  if (Empty()) return *this;
  auto f = distance;
  float c = std::cos(degrees * Mathf::Deg2Rad), s = std::sin(degrees * Mathf::Deg2Rad);
  auto rotate = [=](Vector2 p, float sign) {
    Vector2 q = p - pivot;
    return pivot + Vector2(c * q.x - sign * s * q.y, sign * s * q.x + c * q.y);
  };
  Vector2 lo(INFINITY), hi(-INFINITY);
  // Two opposite corners are not enough: a square turned by 45 degrees puts min and max on one
  // vertical line, and the other two give its width.
  for (Vector2 corner : {min, max, Vector2(min.x, max.y), Vector2(max.x, min.y)}) {
    Vector2 r = rotate(corner, 1.0f);
    lo = glm::min(lo, r);
    hi = glm::max(hi, r);
  }
  // Sampling the unrotated field at the inversely rotated point keeps the distance exact.
  return Make([f, rotate](Vector2 p) { return f(rotate(p, -1.0f)); }, lo, hi);
}

// ---------------------------------------------------------------------------------------------
// Drawing

Color Raster::Over(const Color& src, const Color& dst) {
  if (src.a >= 1.0f || dst.a <= 0.0f) return src;
  // Straight alpha needs the weighted colours divided by the new alpha. With both alphas 0.5, a =
  // 0.75 and k = 0.25, so src counts for two thirds and dst for one.
  float a = src.a + dst.a * (1.0f - src.a);
  if (a <= 0) return {src.r, src.g, src.b, 0};
  float k = dst.a * (1.0f - src.a);
  return {(src.r * src.a + dst.r * k) / a, (src.g * src.a + dst.g * k) / a, (src.b * src.a + dst.b * k) / a, a};
}

void Raster::Draw(const Shape& shape, const Fill& fill, Blend blend) {
  if (shape.Empty() || target_.Empty()) return;
  PixelBox box = Clip(target_, shape.min, shape.max, 1.0f);
  float span = shape.max.y - shape.min.y;
  for (int y = box.y0; y < box.y1; ++y) {
    float py = y + 0.5f;
    Color c = Mathf::Lerp(fill.bottom, fill.top, span > 0 ? (py - shape.min.y) / span : 1.0f);
    std::uint8_t solid[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    std::uint8_t* row = target_.Row(y);
    ScanRow(shape, y, box.x0, box.x1, [&](int x, float coverage) {
      std::uint8_t* px = row + static_cast<std::size_t>(x) * 4;
      if (blend == Blend::Erase) {
        // Scales alpha and leaves the colour bytes alone; the fill plays no part. Alpha 200 at
        // coverage 0.25 becomes 150.
        px[3] = ToByte(px[3] / 255.0f * (1.0f - coverage));
      } else if (coverage >= 1.0f && solid[3] == 255) {
        std::copy(solid, solid + 4, px);
      } else {
        WritePixel(px, Over({c.r, c.g, c.b, c.a * coverage}, ReadPixel(px)));
      }
    });
  }
}

// Each pass spreads the mask by one radius. Blur 8 has radius 4, so the reach is 3 × 4 + 1 = 13.
int Raster::ShadowReach(const Shadow& shadow) { return BOX_PASSES * BoxRadius(shadow.blur) + 1; }

void Raster::DrawShadow(const Shape& shape, const Shadow& shadow) {
  if (shape.Empty() || target_.Empty() || shadow.color.a <= 0) return;
  int radius = BoxRadius(shadow.blur);
  int reach = ShadowReach(shadow);
  // The mask covers the shifted shape plus the blur's reach; it is blurred off-image too so the
  // shadow's falloff at the image border is not clipped into a hard edge.
  Vector2 lo = shape.min + shadow.offset - Vector2(static_cast<float>(reach + 1));
  Vector2 hi = shape.max + shadow.offset + Vector2(static_cast<float>(reach + 1));
  // Nothing of the shadow can land outside the image plus its reach.
  lo = glm::max(lo, Vector2(static_cast<float>(-reach - 1)));
  hi = glm::min(hi,
                Vector2(static_cast<float>(target_.width + reach + 1), static_cast<float>(target_.height + reach + 1)));
  int x0 = static_cast<int>(std::floor(lo.x)), y0 = static_cast<int>(std::floor(lo.y));
  int w = static_cast<int>(std::ceil(hi.x)) - x0, h = static_cast<int>(std::ceil(hi.y)) - y0;
  if (w <= 0 || h <= 0) return;
  // Starts at zero, which the scan relies on: ScanRow makes no call for uncovered pixels.
  std::vector<float> mask(static_cast<std::size_t>(w) * h), scratch, sums;
  // The mask is the shape moved by the offset, in mask pixels.
  Shape moved = shape.Translated(shadow.offset - Vector2(static_cast<float>(x0), static_cast<float>(y0)));
  for (int y = 0; y < h; ++y) {
    float* row = &mask[static_cast<std::size_t>(y) * w];
    ScanRow(moved, y, 0, w, [&](int x, float coverage) { row[x] = coverage; });
  }
  if (radius > 0)
    for (int pass = 0; pass < BOX_PASSES; ++pass) {
      BoxRows(mask, w, h, radius, scratch);
      BoxColumns(mask, w, h, radius, scratch, sums);
    }
  for (int y = std::max(0, y0); y < std::min(target_.height, y0 + h); ++y) {
    std::uint8_t* row = target_.Row(y);
    for (int x = std::max(0, x0); x < std::min(target_.width, x0 + w); ++x) {
      float m = mask[static_cast<std::size_t>(y - y0) * w + (x - x0)];
      if (m <= 0.0005f) continue;
      std::uint8_t* px = row + static_cast<std::size_t>(x) * 4;
      Color c = shadow.color;
      c.a *= Mathf::Clamp01(m);
      WritePixel(px, Over(c, ReadPixel(px)));
    }
  }
}

void Raster::FillVerticalGradient(const Color& top, const Color& bottom) {
  for (int y = 0; y < target_.height; ++y) {
    Color c = Mathf::Lerp(bottom, top, (y + 0.5f) / static_cast<float>(target_.height));
    std::uint8_t* row = target_.Row(y);
    for (int x = 0; x < target_.width; ++x) WritePixel(row + static_cast<std::size_t>(x) * 4, c);
  }
}

void Raster::Blit(const Image& src, int x, int y) {
  for (int sy = 0; sy < src.height; ++sy) {
    int ty = y + sy;
    if (ty < 0 || ty >= target_.height) continue;
    const std::uint8_t* srow = src.Row(sy);
    std::uint8_t* trow = target_.Row(ty);
    for (int sx = 0; sx < src.width; ++sx) {
      int tx = x + sx;
      if (tx < 0 || tx >= target_.width) continue;
      const std::uint8_t* sp = srow + static_cast<std::size_t>(sx) * 4;
      // Over would return the source for an empty target pixel, so without this skip a clear
      // source pixel would overwrite the colour hidden there.
      if (sp[3] == 0) continue;
      std::uint8_t* tp = trow + static_cast<std::size_t>(tx) * 4;
      WritePixel(tp, Over(ReadPixel(sp), ReadPixel(tp)));
    }
  }
}

void Raster::BleedColors(int passes) {
  int w = target_.width, h = target_.height;
  std::vector<std::uint8_t> known(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < known.size(); ++i) known[i] = target_.rgba[i * 4 + 3] != 0;
  for (int pass = 0; pass < passes; ++pass) {
    // Pixels filled in this pass go into the copy, so they serve as sources only from the next one
    // and colour spreads one pixel a pass in every direction.
    std::vector<std::uint8_t> nextKnown = known;
    bool changed = false;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::size_t k = static_cast<std::size_t>(y) * w + x;
        if (known[k]) continue;
        float r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            std::size_t j = static_cast<std::size_t>(ny) * w + nx;
            if (!known[j]) continue;
            // Real coverage weighs by its alpha; colour bled in an earlier pass counts a little.
            float a = std::max<float>(target_.rgba[j * 4 + 3], 1.0f);
            r += target_.rgba[j * 4] * a;
            g += target_.rgba[j * 4 + 1] * a;
            b += target_.rgba[j * 4 + 2] * a;
            n += a;
          }
        // No known neighbour yet: a later pass may reach it. The floor of 1 on each weight matters
        // here, since pixels bled earlier have alpha 0 and would otherwise sum to n = 0 and stop
        // the spread.
        if (n <= 0) continue;
        // Alpha stays 0: only the colour a bilinear filter would blend in changes.
        target_.rgba[k * 4] = static_cast<std::uint8_t>(r / n + 0.5f);
        target_.rgba[k * 4 + 1] = static_cast<std::uint8_t>(g / n + 0.5f);
        target_.rgba[k * 4 + 2] = static_cast<std::uint8_t>(b / n + 0.5f);
        nextKnown[k] = 1;
        changed = true;
      }
    known.swap(nextKnown);
    // Nothing left within reach, as in an image that is fully visible or fully transparent.
    if (!changed) break;
  }
}

}  // namespace sw
