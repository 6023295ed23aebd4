// The page-turn effects' frame kernels, called as the program calls them: through its binding of
// the built library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/libraries/SharedLibrary.h"
#include "platform/libraries/TintrelLibrary.h"
#include "support/TestFolders.h"
#include "tintrel/Pictures.h"
#include "tintrel/Reference.h"

namespace {

using namespace tintreltest;

// Tests the blend, pixelate and whirlpool kernels through the binding, loaded from the folder of
// the built library. Results are checked in three ways: against small tables, against the same
// arithmetic written out plainly, and against properties such as ranges and tolerances. The
// whirlpool needs two steps in order: ComputeModuleAndAngle fills the radius and angle tables,
// then Desaguelate reads them to place pixels, mark them in a mask and fill the holes. The last
// two tests cover refused calls, empty pictures and a library that lacks the kernels.
std::string BuiltFolder() {
  return std::filesystem::path(TINTREL_BUILT_LIBRARY).parent_path().string();
}

// GoogleTest builds a new fixture for each test, so each has its own binding. A kernel the binding
// can't find gives std::nullopt, which differs from the expected 1 and fails the check.
class TransitionKernels : public ::testing::Test {
 protected:
  platform::TintrelLibrary tintrel{platform::TintrelLibrary::kFileName, BuiltFolder()};
};

// The values the library reads by the top-byte rule, and what it must write for them.
constexpr int32_t kTopByteFF = static_cast<int32_t>(0xFF123456);  // reads as 0x123456
// Masking off the top byte would give 0 here, not white, so this value tells the rule from a plain
// mask.
constexpr int32_t kTopByte01 = 0x01000000;                        // reads as white
constexpr int32_t kTopByte80 = static_cast<int32_t>(0x80000000);  // reads as black

TEST_F(TransitionKernels, BlendsGiveEachEndAndTheTruncatedMiddle) {
  // One blend. For a swap, second must be as long as first, since the kernel is given one count
  // for both; for a fade one element is enough.
  struct Case {
    const char* name;
    bool fade;  // tintrel_FadeToColour towards `second[0]`, else tintrel_Swapping
    double x;
    std::vector<int32_t> first, second, expected;
  };
  // The last pixel of each picture has a top byte set, so even a blend at 0 or 1 can't be a plain
  // copy: 0xFF123456 must come out as 0x123456.
  const std::vector<int32_t> a = {kBlack, 0x123456, kWhite, kTopByteFF};
  const std::vector<int32_t> b = {kWhite, 0x654321, kBlack, kTopByte01};
  const Case cases[] = {
      {"swap at 0 gives the first", false, 0.0, a, b, {kBlack, 0x123456, kWhite, 0x123456}},
      {"swap at 1 gives the second", false, 1.0, a, b, {kWhite, 0x654321, kBlack, kWhite}},
      {"swap at 0.5 of black and white", false, 0.5, {kBlack, kTopByte80}, {kWhite, kWhite}, {0x7F7F7F, 0x7F7F7F}},
      {"swap at 0.25 truncates", false, 0.25, {0x000000}, {0x0A0B0C}, {0x020203}},
      {"fade at 1 gives the colour", true, 1.0, a, {0x204060}, std::vector<int32_t>(4, 0x204060)},
      {"fade at 0 keeps the picture", true, 0.0, a, {0x204060}, {kBlack, 0x123456, kWhite, 0x123456}},
      {"fade reads the colour by the top byte", true, 1.0, {kBlack}, {kTopByteFF}, {0x123456}},
      {"fade half way to white", true, 0.5, {kBlack, kTopByte80}, {kWhite}, {0x7F7F7F, 0x7F7F7F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto n = static_cast<int32_t>(c.first.size());
    std::vector<int32_t> out(c.first.size(), kUntouched);
    // Half way from black to white is 127.5, stored as 0x7F. At 0.25 the channels 10, 11 and 12
    // give 2.5, 2.75 and 3, stored as 2, 2 and 3.
    const auto result = c.fade ? tintrel.FadeToColour(c.x, n, c.first.data(), c.second[0], out.data())
                               : tintrel.Swapping(c.x, n, c.first.data(), c.second.data(), out.data());
    EXPECT_EQ(result, 1);
    EXPECT_EQ(out, c.expected);
  }
}

// Every pair of channel values, at shares a blend meets (i / n of its steps) and at the edges of
// what a caller may pass, against the products written out plainly; the fade to a colour blends
// every channel value towards each of the colour's. The pixel count is odd, and the last pixels
// read by the top-byte rule.
TEST_F(TransitionKernels, BlendsTruncateThePlainProductsOfEveryPairOfChannels) {
  std::vector<int32_t> first, second;
  for (int32_t a = 0; a < 256; ++a)
    for (int32_t b = 0; b < 256; ++b) {
      // Red blends a towards b and green b towards a. Blue blends a ^ b towards 255 - a; for a
      // fixed a, a ^ b takes each of the 256 values once, so blue meets all pairs too.
      first.push_back(a << 16 | b << 8 | (a ^ b));
      second.push_back(b << 16 | a << 8 | (255 - a));
    }
  // These bring the count to 65536 + 3, so a kernel that works on groups of pixels must also
  // finish a tail, and that tail needs the top-byte rule.
  first.insert(first.end(), {kTopByteFF, kTopByte01, kTopByte80});
  second.insert(second.end(), {kTopByte80, kTopByteFF, kTopByte01});
  constexpr int32_t kColour = 0x2080FF;
  // The expected channel. Writing !(v > 0) sends NaN to 0 along with negatives, and 255 is tested
  // before the cast, because converting NaN or an out-of-range double to an integer is undefined.
  // Blending 0 towards 200 gives -50 at x = -0.25, stored as 0, and 300 at x = 1.5, stored as 255.
  // The two products stay apart, since c + (d - c) * x can round to the other side of a whole
  // number.
  const auto channel = [](int32_t c, int32_t d, double x) {
    const double v = static_cast<double>(c) * (1 - x) + static_cast<double>(d) * x;
    return !(v > 0) ? 0 : v >= 255 ? 255 : static_cast<int32_t>(v);
  };
  const auto blend = [&](int32_t p, int32_t q, double x) {
    const RefRgb a = RefSplit(p), b = RefSplit(q);
    return RefPack(channel(a.r, b.r, x), channel(a.g, b.g, x), channel(a.b, b.b, x));
  };
  // At 1e-300, 1 - x rounds to exactly 1, so the first picture must come back unchanged. 1 - 1e-16
  // is the largest double below 1, where a channel may fall just short of a whole number. NaN must
  // give black.
  std::vector<double> shares = {0, 1, 0.5, -0.25, 1.5, 1e-300, 1 - 1e-16, std::nan("")};
  for (const int n : {3, 7, 14, 35})
    for (int i = 1; i < n; ++i) shares.push_back(static_cast<double>(i) / n);
  const auto count = static_cast<int32_t>(first.size());
  for (const double x : shares) {
    SCOPED_TRACE(x);
    std::vector<int32_t> swapped(first.size(), kUntouched), faded(first.size(), kUntouched);
    ASSERT_EQ(tintrel.Swapping(x, count, first.data(), second.data(), swapped.data()), 1);
    ASSERT_EQ(tintrel.FadeToColour(x, count, first.data(), kColour, faded.data()), 1);
    // Mismatches are counted, not reported one by one, because one fault could otherwise print a
    // message for each of 65539 pixels.
    int wrongSwaps = 0, wrongFades = 0;
    for (size_t k = 0; k < first.size(); ++k) {
      wrongSwaps += swapped[k] != blend(first[k], second[k], x);
      wrongFades += faded[k] != blend(first[k], kColour, x);
    }
    EXPECT_EQ(wrongSwaps, 0);
    EXPECT_EQ(wrongFades, 0);
  }
}

// Pixel (x, y) of a picture holds y * 16 + x, so a written value names the pixel it came from.
TestPicture Numbered(int32_t width, int32_t height) {
  // The numbering is unique up to a width of 16; at 17, pixels (16, 0) and (0, 1) would both hold
  // 16. The sizes used here are narrower.
  TestPicture p = Filled(width, height, 0);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) p.At(x, y) = y * 16 + x;
  return p;
}

// A block's source is its start plus half the block, capped at the last column or row. With block
// 3 on 7 columns the blocks start at 0, 3 and 6, giving columns 1, 4 and 7, the last capped to 6.
TEST_F(TransitionKernels, PixelateTakesEachBlocksCentreCappedAtTheEdges) {
  // Columns and rows are chosen independently, so 7 columns and 5 rows describe all 35 pixels.
  struct Case {
    const char* name;
    int32_t block;
    std::vector<int32_t> columns, rows;  // the source column and row of each destination one
  };
  const Case cases[] = {
      {"block 3", 3, {1, 1, 1, 4, 4, 4, 6}, {1, 1, 1, 4, 4}},
      {"block 1 copies", 1, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4}},
      {"block 0 counts as 1", 0, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4}},
      {"negative block counts as 1", -4, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4}},
      {"block 4", 4, {2, 2, 2, 2, 6, 6, 6}, {2, 2, 2, 2, 4}},
      {"block wider than the picture", 100, {6, 6, 6, 6, 6, 6, 6}, {4, 4, 4, 4, 4}},
  };
  const TestPicture source = Numbered(7, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int32_t> out(source.pixels.size(), kUntouched);
    ASSERT_EQ(tintrel.Pixelate(c.block, 7, 5, source.pixels.data(), out.data()), 1);
    for (int32_t y = 0; y < 5; ++y)
      for (int32_t x = 0; x < 7; ++x)
        EXPECT_EQ(out[static_cast<size_t>(y * 7 + x)],
                  c.rows[static_cast<size_t>(y)] * 16 + c.columns[static_cast<size_t>(x)])
            << "at " << x << ", " << y;
  }
  // The written pixel follows the top-byte rule.
  const std::vector<int32_t> odd = {kTopByteFF, kTopByte01, kTopByte80};
  std::vector<int32_t> out(3, kUntouched);
  // Block 1 takes each pixel from its own place, so what changes here comes from the top-byte rule
  // alone.
  ASSERT_EQ(tintrel.Pixelate(1, 3, 1, odd.data(), out.data()), 1);
  EXPECT_EQ(out, (std::vector<int32_t>{0x123456, kWhite, kBlack}));
}

