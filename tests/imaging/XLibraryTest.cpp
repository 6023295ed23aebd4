/*
 * Checks how the picture library chooses a load size, applies its screen limit, loads files onto a
 * background, resizes between picture boxes and reports whether its decoders started. The size and
 * screen rules are pure arithmetic and run as plain tables. Loading and resizing need the page
 * fixture for its folder and picture boxes. Decoder failure is simulated by swapping in a stub for
 * the length of a scope, and the start flag is process-wide state.
 */
#include "imaging/modXLibrary.h"

#include <gtest/gtest.h>

#include <string>

#include "PageLoadingFixture.h"
#include "PictureFixtures.h"
#include "platform/toolkit/PictureBox.h"
#include "ui/modViewerWaits.h"

namespace pagetest {
namespace {

using modXLibrary::kLoadDone;
using modXLibrary::kLoadFailed;

TEST(XLibrary, TheLoadSizeFollowsTheFactorRules) {
  struct Case {
    const char* name;
    int32_t imageWidth, imageHeight;
    double factor;
    int32_t width, height;  // given; -1 for none
    // `measured` is true where the size comes from the picture and the factor, false where the
    // given size stands.
    modXLibrary::LoadSize expected;
  };
  // Halves round to the even neighbour: 101 * 1.5 = 151.5 gives 152, but 51 * 1.5 = 76.5 gives 76.
  // Each side is refused on its own: 20000 * 2 becomes -1 while 10 * 2 still gives 20.
  const Case cases[] = {
      {"factor 2 enlarges", 101, 75, 2, -1, -1, {202, 150, true}},
      {"1.5: 151.5 rounds to 152, 76.5 to 76", 101, 51, 1.5, -1, -1, {152, 76, true}},
      {"0.5: the picture's own size", 101, 75, 0.5, -1, -1, {101, 75, true}},
      {"0.3: the picture's own size", 101, 75, 0.3, -1, -1, {101, 75, true}},
      {"0: the picture's own size", 101, 75, 0, -1, -1, {101, 75, true}},
      {"1: the picture's own size", 101, 75, 1, -1, -1, {101, 75, true}},
      {"a given size stands at factor 1 or less", 101, 75, 1, 50, 40, {50, 40, false}},
      {"a given size yields to a factor above 1", 101, 75, 2, 50, 40, {202, 150, true}},
      {"half a size is no size", 101, 75, 0, 50, -1, {101, 75, true}},
      {"an enlargement past a surface's side is refused", 20000, 10, 2, -1, -1, {-1, 20, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const modXLibrary::LoadSize size =
        modXLibrary::GdiPlusLoadSize(c.imageWidth, c.imageHeight, c.factor, c.width, c.height);
    EXPECT_EQ(size.width, c.expected.width);
    EXPECT_EQ(size.height, c.expected.height);
    EXPECT_EQ(size.measured, c.expected.measured);
  }
}

TEST(XLibrary, TheScreenRuleAdmitsUpTo1point6TimesTheScreen) {
  struct Case {
    int32_t width, height;
    bool allowed;
  };
  // 1920 * 1.6 = 3072 and 1080 * 1.6 = 1728; both bounds are inclusive, and one side too long is
  // enough to refuse.
  const Case cases[] = {
      {3072, 100, true}, {3073, 100, false}, {100, 1728, true}, {100, 1729, false}, {3072, 1728, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    EXPECT_EQ(modXLibrary::GdiPlusScreenAllows(c.width, c.height, 1920, 1080), c.allowed);
  }
  // A guard for 32-bit processes: never on this build.
  EXPECT_FALSE(modXLibrary::GdiPlusScreenLimitApplies());
}

class NoDecoders : public codecs::Decoders {
 public:
  bool Works() const override { return false; }
};

TEST_F(PageLoadingTest, LoadingDrawsOverTheBackgroundAtTheAskedFactor) {
  const std::string clear = Write("clear.png", pictest::Png(pictest::Sample(101, 75, true)));
  // A valid PNG signature with no chunks behind it, so the file looks like a PNG by its first
  // bytes yet cannot be decoded.
  const std::string corrupt = Write("corrupt.png", "\x89PNG\r\n\x1A\n garbage");
  struct Case {
    const char* name;
    std::string path;
    double factor;
    int16_t status;
    int width, height;
  };
  const Case cases[] = {
      {"own size", clear, 0, kLoadDone, 101, 75},
      {"factor 2", clear, 2, kLoadDone, 202, 150},
      {"a corrupt file", corrupt, 0, kLoadFailed, -1, -1},
      {"a missing file", folder_ + "/missing.png", 0, kLoadFailed, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int16_t status = 0;
    // Passed by reference: -1 goes in as "no size given" and the loaded size comes out. Declared
    // inside the loop so that no case inherits the size of the one before.
    int32_t width = -1, height = -1;
    const tk::PictureRef picture = modXLibrary::LoadPictureGDIPlus(c.path, status, c.factor, width, height, 0xFFFFFF);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    ASSERT_EQ(picture != nullptr, c.status == kLoadDone);
    if (!picture) continue;
    EXPECT_EQ(picture->Width(), c.width);
    // The right half of the picture is transparent.
    EXPECT_EQ(picture->At(picture->Width() - 2, 2), 0xFFFFFFu);
    EXPECT_EQ(picture->At(picture->Width() - 2, picture->Height() - 2), 0xFFFFFFu);
  }
}

TEST_F(PageLoadingTest, ResizingMakesABicubicCopyOrClearsTheTargetAndLeavesItWithoutDecoders) {
  tk::PictureBox& source = Resources().PictureAuxResize[0];
  tk::PictureBox& target = Resources().PictureAuxResize[1];
  tk::Bitmap32 page;
  page.Allocate(101, 51, 0x336699);
  source.SetPicture(tk::MakePicture(page));
  // 7 x 7 differs from the expected 152 x 76, so a target left untouched would show.
  tk::Bitmap32 old;
  old.Allocate(7, 7);

  target.SetPicture(tk::MakePicture(old));
  EXPECT_TRUE(modXLibrary::ResizePictureHQ(source, target, 1.5, 1.5));
  ASSERT_NE(target.Picture(), nullptr);
  EXPECT_EQ(target.Picture()->Width(), 152);
  EXPECT_EQ(target.Picture()->Height(), 76);
  EXPECT_EQ(target.Picture()->At(75, 38), 0x336699u);  // a plain colour stays itself

  // 101 * 0.001 is about 0.1, which rounds to 0.
  EXPECT_FALSE(modXLibrary::ResizePictureHQ(source, target, 0.001, 1));  // no width left
  EXPECT_EQ(target.Picture(), nullptr);

  NoDecoders none;
  // In force to the end of the test; `none` is declared first, so it outlives this.
  imaging::ScopedDecoders useNone(none);
  const tk::PictureRef kept = tk::MakePicture(old);
  target.SetPicture(kept);
  EXPECT_FALSE(modXLibrary::ResizePictureHQ(source, target, 1.5, 1.5));
  // Compares the reference itself: the target must hold the same picture, not an equal copy.
  EXPECT_EQ(target.Picture(), kept);
}

TEST(XLibrary, StartingTheDecodersSetsTheProcessFlag) {
  modXLibrary::StartGdiPlus();
  EXPECT_EQ(modXLibrary::GdiPlusStarted, 1);
  modXLibrary::StopGdiPlus();
  NoDecoders none;
  imaging::ScopedDecoders useNone(none);
  modXLibrary::StartGdiPlus();
  EXPECT_EQ(modXLibrary::GdiPlusStarted, 0);
  modXLibrary::StopGdiPlus();
  // The flag is global to the process, so it is put back for tests that run later.
  modXLibrary::GdiPlusStarted = 0;
}

}  // namespace
}  // namespace pagetest
