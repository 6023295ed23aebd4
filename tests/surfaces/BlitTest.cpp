/*
 * Checks exact pixel results for the surface type and for the routines that fill, copy, blend and
 * convert its pixels. Tables of named cases drive many of the tests, and SCOPED_TRACE adds the
 * case's name to a failure. Colours are written 0xRRGGBB, and a surface is expected to hold zero
 * in the byte above them. Small surfaces have their expected pixels written out row by row, while
 * page-sized buffers are checked by address, by corner pixels or by counting mismatches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "SurfaceTesting.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Stretch.h"
#include "platform/surface/PixelRuns.h"

namespace surftest {
namespace {

using tk::Bitmap32;

TEST(Surface, SizesBeyondTheLimitsAreRefusedBeforeAllocating) {
  struct Case {
    const char* name;
    int width, height;
    bool made;
  } cases[] = {
      {"one pixel", 1, 1, true},
      {"widest", tk::kMaxSurfaceSide, 1, true},
      {"the whole pixel budget", 1 << 14, 1 << 13, true},
      {"empty", 0, 5, false},
      {"negative", -3, 5, false},
      {"a side too long", tk::kMaxSurfaceSide + 1, 1, false},
      {"too many pixels", 1 << 14, 1 << 14, false},
      {"overflowing int", 1 << 30, 1 << 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Bitmap32::SizeAllowed(c.width, c.height), c.made);
    // The budget case has 2^14 * 2^13 = 2^27 pixels, 512 MB, so only SizeAllowed is tested for it.
    // Refused sizes do go on to Allocate, which must turn them down without reserving memory.
    if (c.made && int64_t{c.width} * c.height > (1 << 20)) continue;  // not worth the memory here
    Bitmap32 s;
    // The surface starts with pixels of its own, so Empty() after a refusal shows that the old
    // ones were dropped too.
    s.Allocate(2, 2, 0x123456);  // a failed allocation leaves nothing behind
    EXPECT_EQ(s.Allocate(c.width, c.height, 0xFF00FF00u), c.made);
    EXPECT_EQ(s.Empty(), !c.made);
    if (c.made) {
      EXPECT_EQ(s.PixelCount(), size_t(c.width) * c.height);
      EXPECT_EQ(s.At(0, 0), 0x0000FF00u);  // the top byte never set
    } else {
      EXPECT_TRUE(s.Empty());
    }
  }
  EXPECT_EQ(tk::MakePicture(Bitmap32{}), nullptr);
}

// A copy of a surface shares its pixels; whatever writes into the copy gives it pixels of its own
// first, and the original stays as it was.
TEST(Surface, CopiesShareTheirPixelsUntilOneIsWritten) {
  const Bitmap32 other = Surface(2, 2, {9, 9, 9, 9});
  const std::vector<uint32_t> pixel(4, 0x00ABCDEF);
  struct Case {
    const char* name;
    std::function<void(Bitmap32&)> write;
  } cases[] = {
      {"FillRect", [](Bitmap32& s) { gdi::FillRect(s, 0, 0, 1, 1, 7); }},
      {"BitBlt from another", [&](Bitmap32& s) { gdi::BitBlt(s, 0, 0, 2, 1, other, 0, 0); }},
      {"BitBlt within", [](Bitmap32& s) { gdi::BitBlt(s, 0, 1, 2, 1, s, 0, 0); }},
      {"SetBitmapBits", [&](Bitmap32& s) { gdi::SetBitmapBits(s, 16, pixel.data()); }},
      {"AlphaBlend", [&](Bitmap32& s) { gdi::AlphaBlendPremultiplied(s, 0, 0, pixel.data(), 2, 2); }},
      {"StretchBlt HALFTONE", [&](Bitmap32& s) { gdi::StretchBlt(s, 0, 0, 2, 2, other, 0, 0, 1, 1, gdi::HALFTONE); }},
      {"StretchBlt COLORONCOLOR",
       [&](Bitmap32& s) { gdi::StretchBlt(s, 0, 0, 2, 2, other, 0, 0, 1, 1, gdi::COLORONCOLOR); }},
      {"StretchBlt within", [](Bitmap32& s) { gdi::StretchBlt(s, 0, 0, 2, 2, s, 0, 0, 1, 1, gdi::HALFTONE); }},
      {"Allocate at the same size", [](Bitmap32& s) { s.Allocate(2, 2, 5); }},
      {"a row written", [](Bitmap32& s) { s.Row(1)[0] = 8; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bitmap32 original = Surface(2, 2, {1, 2, 3, 4});
    Bitmap32 copy = original;
    // Without this check a copy that was never shared would pass the test below for the wrong
    // reason.
    EXPECT_TRUE(copy.SharesPixelsWith(original));
    c.write(copy);
    EXPECT_FALSE(copy.SharesPixelsWith(original));
    EXPECT_EQ(original.Pixels(), (std::vector<uint32_t>{1, 2, 3, 4}));
    // Getting its own buffer is not enough: the write must have landed in it. Each case therefore
    // changes at least one pixel, as "BitBlt within" copies the top row down and turns {1, 2, 3,
    // 4} into {1, 2, 1, 2}.
    EXPECT_NE(copy.Pixels(), original.Pixels());
  }
  // Reading never copies, and a buffer no other surface holds is written in place.
  Bitmap32 alone = Surface(2, 2, {1, 2, 3, 4});
  // The address is taken through a const view, so asking for it counts as reading and does not
  // disturb what is being measured.
  const uint32_t* before = std::as_const(alone).Data();
  EXPECT_EQ(gdi::GetBitmapBits(alone, 16, std::vector<uint32_t>(4).data()), 16);
  gdi::FillRect(alone, 0, 0, 2, 2, 6);
  ASSERT_TRUE(alone.Allocate(2, 2, 8));
  EXPECT_EQ(std::as_const(alone).Data(), before);
}

// A page-sized buffer let go by every surface is handed to the next surface it can hold, and only
// then: one still shared, or too small, is never given out.
TEST(Surface, ReleasedPageBuffersAreHandedOnOnlyOnceNothingHoldsThem) {
  constexpr int kWidth = 2048, kHeight = 2500;  // 20 MB, an odd size no other test makes
  struct Case {
    const char* name;
    bool keepACopy;
    int nextHeight;
    bool sameBuffer;
  } cases[] = {
      {"the same size", false, kHeight, true},
      {"a smaller page", false, kHeight - 300, true},
      {"a larger page", false, kHeight + 300, false},
      {"still shared with a copy", true, kHeight, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap32 first;
    ASSERT_TRUE(first.Allocate(kWidth, kHeight, 0x111111));
    const uint32_t* buffer = std::as_const(first).Data();
    // The copy is a second holder, so the Release below does not free the buffer in that case.
    Bitmap32 copy = c.keepACopy ? first : Bitmap32{};
    first.Release();
    Bitmap32 next;
    ASSERT_TRUE(next.Allocate(kWidth, c.nextHeight, 0x222222));
    // `buffer` is only compared as an address, never read, because `first` has already let go of
    // it.
    EXPECT_EQ(std::as_const(next).Data() == buffer, c.sameBuffer);
    // The last pixel shows that a reused buffer was filled anew up to the end of the new size.
    EXPECT_EQ(next.At(kWidth - 1, c.nextHeight - 1), 0x222222u);
    if (c.keepACopy) {
      // The old colour at both ends shows that `next` wrote nothing into the buffer the copy still
      // holds.
      EXPECT_EQ(copy.At(0, 0), 0x111111u);
      EXPECT_EQ(copy.At(kWidth - 1, kHeight - 1), 0x111111u);
    }
  }
}

// Runs of a page's size take another road (split over threads, past the caches) than short ones:
// both write every pixel of the run and nothing beside it, whatever the alignment.
TEST(PixelRuns, FillAndCopyWriteExactlyTheRun) {
  // Counted in pixels, so 4 MB. The cases lie well below it, one pixel below, exactly on it and
  // beyond it.
  const size_t kStreaming = size_t{1} << 20;
  struct Case {
    const char* name;
    // outShift counts whole pixels but inShift counts bytes, so an input run can start off a
    // 4-byte boundary.
    size_t pixels, outShift, inShift;
  } cases[] = {
      {"short", 37, 1, 3},
      {"just below a long run", kStreaming - 1, 0, 1},
      {"a long run", kStreaming, 3, 0},
      {"a long odd run, unaligned", 3 * kStreaming + 13, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t guard = 0xDEADBEEF;
    // Guard pixels surround the run: outShift of them before it and one after. The short case has
    // 1 + 37 + 1 = 39.
    std::vector<uint32_t> out(c.pixels + c.outShift + 1, guard);
    tk::FillPixels(out.data() + c.outShift, c.pixels, 0x00123456);
    // Counting over the whole buffer catches a pixel missed in the run as well as one written
    // before it.
    EXPECT_EQ(std::count(out.begin(), out.end(), 0x00123456u), std::ptrdiff_t(c.pixels));
    EXPECT_EQ(out[c.outShift + c.pixels], guard);

    // One spare pixel gives 4 extra bytes, enough for the largest inShift of 3.
    std::vector<unsigned char> in((c.pixels + 1) * 4);
    // The pattern also varies the top bytes, so clearing and setting them both show. With no shift
    // on a little-endian machine the first pixel is 0x160F0801, which becomes 0x000F0801 or
    // 0xFF0F0801.
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<unsigned char>(i * 7 + 1);
    const struct {
      void (*copy)(uint32_t*, const void*, size_t);
      uint32_t keep, set;  // each pixel becomes (p & keep) | set
    } copies[] = {{tk::CopyPixelsClearingTopBytes, 0x00FFFFFFu, 0}, {tk::CopyPixelsSettingTopBytes, ~0u, 0xFF000000u}};
    for (const auto& copy : copies) {
      std::fill(out.begin(), out.end(), guard);
      copy.copy(out.data() + c.outShift, in.data() + c.inShift, c.pixels);
      // Mismatches are summed and checked once, as a failure for each of millions of pixels would
      // flood the output.
      size_t wrong = 0;
      for (size_t i = 0; i < c.pixels; ++i) {
        uint32_t expected;
        // memcpy reads the pixel from an address that may not be aligned for uint32_t.
        std::memcpy(&expected, in.data() + c.inShift + 4 * i, 4);
        wrong += out[c.outShift + i] != ((expected & copy.keep) | copy.set);
      }
      EXPECT_EQ(wrong, 0u);
      EXPECT_EQ(out[c.outShift + c.pixels], guard);
      // With no shift the run starts at the buffer's first element and there is no guard before
      // it.
      if (c.outShift > 0) {
        EXPECT_EQ(out[c.outShift - 1], guard);
      }
    }
  }
}

// Cutting one surface's block moves the other's start by the same amount. From source column -1
// the first column is lost and the pixel 1 lands in column 1, not 0. With the destination at -1
// the copy starts at source column 1 instead, giving 2, 3. BitBlt returns false when nothing is
// left. In the INT_MAX case, skipping the missing source column would move the destination to
// INT_MAX + 1, which an int cannot hold.
TEST(BitBlt, CopiesClippedToBothSurfaces) {
  Bitmap32 src = Surface(3, 2, {1, 2, 3, 4, 5, 6});
  struct Case {
    const char* name;
    int dx, dy, w, h, sx, sy;
    bool copied;
    std::vector<uint32_t> expected;  // a 4 x 3 destination of 0s
  } cases[] = {
      {"all of it", 1, 1, 3, 2, 0, 0, true, {0, 0, 0, 0, 0, 1, 2, 3, 0, 4, 5, 6}},
      {"past the right and bottom", 2, 2, 3, 2, 0, 0, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}},
      {"from a negative destination", -1, -1, 3, 2, 0, 0, true, {5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"from a negative source", 0, 0, 3, 2, -1, 0, true, {0, 1, 2, 0, 0, 4, 5, 0, 0, 0, 0, 0}},
      {"beyond the source", 0, 0, 2, 2, 2, 1, true, {6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"nothing left", 4, 0, 3, 2, 0, 0, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"empty block", 0, 0, 0, 2, 0, 0, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"a source at INT_MIN", 0, 0, 3, 2, INT_MIN, 0, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"a destination at INT_MIN", INT_MIN, INT_MIN, 3, 2, 0, 0, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"a destination pushed past INT_MAX", INT_MAX, 0, 3, 2, -1, 0, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"a block as large as int", -1, 0, INT_MAX, INT_MAX, 0, 0, true, {2, 3, 0, 0, 5, 6, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap32 dst;
    dst.Allocate(4, 3);
    EXPECT_EQ(gdi::BitBlt(dst, c.dx, c.dy, c.w, c.h, src, c.sx, c.sy), c.copied);
    EXPECT_EQ(dst.Pixels(), c.expected) << Dump(dst);
  }
}

TEST(BitBlt, MovesOverlappingBlocksWithinOneSurface) {
  // Each pixel's value names its origin: 21 comes from row 2, column 1.
  auto start = [] { return Generated(4, 4, [](int x, int y) { return uint32_t(10 * y + x); }); };
  Bitmap32 down = start();
  // Moving down needs the lower rows copied first. Going from the top, row 1 would become {10, 0,
  // 1, 2} before it is read, and row 2 would get 10, 0, 1 instead of 10, 11, 12.
  gdi::BitBlt(down, 1, 1, 3, 3, down, 0, 0);
  EXPECT_EQ(down.Pixels(), (std::vector<uint32_t>{0, 1, 2, 3, 10, 0, 1, 2, 20, 10, 11, 12, 30, 20, 21, 22}))
      << Dump(down);
  Bitmap32 up = start();
  // Moving up needs the opposite order: from the bottom, row 1 would receive 32, 33, 23 instead of
  // 21, 22, 23.
  gdi::BitBlt(up, 0, 0, 3, 3, up, 1, 1);
  EXPECT_EQ(up.Pixels(), (std::vector<uint32_t>{11, 12, 13, 3, 21, 22, 23, 13, 31, 32, 33, 23, 30, 31, 32, 33}))
      << Dump(up);
}

TEST(FillRect, FillsTheClippedBlockWithThePixelValue) {
  Bitmap32 dst;
  dst.Allocate(3, 2, 7);
  // Columns -1 to 1 and rows 1 to 5 clip to columns 0 and 1 of row 1, and the value loses its 0xFF
  // top byte.
  gdi::FillRect(dst, -1, 1, 3, 5, 0xFFABCDEFu);
  EXPECT_EQ(dst.Pixels(), (std::vector<uint32_t>{7, 7, 7, 0xABCDEF, 0xABCDEF, 7}));
  // Offsets at the ends of int clip without overflowing.
  gdi::FillRect(dst, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1);
  gdi::FillRect(dst, INT_MAX, 0, INT_MAX, 1, 1);
  // Neither call may touch a pixel: the first block ends at INT_MIN + INT_MAX = -1, and the second
  // starts far right of the surface, with a far edge that does not fit in an int.
  EXPECT_EQ(dst.Pixels(), (std::vector<uint32_t>{7, 7, 7, 0xABCDEF, 0xABCDEF, 7}));
}

TEST(BitmapBits, RoundTripExactlyAndClearTheTopByte) {
  Bitmap32 s;
  s.Allocate(3, 2);
  std::vector<uint32_t> in{0x00000000, 0x00FFFFFF, 0x00123456, 0xFF010203, 0x80FEDCBA, 0x00800080};
  // Counts and results are in bytes: 3 * 2 pixels of 4 bytes make 24.
  EXPECT_EQ(gdi::SetBitmapBits(s, 24, in.data()), 24);
  EXPECT_EQ(s.Pixels(), (std::vector<uint32_t>{0, 0xFFFFFF, 0x123456, 0x010203, 0xFEDCBA, 0x800080}));
  std::vector<uint32_t> out(6, 0xDEADBEEF);
  EXPECT_EQ(gdi::GetBitmapBits(s, 24, out.data()), 24);
  EXPECT_EQ(out, s.Pixels());
  EXPECT_EQ(gdi::BitsPerPixel(s), 32);

  // Counts larger than the surface copy what there is; smaller ones copy a prefix.
  std::vector<uint32_t> big(8, 0);
  EXPECT_EQ(gdi::GetBitmapBits(s, 1000, big.data()), 24);
  // 8 bytes are two pixels, so the third keeps its earlier value.
  EXPECT_EQ(gdi::SetBitmapBits(s, 8, std::vector<uint32_t>{9, 9}.data()), 8);
  EXPECT_EQ(s.Pixels()[1], 9u);
  EXPECT_EQ(s.Pixels()[2], 0x123456u);
}

// The source is already multiplied by its alpha, so a channel is source + background * (255 -
// alpha) / 255, rounded and capped at 255. Half red over white: alpha 128 leaves 127 of the white,
// so red is 128 + 127 = 255 and the others are 127, 0x7F. Over grey 100 the share is 49.8, rounded
// to 50, 0x32.
TEST(AlphaBlend, DrawsPremultipliedPixelsOverTheBackground) {
  struct Case {
    const char* name;
    uint32_t source, background, expected;
  } cases[] = {
      {"transparent keeps the background", 0x00000000, 0xFFFFFF, 0xFFFFFF},
      {"opaque replaces it", 0xFF102030, 0xFFFFFF, 0x102030},
      {"half red over white", 0x80800000, 0xFFFFFF, 0xFF7F7F},
      {"half black over grey", 0x80000000, 0x646464, 0x323232},
      {"no channel passes 255", 0x80FFFFFF, 0xFFFFFF, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap32 dst;
    dst.Allocate(2, 1, c.background);
    gdi::AlphaBlendPremultiplied(dst, 1, 0, &c.source, 1, 1);
    // The image is drawn at column 1, so column 0 must keep the background.
    EXPECT_EQ(dst.Pixels()[0], c.background);
    EXPECT_EQ(dst.Pixels()[1], c.expected);
  }
  Bitmap32 dst;
  dst.Allocate(2, 2, 0);
  std::vector<uint32_t> image{0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
  // Only the image's top right pixel falls on the surface, at column 0 of row 1, which is index 2.
  gdi::AlphaBlendPremultiplied(dst, -1, 1, image.data(), 2, 2);
  EXPECT_EQ(dst.Pixels(), (std::vector<uint32_t>{0, 0, 2, 0}));
}

TEST(cDIBSection, HoldsBottomUpPaddedRowsAndComesBackExactly) {
  Bitmap32 s = Surface(3, 2, {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112});
  gdi::cDIBSection dib;
  ASSERT_TRUE(dib.FromSurface(s));
  // Three pixels of 3 bytes make 9, padded to the next multiple of 4.
  EXPECT_EQ(dib.stride, 12);
  // The bottom row comes first and each pixel is stored blue, green, red: 0x0A0B0C becomes 0C 0B
  // 0A.
  std::vector<uint8_t> expected{0x0C, 0x0B, 0x0A, 0x0F, 0x0E, 0x0D, 0x12, 0x11, 0x10, 0, 0, 0,
                                0x03, 0x02, 0x01, 0x06, 0x05, 0x04, 0x09, 0x08, 0x07, 0, 0, 0};
  EXPECT_EQ(dib.bytes, expected);
  Bitmap32 back;
  ASSERT_TRUE(dib.ToSurface(back));
  EXPECT_EQ(back.Pixels(), s.Pixels());
  // An empty section and an empty surface are both refused with false.
  EXPECT_FALSE(gdi::cDIBSection{}.ToSurface(back));
  EXPECT_FALSE(dib.FromSurface(Bitmap32{}));
}

}  // namespace
}  // namespace surftest
