#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/surface/Surface.h"

namespace surftest {

// A surface from rows of pixels written out in the test.
tk::Bitmap32 Surface(int width, int height, std::initializer_list<uint32_t> pixels);
// A width x height surface with pixel (x, y) = f(x, y).
template <class F>
tk::Bitmap32 Generated(int width, int height, F f) {
  tk::Bitmap32 s;
  s.Allocate(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) s.Row(y)[x] = f(x, y) & 0x00FFFFFFu;
  return s;
}
// A grey pixel 0x00vvvvvv.
constexpr uint32_t Grey(uint32_t v) {
  return v << 16 | v << 8 | v;
}
// The pixels as text, a row per line ("000000 ffffff"), so a failed comparison shows the picture.
std::string Dump(const tk::Bitmap32& surface);

}  // namespace surftest
