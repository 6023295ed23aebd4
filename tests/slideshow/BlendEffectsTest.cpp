// The pixel blends: their frames by speed, what each frame asks of the filter library (through a
// stand-in that records every call), the ways they end early, and their pictures with the built
// library.
#include "slideshow/BlendFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "libs/tintrel/tintrel.h"
#include "platform/Clock.h"
#include "platform/libraries/SharedLibrary.h"
#include "platform/libraries/TintrelLibrary.h"
#include "slideshow/RefusedAllocations.h"
#include "slideshow/SpyTintrel.h"
#include "support/TestFolders.h"

namespace {

using slideshow::BitmapSurfaces;
using slideshow::Blend;

// Plays the pixel blends on in-memory surfaces under a fake clock and checks frame counts, library
// calls and pixels. The base fixture supplies the surfaces and the timing. One derived fixture
// puts a recording library in force, so that the arguments of the kernel calls can be compared
// with worked values; the other puts the built library in force and compares pictures. The spy's
// record outlives a blend, so it is cleared before each run whose calls are counted.
constexpr int32_t kOldPixel = 0x101010, kNewPixel = 0x202020;
// Differs from both views, so a target that still holds it has not been drawn on.
constexpr uint32_t kShownBefore = 0x303030;
// The two lie in different channels, so a step that took the other view's back colour would be
// noticed.
constexpr uint32_t kOldBack = 0x0000AA, kNewBack = 0x00BB00;  // pixels

std::string FolderOf(const char* file) {
  return std::filesystem::path(file).parent_path().string();
}

// T showing something else, the old and the new view plain, the back colours apart.
void GiveViews(BitmapSurfaces& s, int32_t width = 40, int32_t height = 30, int32_t newWidth = 40,
               int32_t newHeight = 30) {
  // The target takes the old view's size; only the arriving view can be given another.
  s.target.Allocate(width, height, kShownBefore);
  s.kept.Allocate(width, height, kOldPixel);
  s.arriving.Allocate(newWidth, newHeight, kNewPixel);
  s.backColour = kOldBack;
  s.arrivingBackColour = kNewBack;
}

slideshow::EffectArguments Arguments(int16_t speed, bool forward = true, bool brighten = false) {
  slideshow::EffectArguments a;
  a.speed = speed;
  a.forward = forward;
  a.brighten = brighten;
  a.frameTime = 0.02;
  return a;
}

class BlendEffectsTest : public testing::Test {
 protected:
  struct Played {
    int frames = 0;
    int64_t milliseconds = 0;
  };
  // The refresh callback refers to the local p, so it is good only during this call; each Play
  // installs its own. The time is read from the fake clock, so it is what the blend waited, not
  // what the machine needed.
  Played Play(BitmapSurfaces& s, Blend blend, const slideshow::EffectArguments& a) {
    Played p;
    s.refreshed = [&](const tk::Bitmap32&) { ++p.frames; };
    const int64_t start = clock.Milliseconds();
    slideshow::PlayBlend(s, blend, a);
    p.milliseconds = clock.Milliseconds() - start;
    return p;
  }
  Played Play(Blend blend, int16_t speed) {
    BitmapSurfaces s;
    GiveViews(s);
    return Play(s, blend, Arguments(speed));
  }

  // The clock stands before the object that puts it in force: members are destroyed in reverse, so
  // the override ends while the clock still exists.
  platform::FakeClock clock{1000};
  platform::ScopedClock useClock{clock};
};

// The spy stand-in in force; Calls() is what it was asked since the test began.
class BlendSpyTest : public BlendEffectsTest {
 protected:
  BlendSpyTest()
      : spy(platform::TintrelLibrary::kFileName, FolderOf(TINTREL_SPY_LIBRARY)),
        useSpy(spy),
        same(platform::TintrelLibrary::kFileName, FolderOf(TINTREL_SPY_LIBRARY)),
        record(reinterpret_cast<SpyRecord* (*)()>(same.Symbol("tintrelspy_Record"))) {}
  void SetUp() override {
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests can call
    // record() without checking it again.
    ASSERT_NE(record, nullptr) << same.Problem();
    *record() = {};
  }
  std::vector<SpyCall> Calls() {
    const SpyRecord& r = *record();
    // The count is capped at the array's length, so a run that counted more calls than the record
    // has room for is not read past its end.
    return {r.call, r.call + std::min<int32_t>(r.calls, static_cast<int32_t>(std::size(r.call)))};
  }

