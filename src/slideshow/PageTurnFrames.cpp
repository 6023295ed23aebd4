#include "slideshow/PageTurnFrames.h"

#include <algorithm>

#include "slideshow/MovingGeometry.h"

namespace slideshow {
namespace {

bool Drawn(const FrameCopy& c) {
  return c.target.w > 0 && c.target.h > 0;
}

// The moving edge of frame f: rising from the area's far edge forwards, from its near edge
// backwards.
int32_t Edge(const EffectArguments& a, const Along& m, int32_t f) {
  const int32_t n = Travel(a, f);
  return a.forward ? m.areaFar - n : m.areaNear + n;
}

// A page part that grows until it reaches `full`; from then on it stays full.
int32_t Grown(int32_t size, bool reached, int32_t full, bool& complete) {
  if (reached || complete) {
    complete = true;
    return full;
  }
  return size;
}

// Whether some of the old page remains; a size of nothing uses it up.
bool Remains(int32_t size, bool& usedUp) {
  if (size <= 0) usedUp = true;
  return size > 0;
}

// What a frame shows: nothing when both parts are empty, else T emptied and the copies in order.
TransitionFrame Compose(const FrameCopy* fixed, const FrameCopy& oldPart, const FrameCopy& newPart) {
  TransitionFrame frame;
  if (!Drawn(oldPart) && !Drawn(newPart)) return frame;
  frame.Clear();
  if (fixed != nullptr) frame.Copy(*fixed);
  frame.Copy(oldPart);
  frame.Copy(newPart);
  return frame;
}

// The spread's names: the middle lines and the halves, rounded.
struct Spread {
  double oldMiddle, newMiddle;  // exact
  int32_t oldCentre, newCentre, oldHalf, newHalf;
  int32_t areaCentre;  // one before the area's middle line
  int32_t areaHalf;    // one more than half the area
};

Spread SpreadOf(const Along& m) {
  const double oldMiddle = (m.oldNear + m.oldFar) * 0.5, newMiddle = (m.newNear + m.newFar) * 0.5;
  return {oldMiddle,
          newMiddle,
          Nearest(oldMiddle),
          Nearest(newMiddle),
          Nearest(m.OldSize() * 0.5),
          Nearest(m.NewSize() * 0.5),
          Nearest((m.areaNear + m.areaFar) * 0.5 - 1),
          Nearest(m.AreaSize() * 0.5 + 1)};
}

// Phase 1: the old outer half folds onto the spine, the new outer half is uncovered in place.
TransitionFrame OuterHalves(const EffectArguments& a, const Along& m, const Spread& sp, int32_t e, PageTurnState& s) {
  FrameCopy fixed, oldPart, newPart;
  if (a.forward) {
    fixed = m.InPlace({m.areaNear, sp.areaHalf}, kKept);
    if (!s.oldUsedUp) {
      const int32_t h = Nearest(e - sp.oldMiddle);
      if (Remains(h, s.oldUsedUp))
        oldPart = m.Copy(kKept, {sp.oldCentre, sp.oldHalf}, {sp.oldCentre, e > m.oldFar ? sp.oldHalf : h});
    }
    if (e < m.newFar) {
      const int32_t u = m.newFar - e;
      const int32_t size = Grown(u, m.NewSize() * 0.5 < u, sp.newHalf, s.newComplete);
      newPart = m.InPlace({m.newFar - size, size});
    }
  } else {
    fixed = m.InPlace({sp.areaCentre, sp.areaHalf}, kKept);
    if (!s.oldUsedUp) {
      // Before the edge reaches it the old page lies in place: all of it across, its half along.
      if (m.vertical ? e < m.oldNear : e <= m.oldNear) {
        oldPart = m.InPlace({m.oldNear, m.vertical ? m.OldSize() : sp.oldHalf}, kKept);
      } else {
        const int32_t h = Nearest(sp.oldMiddle - e);
        if (Remains(h, s.oldUsedUp)) oldPart = m.Copy(kKept, {m.oldNear, sp.oldHalf}, {e, h});
      }
    }
    if (e > m.newNear) {
      const int32_t u = e - m.newNear;
      const int32_t size = Grown(u, m.NewSize() * 0.5 < u, sp.newHalf, s.newComplete);
      newPart = m.InPlace({m.newNear, size});
    }
  }
  return Compose(&fixed, oldPart, newPart);
}

// Phase 2: the new inner half unfolds from the spine over the old inner half.
TransitionFrame InnerHalves(const EffectArguments& a, const Along& m, const Spread& sp, int32_t e, PageTurnState& s) {
  FrameCopy fixed, oldPart, newPart;
  if (a.forward) {
    // Vertically from the area's middle line, horizontally from the new spread's.
    fixed = m.InPlace({m.vertical ? sp.areaCentre : Nearest(sp.newMiddle - 1), sp.areaHalf});
    if (!s.oldUsedUp) {
      const int32_t h = e - m.oldNear;
      if (Remains(h, s.oldUsedUp)) oldPart = m.InPlace({m.oldNear, std::min(h, m.OldSize())}, kKept);
    }
    if (e < m.newFar) {
      const int32_t h = Nearest(sp.newMiddle - e);
      const int32_t size = Grown(h, h > sp.newHalf, sp.newHalf, s.newComplete);
      newPart = m.Copy(kArriving, {m.newNear, sp.newHalf}, {Nearest(sp.newMiddle - size), size});
    }
  } else {
    fixed = m.InPlace({m.areaNear, sp.areaHalf});
    if (!s.oldUsedUp) {
      if (e < m.oldNear) {
        oldPart = m.InPlace({m.oldNear, m.OldSize()}, kKept);
      } else {
        const int32_t h = m.oldFar - e;
        if (Remains(h, s.oldUsedUp)) oldPart = m.InPlace({e, h}, kKept);
      }
    }
    const int32_t h = Nearest(e - sp.newMiddle);
    const int32_t size = Grown(h, h > sp.newHalf, sp.newHalf, s.newComplete);
    newPart = m.Copy(kArriving, {sp.newCentre, sp.newHalf}, {sp.newCentre, size});
  }
  return Compose(&fixed, oldPart, newPart);
}

// Unroll: the roll band beyond the band's leading edge, 10 % of the new picture, less near the
// picture's far edge; none before the band reaches the picture.
FrameCopy RollBand(const EffectArguments& a, const Along& m, Span band) {
  const int32_t newSize = m.NewSize();
  int32_t size = Nearest(newSize * 0.1);
  int32_t at = 0, from = 0;
  if (a.forward) {
    if (band.start > m.newFar) return {};
    const double rest = (band.start - m.newNear) * 0.5;
    if (rest < size) size = Nearest(rest);
    at = band.start - size;
    from = m.newNear + m.newFar - at;
  } else {
    const int32_t end = band.start + band.length;
    if (end < m.newNear) return {};
    const double rest = (m.newFar - end) * 0.5;
    if (rest < size) size = Nearest(rest);
    at = end;
    from = m.newNear + m.newFar - 2 * size - at;
  }
  if (from < m.newNear || from > m.newFar) return {};
  return m.Copy(kKept, {from, size}, {at, size});
}

}  // namespace

TransitionFrame TurningPagesFrame(const EffectArguments& a, int32_t f, PageTurnState& s) {
  const Along m = AlongMovement(a);
  const int32_t e = Edge(a, m, f), oldSize = m.OldSize(), newSize = m.NewSize();
  FrameCopy oldPart, newPart;
  if (a.forward) {
    if (e < m.newFar) {
      const int32_t u = m.newFar - e;
      const int32_t size = Grown(u, u > newSize, newSize, s.newComplete);
      newPart = m.InPlace({m.newFar - size, size});
    }
    if (!s.oldUsedUp) {
      const int32_t h = e - m.oldNear;
      if (Remains(h, s.oldUsedUp)) oldPart = m.Copy(kKept, {m.oldNear, oldSize}, {m.oldNear, std::min(h, oldSize)});
    }
  } else {
    if (e > m.newNear) {
      const int32_t u = e - m.newNear;
      const int32_t size = Grown(u, u > newSize, newSize, s.newComplete);
      newPart = m.Copy(kArriving, {m.newNear, newSize}, {m.newNear, size});
    }
    if (!s.oldUsedUp) {
      if (e < m.oldNear) {
        oldPart = m.InPlace({m.oldNear, oldSize}, kKept);
      } else {
        const int32_t h = m.oldFar - e;
        if (Remains(h, s.oldUsedUp)) oldPart = m.InPlace({e, h}, kKept);
      }
    }
  }
  TransitionFrame frame = Compose(nullptr, oldPart, newPart);
  frame.last = s.newComplete && s.oldUsedUp;
  return frame;
}

TransitionFrame TurningPagesDoubleFrame(const EffectArguments& a, int32_t f, PageTurnState& s) {
  const Along m = AlongMovement(a);
  const Spread sp = SpreadOf(m);
  const int32_t e = Edge(a, m, f);
  TransitionFrame frame = s.phase == 1 ? OuterHalves(a, m, sp, e, s) : InnerHalves(a, m, sp, e, s);
  if (s.newComplete && s.oldUsedUp) {
    if (s.phase == 2) {
      frame.last = true;
    } else {
      s = {};
      s.phase = 2;
    }
  }
  return frame;
}

TransitionFrame UnrollFrame(const EffectArguments& a, int32_t f, NoState& /*state*/) {
  const Along m = AlongMovement(a);
  const int32_t n = Travel(a, f);
  TransitionFrame frame;
  Span band;
  if (a.forward) {
    frame.last = m.areaFar - n <= m.areaNear;
    band = {frame.last ? m.areaNear : m.areaFar - n, n};
    frame.stop = band.start < m.newNear;
  } else {
    band = {m.areaNear, std::min(n, m.areaFar)};
    frame.last = n >= m.areaFar;
    frame.stop = band.start + band.length > m.newFar;
  }
  if (frame.stop) return frame;
  frame.Copy(m.InPlace(band));
  if (band.length > 0 && m.across.length > 0) frame.Copy(RollBand(a, m, band));
  return frame;
}

}  // namespace slideshow
