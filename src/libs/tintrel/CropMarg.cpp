// Cutting the uniform margins of a scanned page.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "libs/tintrel/MarginScan.h"
#include "libs/tintrel/Pixel.h"
#include "libs/tintrel/tintrel.h"

namespace tintrel {
namespace {

// Below this a page has no room for a reference strip and a band beside it.
constexpr int32_t kCropMinimumSide = 8;
// The share of the other dimension skipped at both ends of every scan, per unit of start fraction.
constexpr double kSkipPerStartFraction = 25;

struct CropBox {
  int32_t x0 = 0;
  int32_t y0 = 0;
  int32_t x1 = 0;  // inclusive
  int32_t y1 = 0;  // inclusive
  int32_t Width() const { return x1 - x0 + 1; }
  int32_t Height() const { return y1 - y0 + 1; }
};

// Every attempt's reference strip, near and far, must lie inside the picture. Starts grow (or
// shrink) steadily with the attempt number, so the first and the last attempt bound them.
bool StripsFit(int32_t dimension, const MarginScanSettings& settings) {
  for (const int64_t k : {int64_t{0}, int64_t{settings.extraAttempts}}) {
    const int64_t start = AttemptStart(k, dimension, settings);
    if (start < 0 || start + settings.blockShort + 1 > dimension) return false;
  }
  return true;
}

// Finds the box to keep, or returns false when the picture is too small for the scans asked for.
bool FindCropBox(const Picture& picture, const MarginScanSettings& settings, CropBox& box) {
  const int32_t w = picture.width;
  const int32_t h = picture.height;
  if (w < kCropMinimumSide || h < kCropMinimumSide) return false;
  const double skip = kSkipPerStartFraction * settings.startFraction;
  const int32_t skipRows = TruncateToInt32(h * skip);
  const int32_t skipColumns = TruncateToInt32(skip * w);
  if (skipRows < 0 || skipColumns < 0 || int64_t{2} * skipRows >= h) return false;
  if (!StripsFit(w, settings) || !StripsFit(h, settings)) return false;

  box.x0 = MarginToCut(picture, MarginSide::Left, settings, skipRows, h - skipRows);
  box.x1 = w - 1 - MarginToCut(picture, MarginSide::Right, settings, skipRows, h - skipRows);
  const int32_t c0 = std::max(skipColumns, box.x0);
  const int32_t c1 = std::min(w - skipColumns, box.x1);
  box.y0 = 0;
  box.y1 = h - 1;
  if (c1 > c0) {
    box.y0 = MarginToCut(picture, MarginSide::Top, settings, c0, c1);
    box.y1 = h - 1 - MarginToCut(picture, MarginSide::Bottom, settings, c0, c1);
  }
  return true;
}

void CopyBox(const Picture& picture, const CropBox& box, int32_t* destination) {
  const size_t rowBytes = static_cast<size_t>(box.Width()) * sizeof(int32_t);
  for (int32_t y = box.y0; y <= box.y1; ++y) {
    const int32_t* in = picture.pixels + static_cast<ptrdiff_t>(y) * picture.width + box.x0;
    std::memcpy(destination + static_cast<ptrdiff_t>(y - box.y0) * box.Width(), in, rowBytes);
  }
}

MarginScanSettings SettingsFor(int32_t width, int32_t height, double startFraction, double stepFraction,
                               int32_t extraAttempts, int32_t blocksNeeded, int32_t marginKept,
                               double shortSideFraction, double longSideFraction, double threshold,
                               int32_t referenceFactor) {
  MarginScanSettings s;
  s.startFraction = startFraction;
  s.stepFraction = stepFraction;
  s.extraAttempts = std::max(0, extraAttempts);
  s.blocksNeeded = blocksNeeded;
  s.marginKept = std::max(0, marginKept);  // a negative margin would cut past the page
  s.blockShort = std::max(1, TruncateToInt32(std::min(width, height) * shortSideFraction));
  s.blockLong = std::max(1, TruncateToInt32(std::max(width, height) * longSideFraction));
  s.threshold = threshold;
  s.referenceFactor = referenceFactor;
  return s;
}

}  // namespace
}  // namespace tintrel

extern "C" int32_t tintrel_CropMarg(int32_t guard, int32_t width, int32_t height, const int32_t* source,
                                    double start_fraction, double step_fraction, int32_t extra_attempts,
                                    int32_t blocks_needed, int32_t margin_kept, double short_side_fraction,
                                    double long_side_fraction, double threshold, int32_t reference_factor,
                                    int32_t* out_width, int32_t* out_height, int32_t* destination) {
  using namespace tintrel;
  if (!GuardMatches(guard)) return kNothingDone;
  const auto report = [&](int32_t w, int32_t h) {
    if (out_width != nullptr) *out_width = w;
    if (out_height != nullptr) *out_height = h;
  };
  report(width, height);
  if (width <= 0 || height <= 0) return kDone;
  if (source == nullptr || destination == nullptr) return kNothingDone;

  const Picture picture{width, height, source};
  const MarginScanSettings settings =
      SettingsFor(width, height, start_fraction, step_fraction, extra_attempts, blocks_needed, margin_kept,
                  short_side_fraction, long_side_fraction, threshold, reference_factor);
  CropBox box;
  if (!FindCropBox(picture, settings, box)) return kNothingDone;
  report(box.Width(), box.Height());
  if (box.Width() >= width && box.Height() >= height) return kNothingDone;
  CopyBox(picture, box, destination);
  return kDone;
}
