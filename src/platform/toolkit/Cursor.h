#pragma once

#include <memory>
#include <string>

#include "platform/surface/Surface.h"

namespace tk {

// Mouse pointers by number, as the MousePointer properties hold them.
enum MousePointers {
  vbDefault = 0,
  vbArrow = 1,
  vbCrosshair = 2,
  vbIbeam = 3,
  vbIconPointer = 4,
  vbSizePointer = 5,
  vbSizeNESW = 6,
  vbSizeNS = 7,
  vbSizeNWSE = 8,
  vbSizeWE = 9,
  vbUpArrow = 10,
  vbHourglass = 11,
  vbNoDrop = 12,
  vbArrowHourglass = 13,
  vbArrowQuestion = 14,
  vbSizeAll = 15,
  vbCustom = 99,
};

// Cursors the desktop's theme draws. A drawn hand would need transparency that surfaces lack.
enum class CursorShape { Picture, Hidden, OpenHand, ClosedHand, PointingHand };

// A custom cursor image. Code compares cursors by identity (the same object), never by content.
struct CursorImage {
  std::string name;
  PictureRef picture;  // empty: an invisible cursor
  int hotX = 0;
  int hotY = 0;
  CursorShape shape = CursorShape::Picture;  // any other: the theme's shape, the picture unused
};
using CursorRef = std::shared_ptr<const CursorImage>;

inline CursorRef MakeCursor(std::string name, PictureRef picture = {}, int hotX = 0, int hotY = 0) {
  return std::make_shared<const CursorImage>(CursorImage{std::move(name), std::move(picture), hotX, hotY});
}
inline CursorRef MakeCursor(std::string name, CursorShape shape) {
  return std::make_shared<const CursorImage>(CursorImage{std::move(name), {}, 0, 0, shape});
}

}  // namespace tk
