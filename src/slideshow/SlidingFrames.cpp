/*
 * Works out, one frame number at a time, which rectangles of the arriving and the kept view go
 * where; nothing is drawn here. PlayEffect or FramesOf calls an effect with f = 1, 2, ... and
 * stops after the frame that sets last. Most effects derive a frame from the arguments and f
 * alone. The checkerboard and the rotation also change the state passed in, so their frames must
 * be asked for once each and in order. Replace2Parts yields no frame but the arguments of two
 * wipes, to be played one after the other.
 */
#include "slideshow/SlidingFrames.h"

#include <algorithm>
#include <cstddef>

#include "slideshow/MovingGeometry.h"
#include "viewer/TransitionGeometry.h"

namespace slideshow {
namespace {

// One wipe of replace 2: the area cut to [from, to) across the movement.
EffectArguments ReplacePart(const EffectArguments& a, int32_t from, int32_t to, bool forward) {
  EffectArguments part = a;
  part.forward = forward;
  // Each wipe still crosses the full length of the movement at the same step, so halving 0.02 to
  // 0.01 lets the two together last about as long as one.
  part.frameTime = a.frameTime / 2;
  if (a.vertical) {
    part.area.left = from;
    part.area.right = to;
  } else {
    part.area.top = from;
    part.area.bottom = to;
  }
  return part;
}

}  // namespace

TransitionFrame ShiftFrame(const EffectArguments& a, int32_t f, NoState& /*state*/) {
  const Along m = AlongMovement(a);
  const int32_t n = Travel(a, f);
  TransitionFrame frame;
  if (a.forward) {
    // The band starts at extent - n and is pinned to newNear once it would pass it: with extent
    // 100 and newNear 10, n = 30 puts it at 70, and n = 90 puts it at 10 and ends.
    frame.last = m.extent - n <= m.newNear;
    frame.Copy(m.Copy(kArriving, {m.newNear, n}, {frame.last ? m.newNear : m.extent - n, n}));
  } else {
    // Capped at newFar so the source never starts below 0. With newFar 90 and n = 30, pixels 60 to
    // 90 land on 0 to 30.
    const int32_t h = std::min(n, m.newFar);
    frame.Copy(m.Copy(kArriving, {m.newFar - h, h}, {0, h}));
    frame.last = n >= m.newFar;
  }
  return frame;
}

TransitionFrame TotalShiftFrame(const EffectArguments& a, int32_t f, NoState& /*state*/) {
  const Along m = AlongMovement(a);
  const int32_t n = Travel(a, f);
  // What is left of the old view. With extent 100 and n = 30, forward moves old pixels 30 to 100
  // to 0 to 70 and puts new pixels 0 to 30 at 70. At 0 the old view's copy is empty and
  // TransitionFrame::Copy drops it.
  const int32_t d = std::max(m.extent - n, 0);
  TransitionFrame frame;
  // Puts the stretch mode back for this frame, so a fallback after a failed copy does not carry
  // over from the frame before.
  frame.halftone = true;
  if (a.forward) {
    frame.Copy(m.Copy(kKept, {m.extent - d, d}, {0, d}));
    frame.Copy(m.Copy(kArriving, {0, n}, {d, n}));
    frame.last = m.extent - n < 1;
  } else {
    const int32_t e = std::min(n, m.extent);
    frame.Copy(m.Copy(kKept, {0, d}, {m.extent - d, d}));
    frame.Copy(m.Copy(kArriving, {m.extent - e, e}, {0, e}));
    frame.last = n >= m.extent;
  }
  return frame;
}

TransitionFrame PushFrame(const EffectArguments& a, int32_t f, NoState& /*state*/) {
  const Along m = AlongMovement(a);
  const int32_t n = Travel(a, f);
  // e + d is the whole extent, so the two squeezed bands meet without gap or overlap: extent 100
  // and n = 30 give 70 pixels to the old view and 30 to the new.
  const int32_t e = std::min(n, m.extent), d = std::max(m.extent - n, 0);
  const Span whole{0, m.extent};
  TransitionFrame frame;
  frame.Copy(m.Copy(kKept, whole, {a.forward ? 0 : m.extent - d, d}));
  frame.Copy(m.Copy(kArriving, whole, {a.forward ? m.extent - e : 0, e}));
  frame.last = n >= m.extent;
  return frame;
}

TransitionFrame ExpansionFrame(const EffectArguments& a, int32_t f, NoState& /*state*/) {
  const Along m = AlongMovement(a);
  const int32_t n = Travel(a, f);
  TransitionFrame frame;
  if (a.forward) {
    // The source is always the full span s and only the target grows. At h = s both are the same
    // span, so the effect ends on an unsqueezed picture.
    const int32_t s = m.areaFar - m.newNear, h = std::min(n, s);
    frame.Copy(m.Copy(kArriving, {m.newNear, s}, {m.areaFar - h, h}));
    frame.last = n >= s;
  } else {
    const int32_t s = m.newFar - m.areaNear, h = std::min(n, s);
    frame.Copy(m.Copy(kArriving, {m.areaNear, s}, {m.areaNear, h}));
    frame.last = n >= s;
  }
  return frame;
}

TransitionFrame ReplaceFrame(const EffectArguments& a, int32_t f, NoState& /*state*/) {
  const Along m = AlongMovement(a);
  const int32_t n = Travel(a, f);
  TransitionFrame frame;
  if (a.forward) {
    frame.last = m.areaFar - n <= m.areaNear;
    frame.Copy(m.InPlace({frame.last ? m.areaNear : m.areaFar - n, n}));
  } else {
    // Measured against the far edge's coordinate, not the area's size: an area away from the
    // surface's edge takes areaNear / step frames more.
    const int32_t h = std::min(n, m.areaFar);
    frame.Copy(m.InPlace({m.areaNear, h}));
    frame.last = n >= m.areaFar;
  }
  return frame;
}

std::array<EffectArguments, 2> Replace2Parts(const EffectArguments& a) {
  const int32_t near = a.vertical ? a.area.left : a.area.top;
  const int32_t far = a.vertical ? a.area.right : a.area.bottom;
  // The parts share the cut, so an odd size leaves no gap. An area from 0 to 100 going forward
  // wipes 0 to 50 forward, then 50 to 100 backward; going backward, the far half comes first.
  const int32_t half = Nearest((far - near) / 2.0);
  if (a.forward) return {ReplacePart(a, near, near + half, true), ReplacePart(a, near + half, far, false)};
  return {ReplacePart(a, far - half, far, true), ReplacePart(a, near, far - half, false)};
}

TransitionFrame ReplaceCenterFrame(const EffectArguments& a, int32_t f, NoState& /*state*/) {
  const Along m = AlongMovement(a);
  const int32_t n = Travel(a, f);
  // Centres a band of n on the middle line: for an area from 0 to 100, n = 30 starts at 35, and n
  // = 100 starts at 0 and ends the effect.
  const int32_t start = Nearest((m.areaNear + m.areaFar - n) * 0.5);
  TransitionFrame frame;
  frame.last = start <= m.areaNear;
  frame.Copy(m.InPlace({frame.last ? m.areaNear : start, n}));
  return frame;
}

TransitionFrame AppearFrame(const EffectArguments& a, int32_t f, NoState& /*state*/) {
  const TransitionRect& r = a.arriving;
  const int32_t n = Travel(a, f);
  const int32_t nw = r.right - r.left, nh = r.bottom - r.top;
  int32_t w = 0, h = 0;
  TransitionFrame frame;
  // The longer side grows by the travel and the other follows in proportion: a 200 x 100 picture
  // at n = 50 is drawn 50 x 25. As last needs n beyond the side, a step that lands exactly on the
  // full size gets one more frame. The nh test below keeps an empty picture from dividing by zero.
  if (nw > nh) {
    w = std::min(n, nw);
    h = Nearest(static_cast<double>(w) * nh / nw);
    frame.last = n > nw;
  } else {
    h = std::min(n, nh);
    w = nh > 0 ? Nearest(static_cast<double>(h) * nw / nh) : 0;
    frame.last = n > nh;
  }
  const Block grown{Nearest((r.left + r.right - w) * 0.5), Nearest((r.top + r.bottom - h) * 0.5), w, h};
  frame.Copy({kArriving, {r.left, r.top, nw, nh}, grown});
  return frame;
}

// Faster means fewer cells and so fewer frames: speed 7 gives 10 - 3.18 = 6.82, rounded to 7 a
// side, or 49 frames.
int32_t CheckerboardCells(int16_t speed) {
  // Speeds beyond 1 to 10 count as the nearest end, so the board keeps 5 to 10 cells a side.
  return Nearest(10 - std::clamp<int16_t>(speed, 1, 10) / 2.2);
}

CheckerboardState StartCheckerboard(const EffectArguments& a, std::mt19937& generator) {
  CheckerboardState s;
  s.cells = CheckerboardCells(a.speed);
  s.cellWidth = static_cast<int16_t>(Nearest(static_cast<double>(a.area.right - a.area.left) / s.cells));
  s.cellHeight = static_cast<int16_t>(Nearest(static_cast<double>(a.area.bottom - a.area.top) / s.cells));
  s.drawn.assign(static_cast<size_t>(s.cells) * s.cells, 0);
  // Borrowed, not owned: the caller's generator must outlive the state.
  s.generator = &generator;
  return s;
}

TransitionFrame CheckerboardFrame(const EffectArguments& a, int32_t f, CheckerboardState& s) {
  const auto count = static_cast<int32_t>(s.drawn.size());
  TransitionFrame frame;
  frame.last = f >= count;
  // With all cells drawn the search below would never end. A default state has no cells and also
  // leaves here, before its null generator is used.
  if (f > count) return frame;
  // A drawn cell passes the draw on to the next free one, so every frame turns a new cell.
  int32_t g = Nearest(viewer::DrawTransition(*s.generator) * (count - 1));
  while (s.drawn[static_cast<size_t>(g)] != 0) g = (g + 1) % count;
  s.drawn[static_cast<size_t>(g)] = 1;
  // Cells overlap their neighbours by two pixels.
  const int32_t x = std::max(s.cellWidth * (g % s.cells) + a.area.left - 1, 0);
  const int32_t y = std::max(s.cellHeight * (g / s.cells) + a.area.top - 1, 0);
  // Cut at the area's far edges. Where rounded-up cell sizes put a cell wholly past them, the size
  // is 0 or less and Copy leaves it out.
  const int32_t w = std::min(s.cellWidth + 2, a.area.right - x);
  const int32_t h = std::min(s.cellHeight + 2, a.area.bottom - y);
  frame.Copy({kArriving, {x, y, w, h}, {x, y, w, h}});
  frame.refresh = true;
  return frame;
}

TransitionFrame TotalRotationFrame(const EffectArguments& a, int32_t f, RotationState& s) {
  const Along m = AlongMovement(a);
  const int32_t n = Travel(a, f - s.phaseStart);
  const int32_t centreTwice = m.oldNear + m.oldFar;  // both phases turn about the old picture's centre
  TransitionFrame frame;
  if (s.phase == 1) {
    const int32_t oldSize = m.oldFar - m.oldNear, h = oldSize - n;
    if (h <= 0) {
      // An empty frame; the new view starts growing in the next.
      s.phase = 2;
      // Makes the next frame count as the phase's first: if frame 4 ends the shrinking, frame 5
      // travels one step, not five.
      s.phaseStart = f;
      return frame;
    }
    // The old band shrinks, so without clearing, the edges of the previous, larger one would stay
    // visible. The growing band of phase 2 needs no clearing for itself.
    frame.Clear();
    frame.Copy(m.Copy(kKept, {m.oldNear, oldSize}, {Nearest((centreTwice - h) * 0.5), h}));
    return frame;
  }
  const int32_t newSize = m.newFar - m.newNear, h = std::min(n, newSize);
  frame.Copy(m.Copy(kArriving, {m.newNear, newSize}, {Nearest((centreTwice - h) * 0.5), h}));
  frame.last = n >= newSize;
  return frame;
}

}  // namespace slideshow