  // Members are initialised in this order, and the constructor needs it: useSpy refers to spy, and
  // record is looked up in same.
  platform::TintrelLibrary spy;
  platform::ScopedTintrel useSpy;
  platform::SharedLibrary same;  // the same loaded library, for its record
  SpyRecord* (*record)();
};

TEST_F(BlendSpyTest, FramesFollowTheSpeedForEveryBlend) {
  struct Row {
    int16_t speed;
    // N is the step count. A fade shows n - 1 frames and the others 2n - 1: at speed 5 the fade's
    // 22 gives 21, the dip's 11 gives 21 and the roulette's 14 gives 27. Pixelate at speed 1 is
    // the exception, with 33 frames for 18 steps instead of 35.
    int32_t fadeN, fadeFrames, dipN, dipFrames, pixelateN, pixelateFrames, rouletteN, rouletteFrames;
  };
  const Row rows[] = {
      {1, 36, 35, 18, 35, 18, 33, 20, 39}, {2, 33, 32, 16, 31, 16, 31, 19, 37}, {3, 29, 28, 15, 29, 15, 29, 17, 33},
      {4, 26, 25, 13, 25, 13, 25, 16, 31}, {5, 22, 21, 11, 21, 11, 21, 14, 27}, {6, 18, 17, 9, 17, 9, 17, 12, 23},
      {7, 15, 14, 7, 13, 7, 13, 11, 21},   {8, 11, 10, 6, 11, 6, 11, 9, 17},    {9, 8, 7, 4, 7, 4, 7, 8, 15},
      {10, 4, 3, 2, 3, 2, 3, 6, 11},
  };
  for (const Row& r : rows) {
    const struct {
      const char* name;
      Blend blend;
      int32_t n, frames;
    } blends[] = {
        {"fade", Blend::Fade, r.fadeN, r.fadeFrames},
        {"dip to black", Blend::DipToBlack, r.dipN, r.dipFrames},
        {"dip through the back colour", Blend::DipThroughBack, r.dipN, r.dipFrames},
        {"pixelate", Blend::Pixelate, r.pixelateN, r.pixelateFrames},
        {"roulette", Blend::Roulette, r.rouletteN, r.rouletteFrames},
    };
    for (const auto& b : blends) {
      SCOPED_TRACE(std::string(b.name) + " at speed " + std::to_string(r.speed));
      *record() = {};
      EXPECT_EQ(slideshow::BlendSteps(b.blend, r.speed), b.n);
      const Played p = Play(b.blend, r.speed);
      EXPECT_EQ(p.frames, b.frames);
      EXPECT_EQ(p.milliseconds, 20 * b.frames);  // a step that shows nothing is not waited for
      // At 40 x 30 each frame is one library call; the roulette adds one more, for its tables. At
      // speed 10 that makes 12 calls for 11 frames.
      const int32_t tables = b.blend == Blend::Roulette ? 1 : 0;
      EXPECT_EQ(record()->calls, b.frames + tables);
    }
  }
  // A speed out of its range counts as the nearer end: no blend of none or of thousands of frames.
  for (const Blend blend : {Blend::Fade, Blend::Pixelate, Blend::Roulette}) {
    EXPECT_EQ(slideshow::BlendSteps(blend, -1000), slideshow::BlendSteps(blend, 1));
    EXPECT_EQ(slideshow::BlendSteps(blend, 11), slideshow::BlendSteps(blend, 10));
  }
}

TEST_F(BlendSpyTest, PixelateBlocksGrowOverTheOldViewAndShrinkOverTheNewOne) {
  struct Case {
    int16_t speed;
    std::vector<int32_t> oldBlocks, newBlocks;
  };
  // The old view's blocks follow 25 * i / n upward and the new view's 20 * i / n downward,
  // rounded. At speed 5, n is 11: i = 1 over the old view gives 2.27, so 2, i = 11 gives 25, and i
  // = 10 over the new view gives 18.18, so 18.
  const Case cases[] = {
      {2,
       {2, 3, 5, 6, 8, 9, 11, 12, 14, 16, 17, 19, 20, 22, 23, 25},
       {19, 18, 16, 15, 14, 12, 11, 10, 9, 8, 6, 5, 4, 2, 1}},
      {5, {2, 5, 7, 9, 11, 14, 16, 18, 20, 23, 25}, {18, 16, 15, 13, 11, 9, 7, 5, 4, 2}},
      {10, {12, 25}, {10}},  // 12.5 rounds to the even 12
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    *record() = {};
    Play(Blend::Pixelate, c.speed);
    std::vector<int32_t> oldBlocks, newBlocks;
    // The first pixel a call read tells which view it worked on, since both views are plain. Each
    // list keeps the order of the calls, so growth and shrinkage are checked block by block.
    for (const SpyCall& call : Calls()) {
      ASSERT_EQ(call.kernel, kPixelate);
      EXPECT_EQ(call.guard, TINTREL_GUARD);
      EXPECT_EQ(call.width, 40);
      EXPECT_EQ(call.height, 30);
      (call.first == kOldPixel ? oldBlocks : newBlocks).push_back(call.block);
    }
    EXPECT_EQ(oldBlocks, c.oldBlocks);
    EXPECT_EQ(newBlocks, c.newBlocks);
  }
}

TEST_F(BlendSpyTest, EachFrameAsksForItsShareOfTheViewItShows) {
  struct Call {
    SpyKernel kernel;
    double x;
    int32_t first, colour;
  };
  struct Case {
    const char* name;
    Blend blend;
    bool forward, brighten;
    std::vector<Call> calls;
    // Set for the roulette cases alone; the comparison below reads it just for the roulette's
    // kernel.
    int32_t direction = 0;
  };
  const int32_t a = static_cast<int32_t>(kOldBack), b = static_cast<int32_t>(kNewBack);
  // The roulette has 6 steps at speed 10, so its share falls from 5/6 at i = 1 to 0 at i = 6 over
  // the old view.
  const auto sixths = [](int32_t i) { return 1 - i / 6.0; };
  std::vector<Call> roulette;
  for (int32_t i = 1; i <= 6; ++i) roulette.push_back({kDesaguelate, sixths(i), kOldPixel, a});
  // Starts at 5, not 6, because the frame with share 0 belongs to the old view alone. The share
  // climbs back from 1/6 to 5/6, giving 6 + 5 = 11 frames.
  for (int32_t i = 5; i >= 1; --i) roulette.push_back({kDesaguelate, sixths(i), kNewPixel, b});
  // At speed 10 the fade has 4 steps, the dips 2, the roulette 6.
  const Case cases[] = {
      {"fade: old and new together, 1/4 to 3/4",
       Blend::Fade,
       true,
       false,
       {{kSwapping, 0.25, kOldPixel, 0}, {kSwapping, 0.5, kOldPixel, 0}, {kSwapping, 0.75, kOldPixel, 0}}},
      {"dip to black: darkening shares",
       Blend::DipToBlack,
       true,
       false,
       {{kRelativeBrightness, -0.5, kOldPixel, 0},
        {kRelativeBrightness, -1, kOldPixel, 0},
        {kRelativeBrightness, -0.5, kNewPixel, 0}}},
      {"dip with the leading flag: brightening shares",
       Blend::DipToBlack,
       true,
       true,
       {{kRelativeBrightness, 0.5, kOldPixel, 0},
        {kRelativeBrightness, 1, kOldPixel, 0},
        {kRelativeBrightness, 0.5, kNewPixel, 0}}},
      {"dip through the back colour: T's, then B's",
       Blend::DipThroughBack,
       true,
       false,
       {{kFadeToColour, 0.5, kOldPixel, a}, {kFadeToColour, 1, kOldPixel, a}, {kFadeToColour, 0.5, kNewPixel, b}}},
      {"roulette forward turns counter-clockwise", Blend::Roulette, true, false, roulette, 1},
      {"roulette backward turns clockwise", Blend::Roulette, false, false, roulette, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *record() = {};
    BitmapSurfaces s;
    GiveViews(s);
    Play(s, c.blend, Arguments(10, c.forward, c.brighten));
    std::vector<SpyCall> calls = Calls();
    // The roulette's first call builds its tables and shows nothing. It is checked and removed so
    // that the remaining calls line up with the expected frames by index.
    if (c.blend == Blend::Roulette) {
      ASSERT_FALSE(calls.empty());
      EXPECT_EQ(calls.front().kernel, kModuleAndAngle);
      calls.erase(calls.begin());
    }
    // Must stop the test on a difference, as the loop below indexes both lists with one counter.
    ASSERT_EQ(calls.size(), c.calls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
      SCOPED_TRACE(i);
      const SpyCall& seen = calls[i];
      EXPECT_EQ(seen.kernel, c.calls[i].kernel);
      EXPECT_EQ(seen.guard, TINTREL_GUARD);
      EXPECT_DOUBLE_EQ(seen.x, c.calls[i].x);
      EXPECT_EQ(seen.first, c.calls[i].first);
      EXPECT_EQ(seen.colour, c.calls[i].colour);
      // Only the fade reads two views in one call, so only there is the second view's pixel
      // compared.
      if (seen.kernel == kSwapping) {
        EXPECT_EQ(seen.second, kNewPixel);
      }
      // The roulette's kernel is checked for its turns and direction, the others for their pixel
      // count, which must cover the whole view: 40 * 30 = 1200.
      if (seen.kernel == kDesaguelate) {
        EXPECT_EQ(seen.turns, 2);
        EXPECT_EQ(seen.direction, c.direction);
      } else {
        EXPECT_EQ(seen.count, 40 * 30);
      }
    }
    // T shows the last frame the kernel gave: the spy gives the view it read.
    EXPECT_EQ(s.target.At(0, 0), static_cast<uint32_t>(c.calls.back().first));
  }
}

TEST_F(BlendSpyTest, TheRouletteMakesItsTablesOnceAndAgainOnlyForANewSize) {
  for (const bool resized : {false, true}) {
    SCOPED_TRACE(resized ? "a new view of another size" : "views of one size");
    *record() = {};
    BitmapSurfaces s;
    GiveViews(s, 40, 30, resized ? 30 : 40, resized ? 20 : 30);
    Play(s, Blend::Roulette, Arguments(10));
    using Size = std::pair<int32_t, int32_t>;
    std::vector<Size> tables, newFrames;
    for (const SpyCall& call : Calls()) {
      if (call.kernel == kModuleAndAngle) tables.push_back({call.width, call.height});
      // The tables call is told apart by its kernel, and the new view's frames by their first
      // pixel.
      if (call.kernel == kDesaguelate && call.first == kNewPixel) newFrames.push_back({call.width, call.height});
    }
    const Size newSize = resized ? Size{30, 20} : Size{40, 30};
    // With a new size the order counts too: first the old view's tables, then the new view's. With
    // equal sizes the first tables serve both halves.
    EXPECT_EQ(tables, resized ? (std::vector<Size>{{40, 30}, {30, 20}}) : (std::vector<Size>{{40, 30}}));
    // Five frames show the new view, one fewer than the 6 steps at speed 10, and each must be
    // drawn at the new view's own size.
    EXPECT_EQ(newFrames, std::vector<Size>(5, newSize));
  }
}

TEST_F(BlendSpyTest, AFailureEndsTheBlendAtOnceWithoutAFrame) {
  const Blend blends[] = {Blend::Fade, Blend::DipToBlack, Blend::DipThroughBack, Blend::Pixelate, Blend::Roulette};
  // The folder is freshly made and the file name is not the library's, so loading fails and the
  // blends run without kernels.
  platform::TintrelLibrary missing("libtintrel-none.so", pmtest::FreshFolder());
  for (const Blend blend : blends) {
    for (const char* failure : {"library missing", "kernel refuses"}) {
      SCOPED_TRACE(std::string(failure) + ", blend " + std::to_string(static_cast<int>(blend)));
      *record() = {};
      // The label's first letter picks the case: k for a kernel that refuses, l for a missing
      // library.
      const bool refusing = failure[0] == 'k';
      record()->refuse = refusing ? 1 : 0;
      // Overrides the fixture's library for this pass only. In the missing case the spy is not in
      // force, which is why its record must stay at 0 calls.
      platform::ScopedTintrel use(refusing ? spy : missing);
      BitmapSurfaces s;
      GiveViews(s);
      const Played p = Play(s, blend, Arguments(5));
      EXPECT_EQ(p.frames, 0);
      EXPECT_EQ(p.milliseconds, 0);
      EXPECT_EQ(record()->calls, refusing ? 1 : 0);  // nothing after the first refusal
      EXPECT_EQ(s.target.At(3, 3), kShownBefore);
    }
  }
  // A fade between views of different pixel counts asks for nothing.
  *record() = {};
  BitmapSurfaces s;
  // Clearing the record just before also takes back the refusal set by the loop, so the 0 calls
  // below come from the sizes alone: 40 * 30 = 1200 pixels against 40 * 31 = 1240.
  GiveViews(s, 40, 30, 40, 31);
  EXPECT_EQ(Play(s, Blend::Fade, Arguments(5)).frames, 0);
  EXPECT_EQ(record()->calls, 0);
}

TEST_F(BlendSpyTest, MemoryThatCannotBeHadEndsTheBlendQuietly) {
  // 400 x 300: 480,000 bytes a pixel buffer, 960,000 a table of doubles.
  struct Case {
    const char* name;
    // Requests of this many bytes or more fail. The limit is inclusive: at 960000 the roulette's
    // tables of exactly that size are refused, while the fade's 480000-byte buffers are still
    // granted.
    size_t refusedFrom;
    Blend blend;
    int frames;
  };
  const Case cases[] = {
      {"no pixel buffer for the fade", 480000, Blend::Fade, 0},
      {"no pixel buffer for the pixelate", 480000, Blend::Pixelate, 0},
      {"no tables for the roulette", 960000, Blend::Roulette, 0},
      {"the fade's buffers within the same limit", 960000, Blend::Fade, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitmapSurfaces s;
    GiveViews(s, 400, 300, 400, 300);
    int frames = 0;
    s.refreshed = [&](const tk::Bitmap32&) { ++frames; };
    {
      // Lives in its own block, after the views have been allocated, so that the refusal covers
      // the blend and neither the set-up nor the checks that follow.
      RefusedAllocations refused(c.refusedFrom);
      slideshow::PlayBlend(s, c.blend, Arguments(10));
    }
    // The fade that is granted its buffers runs in full: 4 steps at speed 10 make 3 frames.
    EXPECT_EQ(frames, c.frames);
    if (c.frames == 0) {
      EXPECT_EQ(s.target.At(3, 3), kShownBefore);
    }
  }
}

// ---- with the built library ----

class BlendPicturesTest : public BlendEffectsTest {
 protected:
  // A varied old view, and a new one that differs from it everywhere.
  BlendPicturesTest() : built(platform::TintrelLibrary::kFileName, FolderOf(TINTREL_BUILT_LIBRARY)), useBuilt(built) {
    GiveViews(s);
    for (int32_t y = 0; y < 30; ++y)
      for (int32_t x = 0; x < 40; ++x) {
        // The largest values are 39 * 6 = 234 and 29 * 8 = 232, so no channel spills into its
        // neighbour. The blue bytes alone keep the views apart: 0x40 is 64, which is no multiple
        // of 6, while the new view's blue is x * 6.
        s.kept.Row(y)[x] = static_cast<uint32_t>(x * 6) << 16 | static_cast<uint32_t>(y * 8) << 8 | 0x40;
        s.arriving.Row(y)[x] = static_cast<uint32_t>(250 - y * 8) << 16 | 0x8000 | static_cast<uint32_t>(x * 6);
      }
  }
  std::vector<tk::Bitmap32> Frames(Blend blend, int16_t speed) {
    std::vector<tk::Bitmap32> frames;
    // Stores a copy of each frame, because the blend goes on drawing into the same target.
    s.refreshed = [&](const tk::Bitmap32& t) { frames.push_back(t); };
    slideshow::PlayBlend(s, blend, Arguments(speed));
    return frames;
  }

  platform::TintrelLibrary built;
  platform::ScopedTintrel useBuilt;
  BitmapSurfaces s;
};

// Compares the three colour bytes of each pixel and ignores the top byte: 0x102030 against
// 0x102530 gives 5. Both bitmaps need the same pixel count, since the loop runs over the first
// one's pixels and indexes the second with the same counter.
int32_t LargestChannelDifference(const tk::Bitmap32& a, const tk::Bitmap32& b) {
  const std::vector<uint32_t> p = a.Pixels(), q = b.Pixels();
  int32_t largest = 0;
  for (size_t i = 0; i < p.size(); ++i)
    for (const int shift : {0, 8, 16})
      largest = std::max(
          largest, std::abs(static_cast<int32_t>(p[i] >> shift & 0xFF) - static_cast<int32_t>(q[i] >> shift & 0xFF)));
  return largest;
}

TEST_F(BlendPicturesTest, TheDipIsBlackHalfwayAndThePixelateAtSpeed2EndsOnTheNewView) {
  const std::vector<tk::Bitmap32> dip = Frames(Blend::DipToBlack, 5);  // n = 11
  ASSERT_EQ(dip.size(), 21u);
  // Index 10 is the eleventh of 21 frames, the step where the old view's share reaches 11/11 and
  // nothing but black is left.
  EXPECT_EQ(dip[10].Pixels(), std::vector<uint32_t>(40 * 30, 0));
  EXPECT_NE(dip[9].Pixels(), dip[10].Pixels());

  const std::vector<tk::Bitmap32> pixelate = Frames(Blend::Pixelate, 2);
  ASSERT_EQ(pixelate.size(), 31u);
  // The last of the 16 + 15 frames has blocks of one pixel, which leave the new view as it is; the
  // one before still has blocks of 2.
  EXPECT_EQ(pixelate.back().Pixels(), s.arriving.Pixels());
  EXPECT_NE(pixelate[pixelate.size() - 2].Pixels(), s.arriving.Pixels());
}

TEST_F(BlendPicturesTest, TheFadeEndsOneShareShortOfTheNewView) {
  for (const int16_t speed : {1, 7, 10}) {
    SCOPED_TRACE(speed);
    const int32_t n = slideshow::BlendSteps(Blend::Fade, speed);
    const std::vector<tk::Bitmap32> fade = Frames(Blend::Fade, speed);
    ASSERT_EQ(fade.size(), static_cast<size_t>(n - 1));
    const int32_t last = LargestChannelDifference(fade.back(), s.arriving);
    EXPECT_GT(last, 0);
    // The last frame is mixed at (n - 1) / n, so up to 1/n of a channel's full range can remain,
    // with 1 added for rounding. At speed 10, n is 4 and the limit is 63 + 1 = 64; at speed 1, n
    // is 36 and it is 7 + 1 = 8.
    EXPECT_LE(last, 255 / n + 1);
    EXPECT_GT(LargestChannelDifference(fade.front(), s.arriving), last);
  }
}

// Views large enough to be computed in bands on the work pool, of an odd size so the bands end
// unevenly: every frame is the one a single call over the whole view gives.
TEST_F(BlendPicturesTest, FramesMadeInBandsAreThoseOfOneCallOverTheWholeView) {
  constexpr int32_t kWidth = 1031, kHeight = 523;  // 539,213 pixels: two bands for the fade, eight for the others
  GiveViews(s, kWidth, kHeight, kWidth, kHeight);
  uint32_t seed = 7;
  for (tk::Bitmap32* view : {&s.kept, &s.arriving})
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x) {
        // Unsigned arithmetic wraps by definition, so the same pixels come out on every run. The
        // shift leaves 24 bits, which keeps the top byte zero. With such varied pixels, a band
        // read from the wrong offset would change the picture.
        seed = seed * 1664525u + 1013904223u;
        view->Row(y)[x] = seed >> 8;
      }
  const std::vector<uint32_t> kept = s.kept.Pixels(), arriving = s.arriving.Pixels();
  const auto in = [](const std::vector<uint32_t>& v) { return reinterpret_cast<const int32_t*>(v.data()); };
  const int32_t count = kWidth * kHeight;
  for (const Blend blend : {Blend::Fade, Blend::DipToBlack, Blend::DipThroughBack}) {
    SCOPED_TRACE(static_cast<int>(blend));
    const std::vector<tk::Bitmap32> frames = Frames(blend, 9);
    // The schedule gives each step's share and source view; frame k is compared with step k, so
    // both lists must have the same length.
    const std::vector<slideshow::BlendStep> steps = slideshow::BlendSchedule(blend, 9);
    ASSERT_EQ(frames.size(), steps.size());
    for (size_t k = 0; k < steps.size(); ++k) {
      const slideshow::BlendStep& step = steps[k];
      const bool old = step.from == slideshow::FrameSource::Kept;
      const int32_t* view = in(old ? kept : arriving);
      const auto fill = static_cast<int32_t>(old ? kOldBack : kNewBack);
      std::vector<uint32_t> expected(static_cast<size_t>(count));
      auto* out = reinterpret_cast<int32_t*>(expected.data());
      switch (blend) {
        case Blend::Fade:
          // The reference is one direct call over all the pixels with the same share. The
          // comparison afterwards is exact, so splitting into bands may not alter even one
          // rounding.
          ASSERT_EQ(built.Swapping(step.x, count, view, in(arriving), out), 1);
          break;
        case Blend::DipToBlack:
          ASSERT_EQ(built.ChangeRelativeBrigtness(step.x, count, view, out), 1);
          break;
        default:
          ASSERT_EQ(built.FadeToColour(step.x, count, view, fill, out), 1);
      }
      EXPECT_EQ(frames[k].Pixels(), expected) << "frame " << k;
    }
  }
}

}  // namespace
