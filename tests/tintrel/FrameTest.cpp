// What every export shares: the channel split, the grey value, the guard and the results.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "libs/tintrel/Pixel.h"
#include "libs/tintrel/tintrel.h"
#include "tintrel/Pictures.h"

// The definition is compiled as C, so the declaration needs C linkage or the linker would look for
// a mangled C++ name. The wrapper fixes the picture at 2 x 1, so both buffers must hold two
// values.
extern "C" int32_t TintrelHalfTurnFromC(const int32_t* source, int32_t* destination);

namespace {

using namespace tintreltest;

// Neither function takes a guard argument. The version number also tells this library from the
// partial one used by the loader tests, which answers 7.
TEST(TintrelFrame, LibraryAnswersWithoutGuard) {
  EXPECT_EQ(tintrel_TestLibrary(), 1);
  EXPECT_EQ(tintrel_GetVersion(), 108);
}

// A half turn of a single row reverses it, so {1, 2} must come back as {2, 1}.
TEST(TintrelFrame, CallableFromC) {
  const int32_t source[2] = {1, 2};
  int32_t turned[2] = {kUntouched, kUntouched};
  EXPECT_EQ(TintrelHalfTurnFromC(source, turned), 1);
  EXPECT_EQ(turned[0], 2);
  EXPECT_EQ(turned[1], 1);
}

// The value is unsigned so that literals with the top bit set fit; the test casts it to the signed
// pixel type.
struct SplitCase {
  const char* name;
  uint32_t value;
  int32_t r, g, b;
};

// Top bytes 00 and FF leave the low three bytes as the colour. Read as signed numbers, the others
// lie outside that range: 01 to 7F are above 0xFFFFFF and give white, 80 to FE are below
// 0xFF000000 and give black. The cases take both ends of each range.
TEST(TintrelFrame, SplitColourReadsTopByte) {
  const SplitCase cases[] = {
      {"plain", 0x00123456, 0x12, 0x34, 0x56},
      {"top byte FF like low bytes", 0xFF123456, 0x12, 0x34, 0x56},
      {"top byte 01 is white", 0x01000000, 255, 255, 255},
      {"top byte 7F is white", 0x7F000001, 255, 255, 255},
      {"top byte 80 is black", 0x80000000, 0, 0, 0},
      {"top byte FE is black", 0xFEFFFFFF, 0, 0, 0},
      {"FF white", 0xFFFFFFFF, 255, 255, 255},
      {"FF black", 0xFF000000, 0, 0, 0},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t v = static_cast<int32_t>(c.value);
    const tintrel::Rgb rgb = tintrel::SplitColour(v);
    EXPECT_EQ(rgb.r, c.r);
    EXPECT_EQ(rgb.g, c.g);
    EXPECT_EQ(rgb.b, c.b);
    // An export reads the same: a flip that adds nothing writes the split value back packed.
    int32_t out = kUntouched;
    // A 1 x 1 picture has nowhere to move its pixel and the amount is 0, so only the split and the
    // packing can change the value. The colour 0xABCDEF matches none of the cases.
    ASSERT_EQ(tintrel_FlipMoreBrightness(TINTREL_GUARD, 0x0ABCDEF, TINTREL_FLIP_MIRROR, 0, 1, 1, &v, &out), 1);
    // The packed result has a zero top byte: 0xFF123456 comes back as 0x00123456, and 0x7F000001
    // as 0x00FFFFFF.
    EXPECT_EQ(out, (c.r << 16) | (c.g << 8) | c.b);
  }
}

struct GreyCase {
  const char* name;
  int32_t pixel;
  int32_t grey;
};

// The values fit the weights 0.222, 0.707 and 0.071 with the fraction dropped: green 180.285 gives
// 180, red 56.61 gives 56, blue 18.105 gives 18. White gives 254 and 128 gives 127, so a version
// that rounds to nearest would fail here.
TEST(TintrelFrame, TruncatedGreyIsExact) {
  const GreyCase cases[] = {
      {"green", 0x00FF00, 180},    {"red", 0xFF0000, 56},       {"blue", 0x0000FF, 18}, {"white", 0xFFFFFF, 254},
      {"mid grey", 0x808080, 127}, {"near black", 0x010101, 0}, {"black", 0x000000, 0},
  };
  for (const GreyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tintrel::TruncatedGrey(tintrel::SplitColour(c.pixel)), c.grey);
  }
}