// Angles run from -pi/2 up to 3 pi/2, not from -pi to pi as std::atan2 gives them, so both limits
// below are written with this value.
constexpr double kHalfPi = 1.5707963267948966;

// The tables start at -1, which is no possible radius, so an entry left unwritten shows.
TEST_F(TransitionKernels, PolarTablesNormaliseByEachSideWithYUpward) {
  std::vector<double> radius(16, -1), angle(16, -1);
  ASSERT_EQ(tintrel.ComputeModuleAndAngle(4, 4, radius.data(), angle.data()), 1);
  // Row 0, column 2: straight up, half the height away.
  EXPECT_DOUBLE_EQ(radius[2], 0.5);
  // In a 4 x 4 picture entry 2 has x = (2 - 2) / 4 = 0 and y = (2 - 0) / 4 = 0.5. Rows count
  // downward but y upward, hence the positive angle.
  EXPECT_DOUBLE_EQ(angle[2], kHalfPi);
  // Row 2, column 2: the centre, with no direction.
  EXPECT_EQ(radius[10], 0.0);
  EXPECT_TRUE(std::isnan(angle[10]));
  // Row 3, column 0: down and left, in the third quadrant beyond pi.
  EXPECT_DOUBLE_EQ(radius[12], std::sqrt(0.5 * 0.5 + 0.25 * 0.25));
  // Here x is -0.5 and y is -0.25. std::atan2 would give a negative angle, where the table
  // continues past pi.
  EXPECT_GT(angle[12], 3.141592);

  struct Size {
    int32_t width, height;
  };
  // The sizes mix odd and even sides. In the picture one column wide x is 0 throughout, so its
  // angles are only straight up, straight down or the centre's NaN.
  for (const Size s : {Size{4, 4}, Size{7, 5}, Size{1, 9}, Size{64, 33}, Size{640, 400}}) {
    SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
    const size_t n = static_cast<size_t>(s.width) * s.height;
    std::vector<double> r(n), a(n);
    ASSERT_EQ(tintrel.ComputeModuleAndAngle(s.width, s.height, r.data(), a.data()), 1);
    for (int32_t i = 0; i < s.height; ++i) {
      for (int32_t j = 0; j < s.width; ++j) {
        const size_t k = static_cast<size_t>(i) * s.width + j;
        // The halves are integer divisions, which puts the centre on a whole pixel. A width of 4
        // gives x from -0.5 to 0.25, a width of 7 from -3/7 to 3/7.
        const double x = (j - s.width / 2) * (1.0 / s.width), y = (s.height / 2 - i) * (1.0 / s.height);
        // The radius is exactly 0 only where both x and y are, at the centre pixel.
        if (r[k] == 0) {
          EXPECT_TRUE(std::isnan(a[k]));
          continue;
        }
        // Straight down gives exactly -pi/2; everything else lies strictly inside.
        EXPECT_GE(a[k], -kHalfPi) << i << ", " << j;
        EXPECT_LT(a[k], 3 * kHalfPi) << i << ", " << j;
        // Cosine and sine together fix the quadrant as well as the slope, so an angle off by half
        // a turn fails.
        EXPECT_NEAR(std::cos(a[k]) * r[k], x, 1e-5) << i << ", " << j;
        EXPECT_NEAR(std::sin(a[k]) * r[k], y, 1e-5) << i << ", " << j;
      }
    }
  }
}

