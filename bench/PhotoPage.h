#pragma once

#include <QImage>
#include <algorithm>
#include <cstdint>

// A photograph-like page: smooth colour fields with fine grain, the same on every run.
namespace benchpages {

inline QImage PhotoPage(int width, int height) {
  QImage page(width, height, QImage::Format_RGB32);
  uint32_t seed = 7;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(page.scanLine(y));
    for (int x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int grain = static_cast<int>(seed >> 28) - 8;
      const int r = std::clamp(60 + 150 * x / width + grain, 0, 255);
      const int g = std::clamp(200 - 120 * y / height + grain, 0, 255);
      const int b = std::clamp(80 + ((x / 300 + y / 200) % 2) * 90 + grain, 0, 255);
      row[x] = qRgb(r, g, b);
    }
  }
  return page;
}

}  // namespace benchpages
