#include "libs/tintrel/MarginScan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "libs/tintrel/Pixel.h"

namespace tintrel {
namespace {

// No margin reaches past 40 % of a dimension from its side.
constexpr double kNearLimitShare = 0.4;
constexpr double kFarLimitShare = 0.6;

struct Rect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
};

bool IsFarSide(MarginSide side) {
  return side == MarginSide::Right || side == MarginSide::Bottom;
}
bool ScansRows(MarginSide side) {
  return side == MarginSide::Top || side == MarginSide::Bottom;
}

// Positions along the scan are counted from the side's own edge. A far side's block at p covers
// the pixels p + 1 .. p + length counted from its edge: its scan starts one pixel in.
Rect StripAt(const Picture& picture, MarginSide side, int32_t p, int32_t length, int32_t across0, int32_t across1) {
  const int32_t dimension = ScannedDimension(picture, side);
  const int32_t first = IsFarSide(side) ? dimension - 1 - p - length : p;
  if (ScansRows(side)) return {across0, first, across1 - across0, length};
  return {first, across0, length, across1 - across0};
}

// The truncated mean of each channel: sums times 1 / (number of pixels).
Rgb AverageBlockColour(const Picture& picture, const Rect& r) {
  int64_t sumR = 0;
  int64_t sumG = 0;
  int64_t sumB = 0;
  for (int32_t y = r.y; y < r.y + r.h; ++y) {
    const int32_t* row = picture.pixels + static_cast<ptrdiff_t>(y) * picture.width;
    for (int32_t x = r.x; x < r.x + r.w; ++x) {
      const uint32_t c = NormalisedColour(row[x]);
      sumR += c >> 16;
      sumG += (c >> 8) & 0xFF;
      sumB += c & 0xFF;
    }
  }
  const double scale = 1.0 / (static_cast<double>(r.w) * static_cast<double>(r.h));
  return {TruncateToInt32(static_cast<double>(sumR) * scale), TruncateToInt32(static_cast<double>(sumG) * scale),
          TruncateToInt32(static_cast<double>(sumB) * scale)};
}

double SquaredDistance(const Rgb& a, const Rgb& b) {
  const double dr = static_cast<double>(a.r) - b.r;
  const double dg = static_cast<double>(a.g) - b.g;
  const double db = static_cast<double>(a.b) - b.b;
  return dr * dr + dg * dg + db * db;
}

// The limit in the side's own positions.
int32_t SideLimit(int32_t dimension, MarginSide side, int32_t blockShort) {
  if (IsFarSide(side)) return dimension - 1 - (blockShort + TruncateToInt32(kFarLimitShare * dimension));
  return TruncateToInt32(kNearLimitShare * dimension) - blockShort;
}

class SideScan {
 public:
  SideScan(const Picture& picture, MarginSide side, const MarginScanSettings& settings, int32_t bandBegin,
           int32_t bandEnd)
      : picture_(picture), side_(side), settings_(settings), bandBegin_(bandBegin), bandEnd_(bandEnd) {}

  // Runs every attempt; returns the side's result (0 when no attempt found a page edge).
  int32_t Result(int32_t sideLimit) {
    const int32_t dimension = ScannedDimension(picture_, side_);
    const int64_t blocksPast = int64_t{settings_.blocksNeeded} * settings_.blockShort;
    int32_t result = 0;
    for (int64_t k = 0; k <= std::max(0, settings_.extraAttempts); ++k) {
      const int32_t start = AttemptStart(k, dimension, settings_);
      // A later attempt that begins inside what the last band already passed learns nothing new.
      if (k > 0 && scanned_ && start < lastEnd_) continue;
      const int32_t found = Attempt(start, sideLimit);
      if (k == 0 || found > start + blocksPast) result = found;
    }
    return result;
  }

 private:
  int32_t Attempt(int32_t start, int32_t sideLimit) {
    const Rgb reference =
        AverageBlockColour(picture_, StripAt(picture_, side_, start, settings_.blockShort, bandBegin_, bandEnd_));
    int32_t limit = sideLimit;
    for (int32_t band = bandBegin_; int64_t{band} + settings_.blockLong < bandEnd_ && start < limit;
         band += settings_.blockLong) {
      lastEnd_ = ScanBand(start, band, reference, limit);
      scanned_ = true;
    }
    return limit > start ? limit : 0;
  }

  // Walks blocks inward from start until one differs (it becomes the limit) or the limit is
  // reached; returns where the walk ended.
  int32_t ScanBand(int32_t start, int32_t band, const Rgb& reference, int32_t& limit) const {
    const int32_t step = settings_.blockShort;
    Rgb previous = reference;
    double allowed = 2 * settings_.threshold;  // the first block is compared with a wider strip
    for (int32_t p = start;;) {
      const Rgb block =
          AverageBlockColour(picture_, StripAt(picture_, side_, p, step, band, band + settings_.blockLong));
      if (SquaredDistance(block, previous) > allowed ||
          SquaredDistance(block, reference) > settings_.referenceFactor * allowed) {
        limit = p;
        return p;
      }
      previous = block;
      allowed = settings_.threshold;
      p += step;
      if (p >= limit) return p;
    }
  }

  const Picture& picture_;
  MarginSide side_;
  const MarginScanSettings& settings_;
  int32_t bandBegin_;
  int32_t bandEnd_;
  bool scanned_ = false;
  int32_t lastEnd_ = 0;
};

}  // namespace

int32_t ScannedDimension(const Picture& picture, MarginSide side) {
  return ScansRows(side) ? picture.height : picture.width;
}

int32_t AttemptStart(int64_t k, int32_t dimension, const MarginScanSettings& settings) {
  const double d = settings.startFraction;
  if (k == 0) return TruncateToInt32(dimension * d);
  const double share = static_cast<double>(dimension) / settings.extraAttempts;
  return TruncateToInt32(static_cast<double>(k) * settings.stepFraction * share + dimension * d);
}

int32_t MarginToCut(const Picture& picture, MarginSide side, const MarginScanSettings& settings, int32_t bandBegin,
                    int32_t bandEnd) {
  const int32_t sideLimit = SideLimit(ScannedDimension(picture, side), side, settings.blockShort);
  SideScan scan(picture, side, settings, bandBegin, bandEnd);
  const int32_t result = scan.Result(sideLimit);
  // A side whose every band ran to the limit keeps its whole margin.
  if (result >= sideLimit) return 0;
  return std::max(0, result - settings.marginKept);
}

}  // namespace tintrel
