/*
 * Paints a bevel as up to two nested rings of one-pixel strips. DrawEdge turns the edge bits into
 * a colour pair for each ring, paints the outer one on the rectangle, then the inner one on a copy
 * shrunk along the requested sides.
 */
#include "platform/gdi/DrawEdge.h"

#include "platform/gdi/Blit.h"
#include "platform/surface/Colors.h"

namespace gdi {
namespace {

constexpr int kLight = 22, kDarkShadow = 21, kShadow = 16, kHighlight = 20;

// System colours of the top-left and bottom-right sides of one ring; -1 draws nothing.
struct RingColours {
  int topLeft = -1, bottomRight = -1;
};

RingColours Outer(uint32_t edge) {
  // Raised is tested first, so it wins when both outer bits are set.
  if (edge & BDR_RAISEDOUTER) return {kLight, kDarkShadow};
  if (edge & BDR_SUNKENOUTER) return {kShadow, kHighlight};
  return {};
}

RingColours Inner(uint32_t edge) {
  if (edge & BDR_RAISEDINNER) return {kHighlight, kShadow};
  if (edge & BDR_SUNKENINNER) return {kDarkShadow, kLight};
  return {};
}

void Ring(Bitmap32& dst, const tk::PixelRect& r, RingColours colours, uint32_t sides) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  if (colours.topLeft >= 0) {
    // The high bit marks a system colour index: 22 becomes 0x80000016.
    const uint32_t pixel = tk::PixelOfColor(0x80000000u | static_cast<uint32_t>(colours.topLeft));
    if (sides & BF_TOP) FillRect(dst, r.left, r.top, r.Width(), 1, pixel);
    if (sides & BF_LEFT) FillRect(dst, r.left, r.top, 1, r.Height(), pixel);
  }
  // Painted second, so the top-right and bottom-left corners take this colour when their sides are
  // drawn.
  if (colours.bottomRight >= 0) {
    const uint32_t pixel = tk::PixelOfColor(0x80000000u | static_cast<uint32_t>(colours.bottomRight));
    if (sides & BF_BOTTOM) FillRect(dst, r.left, r.bottom - 1, r.Width(), 1, pixel);
    if (sides & BF_RIGHT) FillRect(dst, r.right - 1, r.top, 1, r.Height(), pixel);
  }
}

}  // namespace

void DrawEdge(Bitmap32& dst, const tk::PixelRect& rect, uint32_t edge, uint32_t sides) {
  Ring(dst, rect, Outer(edge), sides);
  tk::PixelRect inner = rect;
  // Only requested sides move in, even if no outer ring was drawn; elsewhere the inner ring
  // reaches the rectangle's border.
  if (sides & BF_LEFT) ++inner.left;
  if (sides & BF_TOP) ++inner.top;
  if (sides & BF_RIGHT) --inner.right;
  if (sides & BF_BOTTOM) --inner.bottom;
  Ring(dst, inner, Inner(edge), sides);
}

}  // namespace gdi
