#include "viewer/ComposeGeometry.h"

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
  return width <= kMaxPictureSide && height <= kMaxPictureSide &&
         static_cast<int64_t>(width) * height <= static_cast<int64_t>(kMaxPicturePixels);
}

PairArrangement ArrangePair(bool rightToLeft, bool stackedItem, PageRotation viewRotation) {
  return {rightToLeft != SwapsSides(viewRotation), stackedItem != QuarterTurn(viewRotation)};
}

int GapInTarget(double extent) {
  const double hundredth = modMainStart::GetHundredth();
  return Rounded(extent * hundredth / (1 + hundredth));
}

PairTarget SizeTargetForPair(const PageScale& first, const PageScale& second, double zx, double zy, bool stacked,
                             bool gapOn, double twipsPerPixelX, double twipsPerPixelY) {
  const double hundredth = modMainStart::GetHundredth();
  PairTarget target;
  if (!stacked) {
    const double pages =
        modMainStart::RoundHalfToEven(first.width * zx * first.factor + second.width * zx * second.factor);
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

}  // namespace viewer