// One call of each pixel export on a 4 x 3 picture, writing into `out` (12 values, plus two
// more for CropMarg's sizes), with the given guard, width and height.
struct ExportCall {
  const char* name;
  // One common signature lets the tests loop over exports whose own parameter lists differ. The
  // in-place exports ignore `in` and work on `out` alone.
  std::function<int32_t(int32_t guard, int32_t w, int32_t h, std::vector<int32_t>& in, std::vector<int32_t>& out)> call;
};

// Callers must supply 12 input and 14 output values, whatever sizes they pass. An entry added here
// is run by both the guard test and the empty picture test.
std::vector<ExportCall> PixelExports() {
  return {
      {"Rotate", [](int32_t guard, int32_t w, int32_t h, auto& in,
                    auto& out) { return tintrel_Rotate(guard, TINTREL_ROTATE_HALF, w, h, in.data(), out.data()); }},
      {"CropMarg",
       [](int32_t guard, int32_t w, int32_t h, auto& in, auto& out) {
         // The two sizes go behind the 12 pixels, so a stray pixel write and a size report can be
         // told apart.
         return tintrel_CropMarg(guard, w, h, in.data(), 0.003, 0.1, 10, 4, 2, 0.02, 0.06, 1500, 3, &out[12], &out[13],
                                 out.data());
       }},
      {"FlipMoreBrightness",
       [](int32_t guard, int32_t w, int32_t h, auto& in, auto& out) {
         return tintrel_FlipMoreBrightness(guard, -1, TINTREL_FLIP_UPSIDE_DOWN, 20, w, h, in.data(), out.data());
       }},
      {"AddShadow in place", [](int32_t guard, int32_t w, int32_t h, auto&,
                                auto& out) { return tintrel_AddShadow(guard, w, h, 1, 1, 200, 1.0, out.data()); }},
      {"AverageBackColour reads only",
       [](int32_t guard, int32_t w, int32_t h, auto& in, auto&) {
         // This export returns a colour instead of a status, so any colour other than 0 is folded
         // to 1. A refused call then gives 0 like the other entries.
         return tintrel_AverageBackColour(guard, 0.01, 0.0, 1.1, w, h, in.data()) == 0 ? 0 : 1;
       }},
      {"NormalizeColorsBrightSaturationSmooth",
       [](int32_t guard, int32_t w, int32_t h, auto& in, auto& out) {
         return tintrel_NormalizeColorsBrightSaturationSmooth(guard, 0, 1, 1.25, w, h, 1.35, 10, 0.5, 0.06, 0.06, 1.2,
                                                              w * h, in.data(), out.data());
       }},
      {"NormalizeColorsBrightSaturation",
       [](int32_t guard, int32_t w, int32_t h, auto& in, auto& out) {
         // Exports without a width and height get only the product, so a 4 x -3 picture reaches
         // them as a count of -12.
         return tintrel_NormalizeColorsBrightSaturation(guard, 1.35, 10, 0.5, 0.06, 0.06, 1.2, w * h, in.data(),
                                                        out.data());
       }},
      {"NormalizeColorsBright",
       [](int32_t guard, int32_t w, int32_t h, auto& in, auto& out) {
         return tintrel_NormalizeColorsBright(guard, 1.35, 10, 0.06, 0.06, 1.2, w * h, in.data(), out.data());
       }},
      {"NormalizeColors",
       [](int32_t guard, int32_t w, int32_t h, auto& in, auto& out) {
         return tintrel_NormalizeColors(guard, 1.35, 0.06, 0.06, 1.2, w * h, in.data(), out.data());
       }},
      {"GreyScale", [](int32_t guard, int32_t w, int32_t h, auto& in,
                       auto& out) { return tintrel_GreyScale(guard, w * h, in.data(), out.data()); }},
      {"BlackWhite", [](int32_t guard, int32_t w, int32_t h, auto& in,
                        auto& out) { return tintrel_BlackWhite(guard, w * h, in.data(), out.data()); }},
      {"ChangeSaturation",
       [](int32_t guard, int32_t w, int32_t h, auto& in, auto& out) {
         return tintrel_ChangeSaturation(guard, w * h, in.data(), 0.5, out.data());
       }},
      {"ChangeBrigtness", [](int32_t guard, int32_t w, int32_t h, auto& in,
                             auto& out) { return tintrel_ChangeBrigtness(guard, 20, w * h, in.data(), out.data()); }},
      {"ChangeRelativeBrigtness",
       [](int32_t guard, int32_t w, int32_t h, auto& in, auto& out) {
         return tintrel_ChangeRelativeBrigtness(guard, 0.3, w * h, in.data(), out.data());
       }},
      {"ChangeBlackRGB in place", [](int32_t guard, int32_t w, int32_t h, auto&,
                                     auto& out) { return tintrel_ChangeBlackRGB(guard, 0x336699, w * h, out.data()); }},
      {"ChangeWhiteRGB in place", [](int32_t guard, int32_t w, int32_t h, auto&,
                                     auto& out) { return tintrel_ChangeWhiteRGB(guard, 0x336699, w * h, out.data()); }},
      {"Smooth", [](int32_t guard, int32_t w, int32_t h, auto& in,
                    auto& out) { return tintrel_Smooth(guard, 1, 1, 4.0, w, h, in.data(), out.data()); }},
  };
}

