#pragma once

#include "imaging/PageRotation.h"

// Composing a pair of pages as arithmetic: which page comes first and how the two stand, the gap
// between them, the size of a target made for them and where each page goes. No surface is
// touched here. Sizes of pages and targets are pixels unless twips are named.
namespace viewer {

// Whether a target of this many pixels may be composed: 16,383 a side and 2^26 in all.
bool WithinComposeCap(int width, int height);

// How a pair stands. Reading right to left puts page 2 first (left or top); a quarter turn of the
// view exchanges side by side and stacked; a half turn and an anticlockwise quarter exchange the
// pages again.
struct PairArrangement {
  bool secondFirst = false;
  bool stacked = false;
};
PairArrangement ArrangePair(bool rightToLeft, bool stackedItem, PageRotation viewRotation);

// The gap, in pixels, of a target whose extent (pixels, across the spine) already includes it:
// a hundredth of the pages' combined extent.
int GapInTarget(double extent);

// A page as drawn: its natural size and its own scale on top of the zoom.
struct PageScale {
  double width = 0, height = 0;
  double factor = 1;
};

// The target made for a pair (set size): its outer size in twips and the gap in pixels. `first`
// and `second` are the pages in drawing order, their sizes in twips.
struct PairTarget {
  double width = 0, height = 0;
  int gap = 0;
};
PairTarget SizeTargetForPair(const PageScale& first, const PageScale& second, double zx, double zy, bool stacked,
                             bool gapOn, double twipsPerPixelX, double twipsPerPixelY);

// Where a page goes on the target.
struct PagePlace {
  int x = 0, y = 0, width = 0, height = 0;
};
struct PairPlaces {
  PagePlace first, second;
  double spine = 0;  // the middle of the gap, from the left (top when stacked)
};
// The pair in drawing order on a targetWidth x targetHeight target: the first at the start, the
// second after it and the gap, each centred across.
PairPlaces PlacePair(const PageScale& first, const PageScale& second, double zx, double zy, bool stacked, int gap,
                     int targetWidth, int targetHeight);

// The spine shadow's reach: shorter when margins are cut and no gap separates the pages.
double ShadowExtent(bool reducedMargins, bool gapOn);

// How many pixels the spine shadow reaches on each side of a spine at `position` of a picture
// `size` long: `extent` (within 0..1) of the distance to the nearer edge, truncated; 0 where the
// spine lies outside the picture.
int SpineShadowReach(int size, int position, double extent);

// A run of pixels [lo, hi) along one axis; empty when hi <= lo.
struct PixelSpan {
  int lo = 0, hi = 0;
};
// The part of a run `size` long at `offset` that lies within [0, limit), counted from the run's
// start.
PixelSpan VisibleSpan(int offset, int size, int limit);
// The pixels of a source `source` long that a stretch over `drawn` pixels reads for the drawn
// pixels [from, to), with a margin that covers every filter's reach; within the source.
PixelSpan SourceSpan(int from, int to, int source, int drawn);

}  // namespace viewer
