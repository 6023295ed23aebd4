/*
 * Checks gdi::StretchBlt in its HALFTONE and COLORONCOLOR modes against pixels worked out by hand
 * and against two models written here. ReferenceAxis and ReferencePixel compute the ideal result
 * in doubles, which HALFTONE may miss by one level. IntegerAxis and IntegerHalftone repeat its
 * fixed-point arithmetic, rounding included, and must agree to the bit. The later tests cover
 * clipping, threads, source blocks, refusals and extreme offsets. Random sources come from fixed
 * seeds, so a failure repeats on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "SurfaceTesting.h"
#include "platform/gdi/Stretch.h"

namespace surftest {
namespace {

using gdi::COLORONCOLOR;
using gdi::HALFTONE;
using tk::Bitmap32;

// Stretches the whole of src over the whole of a new surface. The blue fill makes a pixel the
// stretch failed to write stand out, where black could pass for a result.
Bitmap32 Stretched(const Bitmap32& src, int dw, int dh, int mode) {
  Bitmap32 dst;
  dst.Allocate(dw, dh, 0x0000FF);
  EXPECT_TRUE(gdi::StretchBlt(dst, 0, 0, dw, dh, src, 0, 0, src.Width(), src.Height(), mode));
  return dst;
}

TEST(StretchBlt, SmallPicturesGiveTheDesignedPixels) {
  Bitmap32 checkerboard = Generated(4, 4, [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFu : 0u; });
  // Each pixel names its own place, 16 * row + column, so an expected value tells which pixel was
  // sampled: 17 is row 1, column 1, and 51 is row 3, column 3.
  Bitmap32 numbered = Generated(4, 4, [](int x, int y) { return uint32_t(16 * y + x); });
  struct Case {
    const char* name;
    Bitmap32 src;
    int dw, dh, mode;
    // Row by row from the top. Averages round to the nearest level: black and white in equal parts
    // give 127.5, hence Grey(128). For three pixels shrunk to two, the first result covers 1.5
    // source pixels, so it is 0 * 2/3 + 90 * 1/3 = 30.
    std::vector<uint32_t> expected;
  } cases[] = {
      {"checkerboard halved in HALFTONE: the averages",
       checkerboard,
       2,
       2,
       HALFTONE,
       {Grey(128), Grey(128), Grey(128), Grey(128)}},
      {"halved in COLORONCOLOR: the sampled pixels", numbered, 2, 2, COLORONCOLOR, {17, 19, 49, 51}},
      {"a third off across: overlap-weighted",
       Surface(3, 1, {Grey(0), Grey(90), Grey(180)}),
       2,
       1,
       HALFTONE,
       {Grey(30), Grey(150)}},
      {"grown: bilinear between pixel centres",
       Surface(2, 1, {Grey(0), Grey(255)}),
       4,
       1,
       HALFTONE,
       {Grey(0), Grey(64), Grey(191), Grey(255)}},
      {"grown in COLORONCOLOR: repeated pixels", Surface(2, 1, {1, 2}), 4, 1, COLORONCOLOR, {1, 1, 2, 2}},
      {"channels kept apart", Surface(2, 1, {0xFF0000, 0x0000FF}), 1, 1, HALFTONE, {0x800080}},
      {"shrunk across, grown down",
       Surface(2, 1, {Grey(10), Grey(30)}),
       1,
       3,
       HALFTONE,
       {Grey(20), Grey(20), Grey(20)}},
      {"one pixel spread over many", Surface(1, 1, {0x123456}), 3, 2, HALFTONE, std::vector<uint32_t>(6, 0x123456)},
      {"a long row shrunk to one pixel: its average",
       Generated(20000, 1, [](int x, int) { return x < 10000 ? 0u : 0xFFFFFFu; }),
       1,
       1,
       HALFTONE,
       {Grey(128)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap32 dst = Stretched(c.src, c.dw, c.dh, c.mode);
    EXPECT_EQ(dst.Pixels(), c.expected) << Dump(dst);
  }
}

// The same stretch in doubles: the area average when shrinking, bilinear between pixel centres
// (edges repeated) when growing, each axis by itself.
std::vector<double> ReferenceAxis(int s, int d, int j, std::vector<int>& index) {
  std::vector<double> weight;
  index.clear();
  // Equal sizes take this branch too: lo is then j and hi is j + 1, which leaves pixel j with the
  // full weight.
  if (s >= d) {
    double lo = double(j) * s / d, hi = double(j + 1) * s / d;
    for (int i = int(lo); i < s && i < hi; ++i) {
      double overlap = std::min(hi, i + 1.0) - std::max(lo, double(i));
      if (overlap <= 0) continue;
      index.push_back(i);
      weight.push_back(overlap / (hi - lo));
    }
    return weight;
  }
  // The position of the destination pixel's centre, counted from the centre of source pixel 0.
  // Growing 2 to 4, j = 1 gives 1.5 * 2 / 4 - 0.5 = 0.25, a quarter of the way to pixel 1.
  // Positions before the first centre are held at 0.
  double c = std::max(0.0, (j + 0.5) * s / d - 0.5);
  int i = int(c);
  // Past the last centre both entries name the last pixel, so the two weights still add up to 1
  // and the edge repeats.
  index = {i, std::min(i + 1, s - 1)};
  return {1 - (c - i), c - i};
}

// One channel of one pixel, chosen by shift. The axes are independent, so a source pixel's weight
// is the product of its two axis weights. Rounding happens once, at the end, while the integer
// filter also rounds in between; that is why the test allows one level of difference.
uint32_t ReferencePixel(const Bitmap32& src, int dw, int dh, int x, int y, int shift) {
  std::vector<int> ix, iy;
  std::vector<double> wx = ReferenceAxis(src.Width(), dw, x, ix), wy = ReferenceAxis(src.Height(), dh, y, iy);
  double sum = 0;
  for (size_t b = 0; b < iy.size(); ++b)
    for (size_t a = 0; a < ix.size(); ++a) sum += wx[a] * wy[b] * ((src.At(ix[a], iy[b]) >> shift) & 0xFF);
  return uint32_t(std::lround(sum));
}

TEST(StretchBlt, HalftoneFollowsTheReferenceWithinOneLevel) {
  std::mt19937 random(7);
  Bitmap32 src = Generated(13, 9, [&](int, int) { return random() & 0xFFFFFF; });
  // Against the 13 x 9 source these shrink both ways, grow both ways, shrink across while growing
  // down, and keep the width while shrinking down.
  struct Size {
    int w, h;
  } sizes[] = {{5, 4}, {3, 2}, {1, 1}, {29, 20}, {7, 17}, {13, 5}};
  for (const Size& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
    Bitmap32 dst = Stretched(src, size.w, size.h, HALFTONE);
    // Only the largest error is kept, so a bad filter gives one failure per size rather than one
    // for each pixel and channel.
    int worst = 0;
    for (int y = 0; y < size.h; ++y)
      for (int x = 0; x < size.w; ++x)
        for (int shift : {0, 8, 16}) {
          int got = (dst.At(x, y) >> shift) & 0xFF;
          worst = std::max(worst, std::abs(got - int(ReferencePixel(src, size.w, size.h, x, y, shift))));
        }
    EXPECT_LE(worst, 1);
  }
}

// The HALFTONE filter's integers done the plain way, one pixel and one tap at a time: 13-bit
// weights from rounded running totals (area) or the centre's distance (bilinear), down the
// columns kept to 8 fraction bits, then across.
std::vector<std::pair<int, int>> IntegerAxis(int64_t s, int64_t d, int64_t j) {
  // Full weight. The taps returned, pairs of source index and weight, add up to exactly this, so a
  // flat colour passes through unchanged.
  constexpr int64_t one = 1 << 13;
  std::vector<std::pair<int, int>> taps;
  if (s == d) return {{int(j), int(one)}};
  if (s > d) {
    // Measured in units where a source pixel is d long and a destination pixel s long, which keeps
    // both edges whole numbers.
    int64_t lo = j * s, hi = (j + 1) * s, done = 0;
    for (int64_t i = lo / d; i * d < hi; ++i) {
      // Rounds the total weight up to this pixel, not the pixel's own share, so rounding errors
      // cannot pile up. For s = 3, d = 2, j = 0 the totals are 5461 and 8192, giving weights 5461
      // and 2731. The last total is always 8192.
      int64_t upTo = ((std::min(hi, (i + 1) * d) - lo) * one + s / 2) / s;
      // Leading taps of weight zero are left out; one between other taps stays, and trailing ones
      // are removed after the loop.
      if (upTo > done || !taps.empty()) taps.push_back({int(i), int(upTo - done)});
      done = upTo;
    }
    while (taps.back().second == 0) taps.pop_back();
    return taps;
  }
  // The same centre as in ReferenceAxis, (j + 0.5) * s / d - 0.5, as a fraction. For s = 2, d = 4,
  // j = 1 it is 2 / 8, so the weights are 6144 and 2048.
  int64_t num = (2 * j + 1) * s - d, den = 2 * d;
  if (num <= 0) return {{0, int(one)}};
  int64_t far = ((num % den) * one + den / 2) / den;
  taps.push_back({int(num / den), int(one - far)});
  // Near the far end this index can be s, one past the block. IntegerHalftone then reads the
  // source pixel beside the block, or repeats the edge where the source ends.
  if (far > 0) taps.push_back({int(num / den + 1), int(far)});
  return taps;
}

Bitmap32 IntegerHalftone(const Bitmap32& src, int sx, int sy, int sw, int sh, int dw, int dh) {
  Bitmap32 dst;
  dst.Allocate(dw, dh);
  // Coordinates are relative to the block but clamped to the whole source, not to the block.
  auto at = [&](int x, int y) {
    return src.At(std::clamp(sx + x, 0, src.Width() - 1), std::clamp(sy + y, 0, src.Height() - 1));
  };
  for (int y = 0; y < dh; ++y) {
    auto down = IntegerAxis(sh, dh, y);
    for (int x = 0; x < dw; ++x) {
      uint32_t pixel = 0;
      for (int shift : {0, 8, 16}) {
        // Half of 1 << 21, so the final shift rounds to nearest. The 21 bits are 8 kept from the
        // columns plus 13 from the weights across.
        int64_t across = 1 << 20;
        for (auto [i, wx] : IntegerAxis(sw, dw, x)) {
          int64_t column = 0;
          for (auto [k, wy] : down) column += int64_t{wy} * ((at(i, k) >> shift) & 0xFF);
          // Drops 5 of the 13 fraction bits, rounded, to leave 8. This rounding comes between the
          // two passes, so going across first could give other pixels.
          across += wx * ((column + 16) >> 5);
        }
        // A channel of 255 comes out as 255 again and none can exceed it, so no channel spills
        // into the next.
        pixel |= uint32_t(across >> 21) << shift;
      }
      dst.Row(y)[x] = pixel;
    }
  }
  return dst;
}

// Odd sizes shrink, grow and keep each axis; the source's top bytes must not reach the result.
TEST(StretchBlt, HalftoneGivesThePlainIntegerFilterExactly) {
  std::mt19937 random(5);
  Bitmap32 src;
  src.Allocate(331, 97);
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x) src.Row(y)[x] = random();
  struct Case {
    const char* name;
    // The last case reaches column 345 and row 110 of a 331 x 97 source, so its right and bottom
    // parts come from repeated edge pixels.
    int sx, sy, sw, sh, dw, dh;
  } cases[] = {
      {"shrunk both ways", 0, 0, 331, 97, 37, 11},
      {"squeezed across only, as a sliding view", 0, 0, 331, 97, 23, 97},
      {"squeezed down only", 0, 0, 331, 97, 331, 13},
      {"a long run into one column", 0, 0, 331, 97, 1, 5},
      {"grown across, shrunk down", 0, 0, 331, 97, 517, 29},
      {"grown both ways from an odd block", 7, 3, 41, 17, 103, 61},
      {"shrunk by a hair", 0, 0, 331, 97, 329, 95},
      {"a block past the source's edges", 300, 80, 45, 30, 19, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap32 dst;
    dst.Allocate(c.dw, c.dh);
    ASSERT_TRUE(gdi::StretchBlt(dst, 0, 0, c.dw, c.dh, src, c.sx, c.sy, c.sw, c.sh, HALFTONE));
    Bitmap32 expected = IntegerHalftone(src, c.sx, c.sy, c.sw, c.sh, c.dw, c.dh);
    ASSERT_EQ(dst.Pixels(), expected.Pixels());
  }
}

TEST(StretchBlt, EqualSizesCopyExactlyInBothModes) {
  std::mt19937 random(3);
  Bitmap32 src = Generated(6, 5, [&](int, int) { return random() & 0xFFFFFF; });
  for (int mode : {HALFTONE, COLORONCOLOR}) {
    Bitmap32 dst = Stretched(src, 6, 5, mode);
    EXPECT_EQ(dst.Pixels(), src.Pixels());
  }
}

// Threads split the rows of large stretches; clipping draws part of the rows. Both must give the
// very pixels of the whole stretch.
TEST(StretchBlt, ClippedPartsAndThreadBandsMatchTheWholeStretch) {
  std::mt19937 random(11);
  Bitmap32 src = Generated(1500, 1100, [&](int, int) { return random() & 0xFFFFFF; });
  for (int mode : {HALFTONE, COLORONCOLOR}) {
    SCOPED_TRACE(mode);
    Bitmap32 whole = Stretched(src, 700, 900, mode);
    // Bands of 37 rows, drawn into a short surface that clips the rest away.
    for (int top = 0; top < 900; top += 37) {
      Bitmap32 band;
      band.Allocate(690, 37, 0x0000FF);
      // The block keeps its full 700 x 900 size and only its offset moves, so the scale stays the
      // same. Column 0 of the band is column 10 of the whole, and row y is row top + y.
      ASSERT_TRUE(gdi::StretchBlt(band, -10, -top, 700, 900, src, 0, 0, 1500, 1100, mode));
      // The last band starts at row 888 and holds only 12 rows of the stretch; the rows below them
      // are not compared.
      for (int y = 0; y < 37 && top + y < 900; ++y) {
        ASSERT_TRUE(std::equal(band.Row(y), band.Row(y) + 690, whole.Row(top + y) + 10)) << "row " << top + y;
      }
    }
  }
}

TEST(StretchBlt, SourceBlocksAndDestinationsInPlace) {
  Bitmap32 numbered = Generated(4, 4, [](int x, int y) { return uint32_t(16 * y + x); });
  // A block of the source, grown into a block of the destination.
  Bitmap32 dst;
  dst.Allocate(4, 3, 0);
  // The block is the single pixel at column 2, row 1, which is 16 + 2 = 18. The zeros around it
  // show that nothing outside the 2 x 2 target was touched.
  ASSERT_TRUE(gdi::StretchBlt(dst, 1, 1, 2, 2, numbered, 2, 1, 1, 1, COLORONCOLOR));
  EXPECT_EQ(dst.Pixels(), (std::vector<uint32_t>{0, 0, 0, 0, 0, 18, 18, 0, 0, 18, 18, 0})) << Dump(dst);
  // A source block past the edge repeats the edge.
  dst.Allocate(3, 1, 0);
  ASSERT_TRUE(gdi::StretchBlt(dst, 0, 0, 3, 1, numbered, 3, 0, 2, 1, COLORONCOLOR));
  EXPECT_EQ(dst.Pixels(), (std::vector<uint32_t>{3, 3, 3}));
  // Stretching a surface onto itself reads the source as it was.
  Bitmap32 self = numbered;
  // Written in place without care, column 1 would become 0 before columns 2 and 3 had read their 1
  // from it.
  ASSERT_TRUE(gdi::StretchBlt(self, 0, 0, 4, 4, self, 0, 0, 2, 2, COLORONCOLOR));
  EXPECT_EQ(self.Pixels(), (std::vector<uint32_t>{0, 0, 1, 1, 0, 0, 1, 1, 16, 16, 17, 17, 16, 16, 17, 17}))
      << Dump(self);
}

TEST(StretchBlt, RefusesWhatItCannotDrawAndTheRetryTakesTheOtherMode) {
  Bitmap32 src = Surface(2, 2, {1, 2, 3, 4}), dst, empty;
  dst.Allocate(2, 2, 0);
  struct Case {
    const char* name;
    Bitmap32* target;
    int dw, sw, mode;
  } cases[] = {
      {"empty destination", &empty, 2, 2, HALFTONE},
      {"zero width", &dst, 0, 2, HALFTONE},
      {"negative source width", &dst, 2, -2, HALFTONE},
      {"unknown mode", &dst, 1, 2, 0},
      {"a source block wider than any surface", &dst, 2, tk::kMaxSurfaceSide + 1, HALFTONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(gdi::StretchBlt(*c.target, 0, 0, c.dw, 2, src, 0, 0, c.sw, 2, c.mode));
  }
  EXPECT_FALSE(gdi::StretchBlt(dst, 0, 0, 1, 1, empty, 0, 0, 1, 1, HALFTONE));
  // Mode 0 is refused by StretchBlt, as the case above shows, so success here means that the
  // second try used another mode.
  EXPECT_TRUE(gdi::StretchBltRetrying(dst, 0, 0, 1, 1, src, 0, 0, 2, 2, 0));
  // The mean is 2.5, rounded up. The value 3 also tells the average from the untouched 0.
  EXPECT_EQ(dst.Pixels()[0], 3u);  // the average of 1, 2, 3, 4 (in HALFTONE)
  // A zero width is refused in either mode, so trying again does not help.
  EXPECT_FALSE(gdi::StretchBltRetrying(dst, 0, 0, 0, 1, src, 0, 0, 2, 2, HALFTONE));
  // A stretch clipped away entirely succeeds and draws nothing.
  EXPECT_TRUE(gdi::StretchBlt(dst, 5, 5, 2, 2, src, 0, 0, 1, 1, HALFTONE));
}

// Only the visible part of the destination block takes memory, and offsets at the ends of int
// clip without overflowing.
TEST(StretchBlt, HugeBlocksAndExtremeOffsetsDrawTheirVisiblePart) {
  Bitmap32 src = Surface(2, 2, {1, 2, 3, 4});
  struct Case {
    const char* name;
    // For the first case, destination column 0 is block column 2^27, exactly where source column 1
    // begins, hence 2 and 4. The whole block would take 2 GiB at four bytes a pixel. With INT_MAX
    // as an offset, adding the width would overflow an int.
    int dx, dw, sx, sw, mode;
    std::vector<uint32_t> expected;  // a 2 x 2 destination of 0s, the block 2 rows high
  } cases[] = {
      {"a block of 2^28 columns, its middle visible", -(1 << 27), 1 << 28, 0, 2, COLORONCOLOR, {2, 2, 4, 4}},
      {"a destination at INT_MIN", INT_MIN, 4, 0, 2, HALFTONE, {0, 0, 0, 0}},
      {"a destination at INT_MAX", INT_MAX, 4, 0, 2, HALFTONE, {0, 0, 0, 0}},
      {"a source at INT_MAX repeats the edge", 0, 2, INT_MAX, 1, HALFTONE, {2, 2, 4, 4}},
      {"a source at INT_MIN repeats the edge", 0, 2, INT_MIN, 1, HALFTONE, {1, 1, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap32 dst;
    dst.Allocate(2, 2, 0);
    // Must return true even when no part of the block is visible; the expected zeros are then the
    // fill from Allocate.
    EXPECT_TRUE(gdi::StretchBlt(dst, c.dx, 0, c.dw, 2, src, c.sx, 0, c.sw, 2, c.mode));
    EXPECT_EQ(dst.Pixels(), c.expected) << Dump(dst);
  }
}

}  // namespace
}  // namespace surftest
