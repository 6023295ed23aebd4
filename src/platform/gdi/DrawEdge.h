#pragma once

#include <cstdint>

#include "platform/surface/Surface.h"

namespace gdi {

using tk::Bitmap32;

// The two rings of a three-dimensional edge, and the sides drawn.
enum EdgeKinds : uint32_t {
  BDR_RAISEDOUTER = 0x1,
  BDR_SUNKENOUTER = 0x2,
  BDR_RAISEDINNER = 0x4,
  BDR_SUNKENINNER = 0x8,
  EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
};
enum EdgeSides : uint32_t { BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8, BF_RECT = 0xF };

// Draws the edge inside `rect` of dst (clipped) in the desktop's three-dimensional colours: the
// outer ring on the rectangle's border, the inner ring one pixel in.
void DrawEdge(Bitmap32& dst, const tk::PixelRect& rect, uint32_t edge, uint32_t sides);

}  // namespace gdi