// One whirlpool frame by the formula as written: a sine and cosine per pixel.
struct Placement {
  // Stays false for the centre pixel, which has no angle, and for pixels that land outside the
  // picture; column and row mean something only when it is true.
  bool placed = false;
  int32_t column = 0, row = 0;
};
// Gives the destination of each source pixel, indexed by the source. It doesn't settle which pixel
// wins when several share a place.
std::vector<Placement> LiteralPlacements(double x, int32_t turns, int32_t direction, int32_t width, int32_t height,
                                         const std::vector<double>& radius, const std::vector<double>& angle) {
  std::vector<Placement> out(radius.size());
  // The turn shrinks as x grows: with 2 turns it is two full ones at x = 0, one at 0.5 and none at
  // 1, where the picture stands upright at full size.
  const double rho = (1 - x) * direction * (turns * 6.283184);
  for (size_t k = 0; k < radius.size(); ++k) {
    if (std::isnan(angle[k])) continue;
    const double a = angle[k] + rho, s = x * radius[k];
    const double column = std::cos(a) * (width * s) + width / 2;
    // The sine is subtracted because angles count upward and rows downward.
    const double row = height / 2 - std::sin(a) * (height * s);
    // The lower limit is -1, not 0, because the cast truncates towards zero: a column of -0.4
    // becomes 0 and is kept.
    if (column <= -1 || column >= width || row <= -1 || row >= height) continue;
    out[k] = {true, static_cast<int32_t>(column), static_cast<int32_t>(row)};
  }
  return out;
}

