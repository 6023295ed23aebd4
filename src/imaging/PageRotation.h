#pragma once

#include <cstdint>
#include <optional>

#include "libs/tintrel/tintrel.h"

// The page cache's rotation states (a slot's mGirada, CurrentPageRotation). They count
// clockwise, unlike tintrel_Rotate's types: convert only through TintrelRotateType.
enum class PageRotation : int16_t {
  None = 0,
  QuarterClockwise = 1,
  Half = 2,
  QuarterAnticlockwise = 3,
};

// The library's turn for a state; nullopt for None (nothing to turn).
constexpr std::optional<tintrel_rotate_type> TintrelRotateType(PageRotation rotation) {
  switch (rotation) {
    case PageRotation::QuarterClockwise:
      return TINTREL_ROTATE_QUARTER_CLOCKWISE;
    case PageRotation::Half:
      return TINTREL_ROTATE_HALF;
    case PageRotation::QuarterAnticlockwise:
      return TINTREL_ROTATE_QUARTER_ANTICLOCKWISE;
    case PageRotation::None:
      break;
  }
  return std::nullopt;
}
