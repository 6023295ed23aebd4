#pragma once

#include <cstdint>
#include <vector>

// Small hand-made pixel buffers for the library's tests.
namespace tintreltest {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0x000000;
// Fills output buffers so that any write shows.
constexpr int32_t kUntouched = 0x5A5A5A5A;

struct TestPicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<int32_t> pixels;

  int32_t& At(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
  int32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline TestPicture Filled(int32_t width, int32_t height, int32_t value) {
  return {width, height, std::vector<int32_t>(static_cast<size_t>(width) * height, value)};
}

// A black area on white with the given margins.
inline TestPicture FramedPage(int32_t width, int32_t height, int32_t left, int32_t right, int32_t top, int32_t bottom) {
  TestPicture page = Filled(width, height, kWhite);
  for (int32_t y = top; y < height - bottom; ++y) {
    for (int32_t x = left; x < width - right; ++x) page.At(x, y) = kBlack;
  }
  return page;
}

// The rectangle of `picture` from (x0, y0), w x h, as its own buffer.
inline std::vector<int32_t> Cut(const TestPicture& picture, int32_t x0, int32_t y0, int32_t w, int32_t h) {
  std::vector<int32_t> out;
  for (int32_t y = y0; y < y0 + h; ++y) {
    for (int32_t x = x0; x < x0 + w; ++x) out.push_back(picture.At(x, y));
  }
  return out;
}

inline int32_t Grey(int32_t level) {
  return (level << 16) | (level << 8) | level;
}

}  // namespace tintreltest