// The tables, frame and mask of one whirlpool run. In the mask 1 marks a place that received a
// source pixel and 0 a hole that was filled.
struct Whirlpool {
  std::vector<double> radius, angle;
  std::vector<int32_t> out, mask;
};

// Runs the two kernels in the order they need, the tables before the frame, with a fixed 2 turns.
// The mask starts at 7, so the kernel has to write its zeros as well as its ones. The checks are
// EXPECT because ASSERT can't be used in a function that returns a value.
Whirlpool RunWhirlpool(platform::TintrelLibrary& tintrel, double x, int32_t direction, int32_t fill,
                       const TestPicture& source) {
  const size_t n = source.pixels.size();
  Whirlpool w{std::vector<double>(n), std::vector<double>(n), std::vector<int32_t>(n, kUntouched),
              std::vector<int32_t>(n, 7)};
  EXPECT_EQ(tintrel.ComputeModuleAndAngle(source.width, source.height, w.radius.data(), w.angle.data()), 1);
  EXPECT_EQ(tintrel.Desaguelate(x, 2, direction, source.width, source.height, fill, w.radius.data(), w.angle.data(),
                                source.pixels.data(), w.out.data(), w.mask.data()),
            1);
  return w;
}

constexpr int32_t kFill = 0x00FF00;

