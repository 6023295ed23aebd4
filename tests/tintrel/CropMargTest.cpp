// Cutting uniform page margins.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "libs/tintrel/tintrel.h"
#include "tintrel/Pictures.h"

namespace {

using namespace tintreltest;

struct CropSettings {
  double startFraction = 0.003;
  double stepFraction = 0.1;
  int32_t extraAttempts = 10;
  int32_t blocksNeeded = 4;
  int32_t marginKept = 2;
  double shortSide = 0.02;
  double longSide = 0.06;
  double threshold = 1500;
  int32_t referenceFactor = 3;
};

struct CropOutcome {
  int32_t result = -1;
  int32_t width = kUntouched;
  int32_t height = kUntouched;
  std::vector<int32_t> destination;
};

CropOutcome Crop(const TestPicture& page, const CropSettings& s = {}) {
  CropOutcome out;
  out.destination.assign(page.pixels.size() + 1, kUntouched);
  out.result = tintrel_CropMarg(TINTREL_GUARD, page.width, page.height, page.pixels.data(), s.startFraction,
                                s.stepFraction, s.extraAttempts, s.blocksNeeded, s.marginKept, s.shortSide, s.longSide,
                                s.threshold, s.referenceFactor, &out.width, &out.height, out.destination.data());
  return out;
}

void ExpectCrop(const TestPicture& page, const CropOutcome& out, int32_t x0, int32_t y0, int32_t w, int32_t h) {
  ASSERT_EQ(out.result, 1);
  ASSERT_EQ(out.width, w);
  ASSERT_EQ(out.height, h);
  const std::vector<int32_t> kept(out.destination.begin(), out.destination.begin() + w * h);
  EXPECT_EQ(kept, Cut(page, x0, y0, w, h));
  EXPECT_EQ(out.destination[static_cast<size_t>(w) * h], kUntouched);
}

void ExpectNoCrop(const TestPicture& page, const CropOutcome& out) {
  EXPECT_EQ(out.result, 0);
  EXPECT_EQ(out.width, page.width);
  EXPECT_EQ(out.height, page.height);
  EXPECT_EQ(out.destination, std::vector<int32_t>(page.pixels.size() + 1, kUntouched));
}

// Black area 9 from the left, 10 from the right, 9 from the top and the bottom of 40 x 50:
// J = 1, I = 3; two margin pixels kept on the left and the top, three on the right and the
// bottom (scans stop one past the block that differs).
TEST(TintrelCropMarg, CutsFramedPage) {
  const TestPicture page = FramedPage(40, 50, 9, 10, 9, 9);
  ExpectCrop(page, Crop(page), 7, 7, 26, 37);
}

TEST(TintrelCropMarg, ReadsTopByteFFLikeZero) {
  TestPicture page = FramedPage(40, 50, 9, 10, 9, 9);
  for (int32_t& v : page.pixels) v = static_cast<int32_t>(static_cast<uint32_t>(v) | 0xFF000000u);
  ExpectCrop(page, Crop(page), 7, 7, 26, 37);
}

TEST(TintrelCropMarg, KeepsPageWithoutMargins) {
  TestPicture noise = Filled(40, 50, kWhite);
  std::minstd_rand random(13);
  for (int32_t& v : noise.pixels) v = static_cast<int32_t>(random() & 0xFFFFFF);
  const struct {
    const char* name;
    TestPicture page;
  } cases[] = {
      {"uniform page", Filled(40, 50, kWhite)},
      {"picture up to the edges", noise},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectNoCrop(c.page, Crop(c.page));
  }
}

TEST(TintrelCropMarg, NeverCutsPastFortyPercent) {
  // A 30-pixel left margin of 40 is beyond the limit: the left side keeps all of it while the
  // other sides are cut.
  const TestPicture page = FramedPage(40, 50, 30, 4, 9, 9);
  ExpectCrop(page, Crop(page), 0, 7, 39, 37);
}

TEST(TintrelCropMarg, TooSmallForBlocksIsNoCrop) {
  struct Case {
    const char* name;
    int32_t width, height;
    CropSettings settings;
  };
  CropSettings farStart;
  farStart.startFraction = 0.5;
  CropSettings farSteps;
  farSteps.stepFraction = 10;
  CropSettings backwards;
  backwards.startFraction = -0.01;
  CropSettings wideBlocks;
  wideBlocks.shortSide = 1.0;
  CropSettings endlessBlocks;
  endlessBlocks.longSide = 1e12;
  const Case cases[] = {
      {"one pixel", 1, 1, {}},
      {"one row", 40, 1, {}},
      {"one column", 1, 50, {}},
      {"seven by seven", 7, 7, {}},
      {"skip strips meet", 40, 50, farStart},
      {"later attempts start outside", 40, 50, farSteps},
      {"negative start", 40, 50, backwards},
      {"block as wide as the picture", 40, 50, wideBlocks},
      {"block longer than any picture", 40, 50, endlessBlocks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TestPicture page = FramedPage(c.width, c.height, c.width / 4, c.width / 4, c.height / 4, c.height / 4);
    ExpectNoCrop(page, Crop(page, c.settings));
  }
}

TEST(TintrelCropMarg, SmallestPageStaysInside) {
  // Eight pixels: the first size that scans at all; the sanitizer pass checks every read.
  const TestPicture page = FramedPage(8, 8, 2, 2, 2, 2);
  const CropOutcome out = Crop(page);
  EXPECT_GE(out.width, 1);
  EXPECT_LE(out.width, 8);
  EXPECT_GE(out.height, 1);
  EXPECT_LE(out.height, 8);
}

}  // namespace
