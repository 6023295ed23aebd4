/*
 * Turns literal pixel lists into surfaces, and surfaces into hex text for tests.
 */
#include "SurfaceTesting.h"

#include <cstdio>

namespace surftest {

tk::Bitmap32 Surface(int width, int height, std::initializer_list<uint32_t> pixels) {
  return tk::Bitmap32(width, height, std::vector<uint32_t>(pixels));
}

std::string Dump(const tk::Bitmap32& surface) {
  std::string out;
  char cell[16];
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      // Six digits are the minimum, so a nonzero top byte shows as extra digits.
      std::snprintf(cell, sizeof cell, "%s%06x", x == 0 ? "" : " ", surface.At(x, y));
      out += cell;
    }
    out += "\n";
  }
  return out;
}

}  // namespace surftest
