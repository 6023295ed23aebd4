/*
 * Computes the layout of two pages shown as one picture: their order and direction, the size that
 * holds both, each page's place and the spine between them. SizeTargetForPair yields a gap and a
 * target size, the kind of values PlacePair then needs to centre the pages. The remaining
 * functions limit the shadow and the pixel ranges to what lies inside the picture. Nothing is kept
 * between calls.
 */
#include "viewer/ComposeGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/modMainStart.h"
#include "viewer/ZoomGeometry.h"

namespace viewer {
namespace {

int Rounded(double value) {
  return static_cast<int>(modMainStart::RoundHalfToEven(value));
}

bool QuarterTurn(PageRotation rotation) {
  return rotation == PageRotation::QuarterClockwise || rotation == PageRotation::QuarterAnticlockwise;
}

bool SwapsSides(PageRotation rotation) {
  return rotation == PageRotation::Half || rotation == PageRotation::QuarterAnticlockwise;
}

}  // namespace

bool WithinComposeCap(int width, int height) {
  // The product is taken in 64 bits, since two large sides would overflow an int.
  return width <= kMaxPictureSide && height <= kMaxPictureSide &&
         static_cast<int64_t>(width) * height <= static_cast<int64_t>(kMaxPicturePixels);
}

PairArrangement ArrangePair(bool rightToLeft, bool stackedItem, PageRotation viewRotation) {
  // Each != acts as an exclusive or: the rotation flips the setting. Right to left under a half
  // turn gives false, and a stacked pair under a quarter turn lies side by side.
  return {rightToLeft != SwapsSides(viewRotation), stackedItem != QuarterTurn(viewRotation)};
}

int GapInTarget(double extent) {
  const double hundredth = modMainStart::GetHundredth();
  // The extent already includes the gap, so the share is taken back out: with a hundredth of 0.01,
  // an extent of 1010 gives 10.
  return Rounded(extent * hundredth / (1 + hundredth));
}

PairTarget SizeTargetForPair(const PageScale& first, const PageScale& second, double zx, double zy, bool stacked,
                             bool gapOn, double twipsPerPixelX, double twipsPerPixelY) {
  const double hundredth = modMainStart::GetHundredth();
  PairTarget target;
  if (!stacked) {
    const double pages =
        modMainStart::RoundHalfToEven(first.width * zx * first.factor + second.width * zx * second.factor);
    // The gap is rounded to whole pixels and then converted back to twips for the width. Pages of
    // 30000 at 0.01 and 15 twips per pixel give 20 pixels and a width of 30300.
    target.gap = gapOn ? Rounded(pages * hundredth / twipsPerPixelX) : 0;
    target.width = pages + target.gap * twipsPerPixelX;
    target.height = modMainStart::MaxDouble(first.height * zy * first.factor, second.height * zy * second.factor);
  } else {
    const double pages =
        modMainStart::RoundHalfToEven(first.height * zy * first.factor + second.height * zy * second.factor);
    target.gap = gapOn ? Rounded(pages * hundredth / twipsPerPixelY) : 0;
    target.height = pages + target.gap * twipsPerPixelY;
    target.width = modMainStart::MaxDouble(first.width * zx * first.factor, second.width * zx * second.factor);
  }
  return target;
}

PairPlaces PlacePair(const PageScale& first, const PageScale& second, double zx, double zy, bool stacked, int gap,
                     int targetWidth, int targetHeight) {
  PairPlaces places;
  const auto drawn = [&](const PageScale& page) {
    return PagePlace{0, 0, Rounded(page.width * zx * page.factor), Rounded(page.height * zy * page.factor)};
  };
  places.first = drawn(first);
  places.second = drawn(second);
  if (!stacked) {
    // Left unrounded so that the sum with the gap is rounded only once: 100.4 with a gap of 3 puts
    // the second page at 103 and the spine at 101.9.
    const double along = first.width * zx * first.factor;
    places.first.y = Rounded((targetHeight - first.height * zy * first.factor) / 2);
    places.second.x = Rounded(along + gap);
    places.second.y = Rounded((targetHeight - second.height * zy * second.factor) / 2);
    places.spine = along + gap * 0.5;
  } else {
    const double along = first.height * zy * first.factor;
    places.first.x = Rounded((targetWidth - first.width * zx * first.factor) / 2);
    places.second.y = Rounded(along + gap);
    places.second.x = Rounded((targetWidth - second.width * zx * second.factor) / 2);
    places.spine = along + gap * 0.5;
  }
  return places;
}

double ShadowExtent(bool reducedMargins, bool gapOn) {
  return reducedMargins && !gapOn ? 0.05 : 0.08;
}

int SpineShadowReach(int size, int position, double extent) {
  if (position < 0 || position >= size) return 0;
  // NaN is caught first because clamp would let it through to the integer cast.
  const double share = std::isnan(extent) ? 0.0 : std::clamp(extent, 0.0, 1.0);
  // The nearer edge sets the reach: size 1000, position 300 and extent 0.08 give 24.
  return static_cast<int>(std::trunc(std::min(size - position, position) * share));
}

PixelSpan VisibleSpan(int offset, int size, int limit) {
  // Offset -30, size 100 and limit 50 give 30 to 80. A page wholly outside gives an empty span,
  // never a reversed one.
  const int64_t lo = std::max<int64_t>(0, -int64_t{offset});
  const int64_t hi = std::min<int64_t>(size, int64_t{limit} - offset);
  return {static_cast<int>(lo), static_cast<int>(std::max(lo, hi))};
}

PixelSpan SourceSpan(int from, int to, int source, int drawn) {
  // A filter reads at most a pixel beyond the source interval its drawn pixels cover.
  constexpr int64_t kMargin = 2;
  // Rounds down here and up below, so partly covered source pixels are included: drawn 10 to 20 of
  // 100 from a source of 300 gives 28 to 62. Requires drawn above 0.
  const int64_t lo = int64_t{from} * source / drawn - kMargin;
  const int64_t hi = (int64_t{to} * source + drawn - 1) / drawn + kMargin;
  return {static_cast<int>(std::max<int64_t>(lo, 0)), static_cast<int>(std::min<int64_t>(hi, source))};
}

}  // namespace viewer