// At x = 0 the scale is 0, so all pixels that have an angle land on column 9 / 2 = 4 of row 6 / 2
// = 3. They are written in source order, and the last one stays.
TEST_F(TransitionKernels, WhirlpoolAtZeroLeavesTheLastPixelOnTheCentreAndFillsTheRest) {
  const TestPicture source = Numbered(9, 6);
  for (const int32_t direction : {1, -1}) {
    SCOPED_TRACE(direction);
    // The fill is passed with a top byte of 0xFF but expected without it, so the top-byte rule
    // holds for the fill too.
    const Whirlpool w = RunWhirlpool(tintrel, 0.0, direction, static_cast<int32_t>(0xFF000000 | kFill), source);
    const size_t centre = 3 * 9 + 4;
    for (size_t k = 0; k < w.out.size(); ++k) {
      EXPECT_EQ(w.mask[k], k == centre ? 1 : 0) << k;
      // The rest of the centre's row is fill as well: the left half is filled up to the centre and
      // the right half stops before it, so the centre's value is carried nowhere.
      EXPECT_EQ(w.out[k], k == centre ? source.pixels.back() : kFill) << k;
    }
  }
}

// Every placed value sits where the formula as written puts its source pixel, or one place from
// it; every hole holds what the row-half rule carries to it.
TEST_F(TransitionKernels, WhirlpoolPlacesAsTheFormulaAndFillsHolesAlongRowHalves) {
  TestPicture source = Filled(61, 40, 0);
  // Each pixel holds its index plus one, so a value v in the frame came from source pixel v - 1.
  // The largest, 2440, stays within the low 24 bits.
  for (size_t k = 0; k < source.pixels.size(); ++k) source.pixels[k] = static_cast<int32_t>(k + 1);
  const int32_t w = source.width, h = source.height;
  for (const int32_t direction : {1, -1}) {
    for (const double x : {0.25, 0.5, 0.75, 1.0}) {
      SCOPED_TRACE("direction " + std::to_string(direction) + ", x " + std::to_string(x));
      const Whirlpool frame = RunWhirlpool(tintrel, x, direction, kFill, source);
      const std::vector<Placement> literal = LiteralPlacements(x, 2, direction, w, h, frame.radius, frame.angle);
      int placed = 0;
      for (int32_t row = 0; row < h; ++row) {
        int32_t carried = kFill;
        // The left half runs inward from the left edge and includes the middle column: 0 to 30 of
        // 61. A hole takes the last placed value before it, or the fill colour if there was none.
        for (int32_t column = 0; column <= w / 2; ++column) {
          const size_t d = static_cast<size_t>(row) * w + column;
          if (frame.mask[d] == 0) {
            EXPECT_EQ(frame.out[d], carried) << column << ", " << row;
            continue;
          }
          carried = frame.out[d];
        }
        // The carry starts again for the right half, which runs inward from the right edge,
        // columns 60 down to 31. Nothing crosses the middle.
        carried = kFill;
        for (int32_t column = w - 1; column > w / 2; --column) {
          const size_t d = static_cast<size_t>(row) * w + column;
          if (frame.mask[d] == 0) {
            EXPECT_EQ(frame.out[d], carried) << column << ", " << row;
            continue;
          }
          carried = frame.out[d];
        }
        for (int32_t column = 0; column < w; ++column) {
          const size_t d = static_cast<size_t>(row) * w + column;
          if (frame.mask[d] == 0) continue;
          ++placed;
          // Looks up where the formula sends the source pixel that this value names.
          const Placement& p = literal[static_cast<size_t>(frame.out[d] - 1)];
          ASSERT_TRUE(p.placed) << column << ", " << row;
          // One place of difference is allowed because a tiny change in a sum near a whole number
          // changes the column or row it truncates to.
          EXPECT_LE(std::abs(p.column - column), 1) << column << ", " << row;
          EXPECT_LE(std::abs(p.row - row), 1) << column << ", " << row;
        }
      }
      // As many places are covered as by the formula as written, give or take a few rounding moves.
      std::set<std::pair<int32_t, int32_t>> covered;
      // Several source pixels can share a place when the picture is shrunk, so distinct places are
      // counted, as the mask does.
      for (const Placement& p : literal)
        if (p.placed) covered.insert({p.column, p.row});
      EXPECT_GT(placed, 0);
      // The tolerance is 2 percent plus 2: with all 2440 places covered it would be 48 + 2 = 50.
      EXPECT_NEAR(placed, static_cast<int>(covered.size()), static_cast<int>(covered.size()) / 50 + 2);
    }
  }
}

