#include "SurfaceTesting.h"

#include <cstdio>

namespace surftest {

tk::Bitmap32 Surface(int width, int height, std::initializer_list<uint32_t> pixels) {
  tk::Bitmap32 s;
  s.Allocate(width, height);
  s.pixels.assign(pixels.begin(), pixels.end());
  return s;
}

std::string Dump(const tk::Bitmap32& surface) {
  std::string out;
  char cell[16];
  for (int y = 0; y < surface.height; ++y) {
    for (int x = 0; x < surface.width; ++x) {
      std::snprintf(cell, sizeof cell, "%s%06x", x == 0 ? "" : " ", surface.At(x, y));
      out += cell;
    }
    out += "\n";
  }
  return out;
}

}  // namespace surftest
