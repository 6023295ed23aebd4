// The page-turn driver on the hidden main window: the frames it prepares for the effects, read back
// by pixels, and what reaches the effect it calls.
#include "support/TestFolders.h"
#include "viewer/modTransitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/ComposeTesting.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/frmMain.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/RecordingEffects.h"
#include "viewer/TransitionGeometry.h"

namespace {

// The three channels differ, so a mix-up of red and blue would show in the pixel comparisons.
constexpr uint32_t kViewportColour = tk::RGB(1, 2, 3);
// Marks the leaving copy before a run; if it is still there afterwards, the driver did not touch
// the picture.
constexpr uint32_t kSentinel = 0xABCDEF;

class TransitionDriverTest : public MainWindowTest {
 protected:
  TransitionDriverTest()
      : builtTintrel(platform::TintrelLibrary::kFileName, pmtest::FolderOf(TINTREL_BUILT_LIBRARY)),
        useBuilt(builtTintrel),
        installed(effects) {
    main = &LoadMain();
    SizeForViews(*main);
    resources = &tk::FormOf<frmResources>();
    main->pctImageVisible.SetBackColor(kViewportColour);
    // Controls are measured in twips and bitmaps in pixels, at 15 twips to a pixel.
    viewportWidth = static_cast<int>(main->pctImageVisible.Width() / 15);
    viewportHeight = static_cast<int>(main->pctImageVisible.Height() / 15);
    // The leaving frame over the viewport, as the page display leaves it.
    main->ImageTrans.SetLeft(0);
    main->ImageTrans.SetTop(0);
    composetest::Give(main->ImageTrans, composetest::Pattern(viewportWidth, viewportHeight));
    // A second page of -1 means that a single page is shown; the test of the settings puts 4 there
    // for a pair.
    modMainStart::CurrentPage = {3, -1};
    // The preview mark is global, so it is reset before and after each test and cannot leak into
    // the next one.
    modMainStart::TransitionPreviewing = false;
  }
  ~TransitionDriverTest() override { modMainStart::TransitionPreviewing = false; }

  // The new view: a picture of this size with its top left at (left, top) pixels.
  tk::Bitmap32 Arrive(int width, int height, int left, int top) {
    // The picture is returned as well as shown, so a test can work out the expected pixels from
    // its source. Negative offsets stand for a view scrolled off the top or left.
    tk::Bitmap32 page = composetest::Pattern(width, height);
    composetest::Give(main->ImageVisible, page);
    main->ImageVisible.SetLeft(left * 15.0);
    main->ImageVisible.SetTop(top * 15.0);
    return page;
  }
  void Run(uint8_t code, int16_t direction = 0, bool forward = true, bool wasPair = false) {
    // Only the calls of the latest run are kept, so a test can count them and must copy what it
    // needs from an earlier run.
    effects.calls.clear();
    viewer::RunTransition(wasPair, 0, 0, 1500, 1500, forward, direction, 5, code, main->Settings());
  }
  void MarkLeavingCopy() { composetest::Give(resources->ImageTransC, composetest::Solid(3, 3, kSentinel)); }