// The whirlpool one pixel at a time in plain arithmetic, each place from the pixel's normalised
// place and one cosine and sine of the frame's turn: the kernel must give exactly this.
Whirlpool PlainWhirlpool(double x, int32_t direction, int32_t fill, const TestPicture& source,
                         const std::vector<double>& angle) {
  const int32_t w = source.width, h = source.height;
  const size_t n = source.pixels.size();
  Whirlpool plain{{}, angle, std::vector<int32_t>(n, kUntouched), std::vector<int32_t>(n, 0)};
  const double rho = (1 - x) * direction * (2 * 6.283184);
  // One cosine and sine are enough because adding rho to an angle is the same as rotating the
  // point (px, py) by rho, so no pixel needs its own.
  const double c = std::cos(rho), s = std::sin(rho);
  for (int32_t i = 0; i < h; ++i)
    for (int32_t j = 0; j < w; ++j) {
      const size_t k = static_cast<size_t>(i) * w + j;
      if (std::isnan(angle[k])) continue;
      const double px = (j - w / 2) * (1.0 / w), py = (h / 2 - i) * (1.0 / h);
      // The result is compared exactly, so the order of the operations matters: regrouping the
      // factors could move a sum across a whole number and so to another column.
      const double column = (px * c - py * s) * (w * x) + w / 2;
      const double row = h / 2 - (py * c + px * s) * (h * x);
      // Written as a negated range so that NaN is skipped too: with x = NaN nothing is placed and
      // the whole frame becomes fill. The opposite tests joined by || would let NaN through to the
      // cast.
      if (!(column > -1 && column < w && row > -1 && row < h)) continue;
      const size_t d = static_cast<size_t>(static_cast<int32_t>(row)) * w + static_cast<int32_t>(column);
      const RefRgb v = RefSplit(source.pixels[k]);
      // A later source pixel overwrites an earlier one at the same place, so the loops must keep
      // row order for the frame to match.
      plain.out[d] = RefPack(v.r, v.g, v.b);
      plain.mask[d] = 1;
    }
  const RefRgb f = RefSplit(fill);
  for (int32_t i = 0; i < h; ++i) {
    // Walks part of a row from one column up to, but not including, another, in either direction.
    // Since carried is set inside, each run begins with the fill colour.
    const auto fillRun = [&](int32_t from, int32_t to, int32_t step) {
      int32_t carried = RefPack(f.r, f.g, f.b);
      for (int32_t j = from; j != to; j += step) {
        const size_t d = static_cast<size_t>(i) * w + j;
        if (plain.mask[d] != 0)
          carried = plain.out[d];
        else
          plain.out[d] = carried;
      }
    };
    // The left run takes the middle column: a width of 3 gives columns 0 and 1 here and column 2
    // below. At width 1 this run takes the only column and the next one is empty.
    fillRun(0, std::min(w / 2 + 1, w), 1);
    fillRun(w - 1, w / 2, -1);
  }
  return plain;
}

