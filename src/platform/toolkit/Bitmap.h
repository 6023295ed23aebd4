#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tk {

// A picture as the toolkit passes it around: 0x00RRGGBB pixels, rows top to bottom.
struct Bitmap32 {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  bool Empty() const { return width <= 0 || height <= 0; }
};

// Pictures are shared and never changed once made; an empty pointer is "no picture".
using PictureRef = std::shared_ptr<const Bitmap32>;

}  // namespace tk