// The guard is off by one while all other arguments are valid, so the refusal can only come from
// the guard. Comparing all 14 output values also covers CropMarg's size slots.
TEST(TintrelFrame, WrongGuardTouchesNothing) {
  for (const ExportCall& e : PixelExports()) {
    SCOPED_TRACE(e.name);
    // Twelve different values make even a reordering of the input visible.
    std::vector<int32_t> in = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::vector<int32_t> out(14, kUntouched);
    const std::vector<int32_t> inBefore = in;
    EXPECT_EQ(e.call(TINTREL_GUARD + 1, 4, 3, in, out), 0);
    EXPECT_EQ(in, inBefore);
    EXPECT_EQ(out, std::vector<int32_t>(14, kUntouched));
  }
}

TEST(TintrelFrame, EmptyPictureIsDoneWithoutWriting) {
  // Just one side is zero or negative in each pair. With both negative, -4 x -3 would give a count
  // of 12, and the exports that see only the product would take it for a full picture.
  const int32_t sizes[][2] = {{0, 3}, {4, 0}, {-4, 3}, {4, -3}};
  for (const ExportCall& e : PixelExports()) {
    for (const auto& size : sizes) {
      SCOPED_TRACE(::testing::Message() << e.name << " " << size[0] << " x " << size[1]);
      // White input differs from the fill of `out`, so a single copied pixel would show.
      std::vector<int32_t> in(12, kWhite);
      std::vector<int32_t> out(14, kUntouched);  // CropMarg still reports its sizes in the last two
      const int32_t result = e.call(TINTREL_GUARD, size[0], size[1], in, out);
      // The border colour of nothing is "does not fit" (0); every other export has done its nothing.
      EXPECT_EQ(result, e.name == std::string("AverageBackColour reads only") ? 0 : 1);
      EXPECT_EQ(std::vector<int32_t>(out.begin(), out.begin() + 12), std::vector<int32_t>(12, kUntouched));
    }
  }
}

}  // namespace