TEST_F(TransitionKernels, WhirlpoolGivesThePlainArithmeticsPixelsAndMaskExactly) {
  // The fixed seed makes the engine give the same numbers on each run, so a failure can be
  // repeated.
  std::mt19937 rng(5);
  // The 1 x 1 picture is only a centre, so nothing is placed and its pixel must be the fill. Among
  // the steps, 1.5 enlarges the picture past its edges and NaN places nothing.
  for (const auto& [w, h] : {std::pair{640, 400}, std::pair{203, 117}, std::pair{61, 40}, std::pair{37, 23},
                             std::pair{3, 2}, std::pair{1, 1}, std::pair{6, 5}}) {
    TestPicture source = RandomPicture(rng, w, h);
    for (const int32_t direction : {1, -1})
      for (const double x : {0.0, 1.0 / 21, 0.5, 0.95, 1.0, 1.5, std::nan("")}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", direction " + std::to_string(direction) +
                     ", x " + std::to_string(x));
        const Whirlpool frame = RunWhirlpool(tintrel, x, direction, kTopByteFF, source);
        const Whirlpool plain = PlainWhirlpool(x, direction, kTopByteFF, source, frame.angle);
        EXPECT_EQ(frame.out, plain.out);
        EXPECT_EQ(frame.mask, plain.mask);
      }
  }
}

// The pixels of an n x n picture, or n itself when that is no size.
int32_t Count(int32_t n) {
  // Squaring a negative size would make it look valid, -3 becoming 9, so it is passed on as it is.
  return n <= 0 ? n : n * n;
}

// Each kernel once on an n x n picture, writing into `out`.
using KernelCall = std::function<int32_t(int32_t guard, int32_t size, int32_t* out)>;

// Takes the entry points straight from the library because the binding's calls have no guard
// argument to get wrong. The callables keep pointers or references into the library and the
// buffers, so all of these must outlive the returned list.
std::vector<std::pair<const char*, KernelCall>> Kernels(platform::SharedLibrary& library,
                                                        const std::vector<int32_t>& source, std::vector<double>& radius,
                                                        std::vector<double>& angle, std::vector<int32_t>& mask) {
  auto swapping = reinterpret_cast<decltype(&tintrel_Swapping)>(library.Symbol("tintrel_Swapping"));
  auto fade = reinterpret_cast<decltype(&tintrel_FadeToColour)>(library.Symbol("tintrel_FadeToColour"));
  auto pixelate = reinterpret_cast<decltype(&tintrel_Pixelate)>(library.Symbol("tintrel_Pixelate"));
  auto whirl = reinterpret_cast<decltype(&tintrel_Desaguelate)>(library.Symbol("tintrel_Desaguelate"));
  const int32_t* in = source.data();
  return {
      {"Swapping", [=](int32_t g, int32_t n, int32_t* out) { return swapping(g, 0.5, Count(n), in, in, out); }},
      {"FadeToColour", [=](int32_t g, int32_t n, int32_t* out) { return fade(g, 0.5, Count(n), in, kWhite, out); }},
      {"Pixelate", [=](int32_t g, int32_t n, int32_t* out) { return pixelate(g, 2, n, n, in, out); }},
      {"Desaguelate",
       [=, &radius, &angle, &mask](int32_t g, int32_t n, int32_t* out) {
         // The tables and the mask are captured by reference, so the kernel works on the caller's
         // own vectors, which the test inspects afterwards.
         return whirl(g, 0.5, 2, 1, n, n, kFill, radius.data(), angle.data(), in, out, mask.data());
       }},
  };
}

