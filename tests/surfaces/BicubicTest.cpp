#include "platform/gdi/Bicubic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "SurfaceTesting.h"

namespace surftest {
namespace {

using tk::Bitmap32;

uint32_t Channel(uint32_t pixel, int shift) {
  return (pixel >> shift) & 0xFF;
}

TEST(ResizeBicubic, AFlatColourStaysExactlyItselfAtAnySize) {
  const Bitmap32 flat = Generated(37, 23, [](int, int) { return 0x2A7FD3u; });
  const int sizes[][2] = {{37, 23}, {74, 46}, {111, 7}, {5, 60}, {1, 1}, {36, 22}, {152, 76}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
    Bitmap32 out;
    ASSERT_TRUE(gdi::ResizeBicubic(flat, out, size[0], size[1]));
    ASSERT_EQ(out.Width(), size[0]);
    ASSERT_EQ(out.Height(), size[1]);
    for (uint32_t pixel : out.Pixels()) ASSERT_EQ(pixel, 0x2A7FD3u);
  }
}

TEST(ResizeBicubic, EdgesAreSharpWithoutWrappingAndShrinkingAverages) {
  const Bitmap32 numbered = Generated(5, 4, [](int x, int y) { return uint32_t(0x010203 * (10 * y + x)); });
  Bitmap32 same;
  ASSERT_TRUE(gdi::ResizeBicubic(numbered, same, 5, 4));
  EXPECT_EQ(same.Pixels(), numbered.Pixels()) << Dump(same);

  // A black-to-white step enlarged: the kernel overshoots at the edge; clamped, the row rises
  // without ever wrapping round to a dark value beside the white.
  const Bitmap32 step = Generated(8, 1, [](int x, int) { return x < 4 ? 0u : 0xFFFFFFu; });
  Bitmap32 big;
  ASSERT_TRUE(gdi::ResizeBicubic(step, big, 32, 1));
  for (int x = 1; x < 32; ++x) ASSERT_GE(big.At(x, 0), big.At(x - 1, 0)) << Dump(big);
  EXPECT_EQ(big.At(0, 0), 0u);
  EXPECT_EQ(big.At(31, 0), 0xFFFFFFu);

  // A ramp doubled stays a ramp: output x sits at source (x + 0.5) / 2 - 0.5.
  const Bitmap32 ramp = Generated(64, 1, [](int x, int) { return uint32_t(4 * x) << 16; });
  Bitmap32 doubled;
  ASSERT_TRUE(gdi::ResizeBicubic(ramp, doubled, 128, 1));
  for (int x = 2; x < 126; ++x) {
    EXPECT_LE(std::abs(int(Channel(doubled.At(x, 0), 16)) - (4 * (x + 0.5) / 2 - 2)), 1) << x;
    EXPECT_EQ(doubled.At(x, 0) & 0xFFFF, 0u);  // the other channels stay black
  }

  // Thin white lines every 8 pixels, shrunk to an eighth: the kernel widens, so every source
  // pixel counts and each line shows as grey (a fixed 4-tap kernel would miss them all).
  const Bitmap32 lines = Generated(64, 4, [](int x, int) { return x % 8 ? 0u : 0xFFFFFFu; });
  Bitmap32 small;
  ASSERT_TRUE(gdi::ResizeBicubic(lines, small, 8, 1));
  for (int x = 1; x < 7; ++x) EXPECT_NEAR(int(Channel(small.At(x, 0), 8)), 32, 4) << Dump(small);
}

// The copies' pixels, locked by their FNV-1a hashes so that a faster kernel must give them exactly.
TEST(ResizeBicubic, OddSizesKeepTheirExactPixels) {
  uint32_t seed = 12345;
  Bitmap32 noise;
  noise.Allocate(131, 97);
  for (int y = 0; y < noise.Height(); ++y)
    for (int x = 0; x < noise.Width(); ++x) noise.Row(y)[x] = seed = seed * 1664525u + 1013904223u;
  struct Case {
    const char* name;
    int dw, dh;
    uint64_t hash;
  } cases[] = {
      {"grown 2.5 times", 328, 243, 15419477984421724343ull},
      {"grown to odd sizes", 301, 211, 2789225415430830703ull},
      {"shrunk", 47, 31, 76058104215513481ull},
      {"shrunk across, grown down", 60, 200, 12958608954884216643ull},
      {"grown across, shrunk down", 300, 40, 12009403675293931202ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap32 out;
    ASSERT_TRUE(gdi::ResizeBicubic(noise, out, c.dw, c.dh));
    uint64_t hash = 14695981039346656037ull;
    for (uint32_t pixel : out.Pixels()) hash = (hash ^ pixel) * 1099511628211ull;
    EXPECT_EQ(hash, c.hash);
  }
}

TEST(ResizeBicubic, RefusedSizesLeaveTheTargetAsItWas) {
  const Bitmap32 source = Generated(4, 4, [](int x, int) { return uint32_t(x); });
  const Bitmap32 kept = Generated(2, 2, [](int, int) { return 0x123456u; });
  struct Case {
    const char* name;
    Bitmap32 src;
    int width, height;
  };
  const Case cases[] = {
      {"no source", Bitmap32{}, 4, 4},
      {"no width", source, 0, 4},
      {"a negative height", source, 4, -1},
      {"wider than a surface", source, tk::kMaxSurfaceSide + 1, 1},
      {"more pixels than a surface", source, 20000, 20000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap32 target = kept;
    EXPECT_FALSE(gdi::ResizeBicubic(c.src, target, c.width, c.height));
    EXPECT_EQ(target.Pixels(), kept.Pixels());
  }
}

// A part is the whole copy's pixels there, whether the copy grows, shrinks or keeps a side, at the
// copy's edges (where the kernel folds back) and inside; the copy may be larger than any surface.
TEST(ResizeBicubic, APartHasTheWholeCopysPixelsAndLeavingTheCopyIsRefused) {
  const Bitmap32 noise =
      Generated(41, 29, [](int x, int y) { return uint32_t((x * 7919 + y * 104729) * 2654435761u); });
  struct Case {
    const char* name;
    int dw, dh, x, y, w, h;
  };
  const Case cases[] = {
      {"grown, top-left corner", 103, 77, 0, 0, 20, 15},       {"grown, inside", 103, 77, 40, 30, 23, 17},
      {"grown, bottom-right corner", 103, 77, 83, 62, 20, 15}, {"shrunk, inside", 17, 13, 5, 4, 7, 6},
      {"shrunk across, grown down", 17, 60, 0, 20, 17, 20},    {"the source's own size", 41, 29, 10, 3, 21, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap32 whole, part;
    ASSERT_TRUE(gdi::ResizeBicubic(noise, whole, c.dw, c.dh));
    ASSERT_TRUE(gdi::ResizeBicubicPart(noise, c.dw, c.dh, c.x, c.y, c.w, c.h, part));
    ASSERT_EQ(part.Width(), c.w);
    ASSERT_EQ(part.Height(), c.h);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) ASSERT_EQ(part.At(x, y), whole.At(c.x + x, c.y + y)) << x << "," << y;
  }

  Bitmap32 corner;
  ASSERT_TRUE(gdi::ResizeBicubicPart(noise, 100000, 100000, 99990, 0, 10, 10, corner));
  EXPECT_EQ(corner.Width(), 10);

  const Bitmap32 kept = Generated(2, 2, [](int, int) { return 0x123456u; });
  const Case refused[] = {
      {"past the right edge", 103, 77, 90, 0, 20, 15},
      {"above the top", 103, 77, 0, -1, 20, 15},
      {"no width", 103, 77, 0, 0, 0, 15},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    Bitmap32 target = kept;
    EXPECT_FALSE(gdi::ResizeBicubicPart(noise, c.dw, c.dh, c.x, c.y, c.w, c.h, target));
    EXPECT_EQ(target.Pixels(), kept.Pixels());
  }
}

}  // namespace
}  // namespace surftest
