#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The page the pixel filter benchmarks share, so their figures and the vips scripts' measure the
// same pixels.
namespace benchpages {

constexpr int32_t kScannedWidth = 6000;
constexpr int32_t kScannedHeight = 4000;

// A 24-megapixel scanned page: white margins around a picture of 120-pixel patches of scattered
// colours (block means of plain noise would all look alike, and the crop would rightly keep it all).
inline const std::vector<int32_t>& ScannedPage() {
  static const std::vector<int32_t> page = [] {
    constexpr int32_t kWhite = 0xFFFFFF;
    std::vector<int32_t> p(static_cast<size_t>(kScannedWidth) * kScannedHeight, kWhite);
    constexpr uint32_t kPatch = 120;
    for (int32_t y = 300; y < kScannedHeight - 280; ++y) {
      for (int32_t x = 420; x < kScannedWidth - 390; ++x) {
        const uint32_t hash =
            (static_cast<uint32_t>(x) / kPatch) * 2654435761u + (static_cast<uint32_t>(y) / kPatch) * 40503u;
        p[static_cast<size_t>(y) * kScannedWidth + x] = static_cast<int32_t>((hash >> 8) & 0xFFFFFF);
      }
    }
    return p;
  }();
  return page;
}

}  // namespace benchpages