// The centre's NaN angle equals nothing, itself included.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  // The sizes are compared first, because memcmp reads the length of a from both vectors.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST_F(TransitionKernels, AWrongGuardOrNullBufferTouchesNothingAndAnEmptyPictureIsDone) {
  platform::SharedLibrary library(platform::TintrelLibrary::kFileName, BuiltFolder());
  const std::vector<int32_t> source = Numbered(4, 4).pixels;
  // All buffers hold 16 elements, so 4 is the largest size the callables may be given.
  std::vector<double> radius(16), angle(16);
  ASSERT_EQ(tintrel.ComputeModuleAndAngle(4, 4, radius.data(), angle.data()), 1);
  // Copies taken after the tables are filled, to show that no call below changes them.
  const std::vector<double> radiusBefore = radius, angleBefore = angle;
  std::vector<int32_t> mask(16, 7);
  for (const auto& [name, call] : Kernels(library, source, radius, angle, mask)) {
    SCOPED_TRACE(name);
    std::vector<int32_t> out(16, kUntouched);
    // A refused call returns 0. Sizes of 0 and below return 1, since there is nothing to do. All
    // four calls share one output buffer, so a write by any of them shows in the checks below.
    EXPECT_EQ(call(TINTREL_GUARD + 1, 4, out.data()), 0);
    EXPECT_EQ(call(TINTREL_GUARD, 4, nullptr), 0);
    EXPECT_EQ(call(TINTREL_GUARD, 0, out.data()), 1);
    EXPECT_EQ(call(TINTREL_GUARD, -3, out.data()), 1);
    EXPECT_EQ(out, std::vector<int32_t>(16, kUntouched));
    EXPECT_EQ(mask, std::vector<int32_t>(16, 7));
    EXPECT_TRUE(SameBits(radius, radiusBefore));
    EXPECT_TRUE(SameBits(angle, angleBefore));
  }
  EXPECT_EQ(tintrel.ComputeModuleAndAngle(4, 4, nullptr, angle.data()), 0);
  // With a width of 0 even null tables give 1, so the empty size is settled before the pointers
  // are looked at.
  EXPECT_EQ(tintrel.ComputeModuleAndAngle(0, 4, nullptr, nullptr), 1);
  EXPECT_TRUE(SameBits(angle, angleBefore));
}

// A binding without these kernels answers std::nullopt, which a caller can tell from 0, a refused
// call, and from 1, a finished one.
TEST(TransitionKernelsLoader, ALibraryWithoutTheKernelsIsAStateTheCallerTests) {
  pmtest::IsolatedEnvironment env;
  // The partial library is copied under the file name the binding looks for, before the binding is
  // made, so that the default constructor finds it in the program folder.
  std::filesystem::copy_file(TINTREL_PARTIAL_LIBRARY, env.program + "/" + platform::TintrelLibrary::kFileName);
  platform::TintrelLibrary partial;
  std::vector<int32_t> pixels(4, kWhite), mask(4, 0);
  std::vector<double> radius(4), angle(4);
  EXPECT_EQ(partial.Swapping(0.5, 4, pixels.data(), pixels.data(), pixels.data()), std::nullopt);
  EXPECT_EQ(partial.FadeToColour(0.5, 4, pixels.data(), kBlack, pixels.data()), std::nullopt);
  EXPECT_EQ(partial.Pixelate(2, 2, 2, pixels.data(), pixels.data()), std::nullopt);
  EXPECT_EQ(partial.ComputeModuleAndAngle(2, 2, radius.data(), angle.data()), std::nullopt);
  EXPECT_EQ(
      partial.Desaguelate(0.5, 2, 1, 2, 2, 0, radius.data(), angle.data(), pixels.data(), pixels.data(), mask.data()),
      std::nullopt);
  // The same buffer was source and destination above, so unchanged pixels show that none of the
  // calls wrote to it.
  EXPECT_EQ(pixels, std::vector<int32_t>(4, kWhite));
}

}  // namespace