  // The order of these four matters: each scoped object refers to the one declared before it, so
  // it is built after that one and destroyed before it.
  platform::TintrelLibrary builtTintrel;
  platform::ScopedTintrel useBuilt;
  viewertest::RecordingEffects effects;
  viewer::ScopedTransitionEffects installed;
  frmMain* main = nullptr;
  frmResources* resources = nullptr;
  int viewportWidth = 0, viewportHeight = 0;
};

TEST_F(TransitionDriverTest, TheArrivingFrameIsTheVisiblePartOfTheNewViewAtItsPlace) {
  struct Case {
    const char* name;
    int width, height, left, top;
  };
  const Case cases[] = {
      {"scrolled off the top and left", 2000, 1500, -150, -60},
      {"smaller than the viewport", 200, 100, 37, 21},
      {"running past the right", 300, 80, 500, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const tk::Bitmap32 page = Arrive(c.width, c.height, c.left, c.top);
    Run(3);
    ASSERT_EQ(effects.calls.size(), 1u);
    // The expected frame starts as plain background and then takes the part of the picture that
    // overlaps the viewport. With the picture at (-150, -60), viewport pixel (0, 0) shows picture
    // pixel (150, 60).
    tk::Bitmap32 expected;
    expected.Allocate(viewportWidth, viewportHeight, tk::PixelOfColor(kViewportColour));
    for (int y = std::max(0, c.top); y < std::min(viewportHeight, c.top + c.height); ++y)
      for (int x = std::max(0, c.left); x < std::min(viewportWidth, c.left + c.width); ++x)
        expected.Row(y)[x] = page.At(x - c.left, y - c.top);
    EXPECT_EQ(composetest::FirstDifference(resources->ImageTransB.Image(), expected), "");
  }
}

TEST_F(TransitionDriverTest, TheLeavingFrameIsCopiedForTheEffectsThatShowItAndOnlyForThem) {
  Arrive(200, 100, 10, 10);
  // Taken once before the first run, so each effect is compared with the frame as it was then,
  // even if a run were to change it.
  const tk::Bitmap32 leaving = main->ImageTrans.Image();
  for (int code = 1; code <= 19; ++code) {
    if (code == 9 || code == 13) continue;  // random; the unroll's page back
    SCOPED_TRACE(code);
    MarkLeavingCopy();
    Run(static_cast<uint8_t>(code));
    // Codes 3, 5, 7 and 10 to 12 leave the marked picture alone. Code 19 calls no effect, yet the
    // leaving frame is still copied for it.
    const bool copied = !(code == 3 || code == 5 || code == 7 || (code >= 10 && code <= 12));
    EXPECT_EQ(composetest::FirstDifference(resources->ImageTransC.Image(),
                                           copied ? leaving : composetest::Solid(3, 3, kSentinel)),
              "");
    EXPECT_EQ(effects.calls.size(), code <= 18 ? 1u : 0u);
  }
}

// Channel c + 40, at most 255.
uint32_t Lightened(uint32_t v) {
  // Each channel is raised by itself and capped, so 230 becomes 255 and not 270, which would spill
  // into the next channel.
  const auto up = [](uint32_t c) { return std::min<uint32_t>(c + 40, 255); };
  return (up(v >> 16 & 0xFF) << 16) | (up(v >> 8 & 0xFF) << 8) | up(v & 0xFF);
}

TEST_F(TransitionDriverTest, TheUnrollsPageBackIsTheArrivingFrameFlippedAndLightenedAroundItsBackground) {
  Arrive(200, 100, 30, 20);
  struct Case {
    const char* name;
    int16_t direction;
    bool library;
  };
  const Case cases[] = {
      {"across: mirrored", 0, true},
      {"down: upside down", 1, true},
      {"without the filter library: black", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name of a library that is not there, in a real folder, makes loading fail; the driver
    // must then still call the effect, with a black page back.
    platform::TintrelLibrary missing("libtintrel-not-installed.so", pmtest::FolderOf(TINTREL_BUILT_LIBRARY));
    platform::ScopedTintrel use(c.library ? builtTintrel : missing);
    MarkLeavingCopy();
    Run(13, c.direction);
    ASSERT_EQ(effects.calls.size(), 1u);
    EXPECT_EQ(effects.calls[0].routine, "TransUnroll");
    const tk::Bitmap32& front = resources->ImageTransB.Image();
    // The picture starts at (30, 20), so the corner pixel is certain to be background. Its colour
    // is the key that must come through the lightening unchanged.
    const uint32_t key = front.At(0, 0);
    ASSERT_EQ(key, tk::PixelOfColor(kViewportColour));
    tk::Bitmap32 expected;
    expected.Allocate(front.Width(), front.Height(), 0);
    // Without the library the loop does not run at all and the expected picture stays at the zeros
    // it was filled with.
    for (int y = 0; c.library && y < front.Height(); ++y) {
      for (int x = 0; x < front.Width(); ++x) {
        // Direction 1 swaps rows and direction 0 swaps columns: in the mirrored case column 0
        // takes its pixel from column width - 1.
        const uint32_t v = c.direction == 1 ? front.At(x, front.Height() - 1 - y) : front.At(front.Width() - 1 - x, y);
        expected.Row(y)[x] = v == key ? v : Lightened(v);
      }
    }
    EXPECT_EQ(composetest::FirstDifference(resources->ImageTransC.Image(), expected), "");
  }
}

TEST_F(TransitionDriverTest, TheViewAndTheSettingsReachTheEffect) {
  Arrive(200, 100, 10, 10);
  struct Case {
    const char* name;
    bool wasPair, isPair, manga, rightToLeft, previewing, forward;
    const char* routine;
    bool played;
  };
  // The double routine needs a pair both before and after the turn. The pair order and the reading
  // direction each reverse the turn that was asked for, while a preview asked to go backwards is
  // played forwards.
  const Case cases[] = {
      {"pair to pair", true, true, false, false, false, true, "TransTurningPagesDouble", true},
      {"pair to single", true, false, false, false, false, true, "TransTurningPages", true},
      {"pair order right to left", false, false, true, false, false, true, "TransTurningPages", false},
      {"reading right to left", false, false, false, true, false, false, "TransTurningPages", true},
      {"preview", false, false, false, false, true, false, "TransTurningPages", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cast is needed because braces do not allow an int chosen at run time to be narrowed to
    // 16 bits.
    modMainStart::CurrentPage = {3, static_cast<int16_t>(c.isPair ? 4 : -1)};
    main->MenuMangaDoublePage.SetChecked(c.manga);
    SetSlot(26, c.rightToLeft ? "1" : "0");
    modMainStart::TransitionPreviewing = c.previewing;
    Run(1, 0, c.forward, c.wasPair);
    ASSERT_EQ(effects.calls.size(), 1u);
    EXPECT_EQ(effects.calls[0].routine, c.routine);
    EXPECT_EQ(effects.calls[0].forward, c.played);
  }
}

TEST_F(TransitionDriverTest, TheRandomEffectComesFromTheTransitionGeneratorAndThePointerStays) {
  Arrive(200, 100, 10, 10);
  main->ImageVisible.SetMousePointer(99);
  main->ImageVisible.SetMouseIcon(resources->ImageHandCursor2.MouseIcon());
  for (const unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    viewer::TransitionGenerator().seed(seed);
    // A second generator with the same seed foretells the draw without using up a number of the
    // real one.
    std::mt19937 same(seed);
    const int mode = viewer::TransitionMode(9, viewer::DrawTransition(same));
    Run(9);
    ASSERT_EQ(effects.calls.size(), 1u);
    // A copy is needed, because the next run clears the recorded calls.
    const std::string drawn = effects.calls[0].routine;
    // Code 9 means random, so it is left out of the drawn modes: modes below 9 equal their code
    // and the others lie one lower, which makes mode 9 code 10.
    Run(static_cast<uint8_t>(mode < 9 ? mode : mode + 1));
    ASSERT_EQ(effects.calls.size(), 1u);
    EXPECT_EQ(drawn, effects.calls[0].routine);
  }
  // The leaving frame covers the view during the turn, so it must carry the same pointer and icon
  // or the pointer would change while the effect plays.
  EXPECT_EQ(main->ImageTrans.MousePointer(), 99);
  EXPECT_EQ(main->ImageTrans.MouseIcon(), resources->ImageHandCursor2.MouseIcon());
}

}  // namespace
