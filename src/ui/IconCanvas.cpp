/*
 * Rasterises icon shapes in two stages. Each shape method works out a bounding box and an inside
 * test in design units and hands both to Fill, which writes the colour into a grid finer than the
 * pixels, where a sample is either covered or not. Opaque and Keyed then go through Resolve, which
 * averages the samples of each pixel into a picture. Resolving only reads the grid, so one canvas
 * can give several pictures.
 */
#include "ui/IconCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/toolkit/Look.h"

namespace {

constexpr int kSub = 4;  // samples per pixel along each side

// Projects the point on the line through a and b and clamps the position t to 0..1, so beyond
// either end the distance is to that end point; this gives lines their round ends. When a equals
// b, t is 0 and the line becomes a dot, without a division by zero.
double DistanceToSegment(double x, double y, IconCanvas::Point a, IconCanvas::Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

// `share` is the weight of `over` and must lie in 0..1, which keeps each channel within its byte.
// White over black at 0.25 gives 63.75, rounded to 64.
uint32_t Blend(uint32_t over, uint32_t under, double share) {
  auto channel = [&](int shift) {
    double value = ((over >> shift) & 0xFF) * share + ((under >> shift) & 0xFF) * (1 - share);
    return static_cast<uint32_t>(std::lround(value)) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

}  // namespace

IconCanvas::IconCanvas(int size, double designSize)
    : size_(size), scale_(size / designSize), samples_(static_cast<size_t>(size * kSub) * size * kSub) {}

// Visits the samples whose centres lie in the box (design units) and paints those inside.
template <class Inside>
void IconCanvas::Fill(double left, double top, double right, double bottom, uint32_t rgb, Inside inside) {
  const int side = size_ * kSub;
  // Samples per design unit: a 32-pixel canvas on a 16-unit grid has 8, so x = 1.5 falls at sample
  // 12.
  const double perUnit = scale_ * kSub;
  // Rounding outwards may take in samples that `inside` then rejects. Clamping keeps the indexes
  // in the grid, and a box wholly outside it leaves the loops empty.
  const int x0 = std::max(0, static_cast<int>(std::floor(left * perUnit)));
  const int y0 = std::max(0, static_cast<int>(std::floor(top * perUnit)));
  const int x1 = std::min(side - 1, static_cast<int>(std::ceil(right * perUnit)));
  const int y1 = std::min(side - 1, static_cast<int>(std::ceil(bottom * perUnit)));
  for (int sy = y0; sy <= y1; ++sy) {
    const double y = (sy + 0.5) / perUnit;
    for (int sx = x0; sx <= x1; ++sx) {
      const double x = (sx + 0.5) / perUnit;
      if (!inside(x, y)) continue;
      Sample& sample = samples_[static_cast<size_t>(sy) * side + sx];
      sample.rgb = rgb;
      sample.covered = true;
    }
  }
}

void IconCanvas::Polygon(std::initializer_list<Point> points, uint32_t rgb) {
  const std::vector<Point> p(points);
  if (p.size() < 3) return;
  double left = p[0].x, right = p[0].x, top = p[0].y, bottom = p[0].y;
  for (const Point& q : p) {
    left = std::min(left, q.x), right = std::max(right, q.x);
    top = std::min(top, q.y), bottom = std::max(bottom, q.y);
  }
  Fill(left, top, right, bottom, rgb, [&p](double x, double y) {
    // Counts the edges that a ray to the right of the sample crosses, downward ones as +1 and
    // upward ones as -1, so the points may run either way round. The half-open y tests count a
    // corner shared by two edges once and skip horizontal edges.
    int winding = 0;
    for (size_t i = 0; i < p.size(); ++i) {
      const Point& a = p[i];
      const Point& b = p[(i + 1) % p.size()];
      const double side = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
      if (a.y <= y && b.y > y && side > 0) ++winding;
      if (a.y > y && b.y <= y && side < 0) --winding;
    }
    return winding != 0;
  });
}

void IconCanvas::Rect(double left, double top, double right, double bottom, uint32_t rgb) {
  Fill(left, top, right, bottom, rgb,
       [=](double x, double y) { return x >= left && x < right && y >= top && y < bottom; });
}

void IconCanvas::FrameRect(double left, double top, double right, double bottom, double width, uint32_t rgb) {
  Fill(left, top, right, bottom, rgb, [=](double x, double y) {
    bool inOuter = x >= left && x < right && y >= top && y < bottom;
    bool inInner = x >= left + width && x < right - width && y >= top + width && y < bottom - width;
    return inOuter && !inInner;
  });
}

void IconCanvas::Circle(Point centre, double radius, uint32_t rgb) {
  Fill(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius, rgb,
       [=](double x, double y) { return std::hypot(x - centre.x, y - centre.y) <= radius; });
}

// The line straddles the radius: radius 7 and width 3 cover distances 5.5 to 8.5. atan2 gives -180
// to 180 and the angle is only ever raised by full turns, so a partial ring must not start below
// -180. From 160 to 393, a sample at 30 becomes 390 and is painted; one at 40 becomes 400 and is
// not.
void IconCanvas::Ring(Point centre, double radius, double width, uint32_t rgb, double from, double to) {
  const double outer = radius + width / 2, inner = radius - width / 2;
  Fill(centre.x - outer, centre.y - outer, centre.x + outer, centre.y + outer, rgb, [=](double x, double y) {
    const double distance = std::hypot(x - centre.x, y - centre.y);
    if (distance > outer || distance < inner) return false;
    if (from >= to) return true;
    double angle = std::atan2(y - centre.y, x - centre.x) * 180 / std::numbers::pi;
    while (angle < from) angle += 360;
    return angle <= to;
  });
}

void IconCanvas::Line(Point a, Point b, double width, uint32_t rgb) {
  const double r = width / 2;
  Fill(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, rgb,
       [=](double x, double y) { return DistanceToSegment(x, y, a, b) <= r; });
}

void IconCanvas::Lines(std::initializer_list<Point> points, double width, uint32_t rgb) {
  const std::vector<Point> p(points);
  for (size_t i = 1; i < p.size(); ++i) Line(p[i - 1], p[i], width, rgb);
}

tk::PictureRef IconCanvas::Opaque(uint32_t background) const {
  return Resolve(background, background, false);
}

tk::PictureRef IconCanvas::Keyed(uint32_t matte) const {
  return Resolve(tk::kPictureKeyColor, matte, true);
}

tk::PictureRef IconCanvas::Resolve(uint32_t background, uint32_t matte, bool keyed) const {
  tk::Bitmap32 picture;
  if (!picture.Allocate(size_, size_, background)) return nullptr;
  const int side = size_ * kSub;
  for (int y = 0; y < size_; ++y) {
    for (int x = 0; x < size_; ++x) {
      int covered = 0;
      double r = 0, g = 0, b = 0;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          const Sample& s = samples_[static_cast<size_t>(y * kSub + sy) * side + x * kSub + sx];
          if (!s.covered) continue;
          ++covered;
          r += (s.rgb >> 16) & 0xFF, g += (s.rgb >> 8) & 0xFF, b += s.rgb & 0xFF;
        }
      }
      // With 16 samples a pixel, a keyed picture needs at least 6 covered (0.375); 5 give 0.3125
      // and are dropped.
      const double share = static_cast<double>(covered) / (kSub * kSub);
      // A pixel barely touched stays transparent: a key-coloured fringe would show as a halo.
      if (covered == 0 || (keyed && share < 1.0 / 3)) continue;
      // Divides by the covered samples only, so empty ones do not darken the colour; their share
      // comes in through the blend.
      const uint32_t average = static_cast<uint32_t>(std::lround(r / covered)) << 16 |
                               static_cast<uint32_t>(std::lround(g / covered)) << 8 |
                               static_cast<uint32_t>(std::lround(b / covered));
      // A keyed edge is blended with the matte, since a mix with the key colour would no longer
      // match the key and would show.
      picture.Row(y)[x] = Blend(average, keyed ? matte : background, share);
    }
  }
  return tk::MakePicture(picture);
}
