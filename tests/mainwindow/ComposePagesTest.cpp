// The composer on the hidden main window and resource window: pages of distinct solid colours (or
// a pattern) drawn into hidden surfaces, read back by pixels; the border sampling and the spine
// shadow through the built filter library, a recording stand-in of it, or none.
#include "support/Colours.h"
#include "viewer/modComposePages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/modMainStartState.h"
#include "libs/tintrel/tintrel.h"
#include "mainwindow/ComposeTesting.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/RecordingTintrel.h"
#include "platform/gdi/Stretch.h"
#include "platform/libraries/SharedLibrary.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/toolkit/Forms.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"
#include "viewer/modViewerState.h"

namespace {

using composetest::GiveSolid;

using composetest::kBack;
using pmtest::kBlue, pmtest::kRed, pmtest::kWhite;

// Gives each test the loaded main form and resource form, with the built filter library in force.
// Tests that need another library put a second ScopedTintrel over this one for their own lifetime.
class ComposePagesTest : public MainWindowTest {
 protected:
  // Puts the state the tests change back to a known start. The open mode and the menu items are
  // shared by all the cases of a test, so a test that needs a gap, a shadow or another order
  // checks that item itself.
  ComposePagesTest()
      : builtTintrel(platform::TintrelLibrary::kFileName, pmtest::FolderOf(TINTREL_BUILT_LIBRARY)),
        useBuilt(builtTintrel) {
    main = &LoadMain();
    resources = &tk::FormOf<frmResources>();
    modMainStart::OpenMode = 1;
    // Plain pairs unless a test asks for more.
    for (tk::Menu* item : {&main->MenuMangaDoublePage, &main->menuDoublePageV, &main->menudoublepagseparation,
                           &main->menudoublepagShadow, &main->mnuReduceMargin})
      item->SetChecked(false);
  }

  // Indexes 0 and 1 hold the two pages that are composed, and index 2 is the scratch surface of
  // Sheet(). Drawing a page into index 2 would overwrite the result.
  tk::PictureBox& Page(int index) { return resources->PictureImprimir[index]; }
  std::array<tk::PictureBox*, 2> Pages() { return {&Page(0), &Page(1)}; }
  // The scratch surface a picture of the pages is made in (sized by the composer).
  tk::PictureBox& Sheet() {
    // Calling this again hands back the same box and resets its back colour alone. An earlier
    // picture and size stay, which the test of successive pairs relies on.
    tk::PictureBox& sheet = Page(2);
    sheet.SetBackColor(kBack);
    return sheet;
  }
  // The composed picture of the view, sized as the layout sizes it.
  tk::PictureBox& View(int width, int height) {
    // Sizes are set in twips at 15 to the pixel, so 200 pixels become 3000. The picture is cleared
    // because several tests take a non-null Picture() as the sign that the composer stored one,
    // and a leftover from the previous case would pass for it.
    tk::PictureBox& view = main->ImageVisible;
    view.SetBackColor(kBack);
    view.SetWidth(width * 15.0);
    view.SetHeight(height * 15.0);
    view.SetPicture(nullptr);
    return view;
  }
  // Reads the drawn image and not Picture(), which stays null when the composer has drawn straight
  // onto the surface.
  static uint32_t At(tk::PictureBox& box, int x, int y) { return box.Image().At(x, y); }

  frmMain* main = nullptr;
  frmResources* resources = nullptr;
  // Must stay declared before useBuilt: members are built in this order and destroyed in reverse,
  // so the library outlives the scope that refers to it.
  platform::TintrelLibrary builtTintrel;
  platform::ScopedTintrel useBuilt;
};

// The composer has to fill the view it is given, whatever its proportions: an 80 x 120 page goes
// into 37 x 191 without bars or cropping. The patterned page makes a shifted or wrongly filtered
// stretch show up, which a solid colour would hide.
TEST_F(ComposePagesTest, ASinglePageFillsAnyTargetExactlyAsOneStretch) {
  const tk::Bitmap32 page = composetest::Pattern(80, 120);
  composetest::Give(Page(0), page);
  struct Case {
    const char* name;
    int width, height;
  };
  const Case cases[] = {{"narrower and taller", 37, 191},
                        {"wider and lower", 300, 40},
                        {"enlarged", 120, 180},
                        {"the page's own size", 80, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tk::PictureBox& view = View(c.width, c.height);
    viewer::ComposePages(false, Pages(), view, 0.3, 0.3, 1, 1, false, main->Settings());  // the zoom plays no part
    tk::Bitmap32 expected;
    expected.Allocate(c.width, c.height);
    // The reference is a single halftone stretch of the whole page. Composing in two steps, or
    // with another stretch mode, would round differently and fail the comparison.
    gdi::StretchBlt(expected, 0, 0, c.width, c.height, page, 0, 0, 80, 120, gdi::HALFTONE);
    EXPECT_EQ(composetest::FirstDifference(view.Image(), expected), "");
  }
}

// Two rules produce the whole table. A quarter turn either way swaps side by side and stacked.
// Page 1 (red) comes first unless exactly one of these holds: right to left is on, or the turn is
// a half or a quarter anticlockwise. Right to left with a half turn has both, so red is first
// again.
TEST_F(ComposePagesTest, APairStandsByTheItemsAndTheViewsTurn) {
  GiveSolid(Page(0), 100, 100, kRed);
  GiveSolid(Page(1), 100, 100, kBlue);
  using R = PageRotation;
  struct Case {
    const char* name;
    bool stackedItem, rightToLeft;
    R turn;
    bool stacked;
    uint32_t first;  // the colour drawn left (top when stacked)
  };
  const Case cases[] = {
      {"side by side", false, false, R::None, false, kRed},
      {"side by side, quarter clockwise", false, false, R::QuarterClockwise, true, kRed},
      {"side by side, half turn", false, false, R::Half, false, kBlue},
      {"side by side, quarter anticlockwise", false, false, R::QuarterAnticlockwise, true, kBlue},
      {"right to left", false, true, R::None, false, kBlue},
      {"right to left, quarter clockwise", false, true, R::QuarterClockwise, true, kBlue},
      {"right to left, half turn", false, true, R::Half, false, kRed},
      {"right to left, quarter anticlockwise", false, true, R::QuarterAnticlockwise, true, kRed},
      {"stacked", true, false, R::None, true, kRed},
      {"stacked, quarter clockwise", true, false, R::QuarterClockwise, false, kRed},
      {"stacked, half turn", true, false, R::Half, true, kBlue},
      {"stacked, quarter anticlockwise", true, false, R::QuarterAnticlockwise, false, kBlue},
      {"stacked right to left", true, true, R::None, true, kBlue},
      {"stacked right to left, quarter clockwise", true, true, R::QuarterClockwise, false, kBlue},
      {"stacked right to left, half turn", true, true, R::Half, true, kRed},
      {"stacked right to left, quarter anticlockwise", true, true, R::QuarterAnticlockwise, false, kRed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main->menuDoublePageV.SetChecked(c.stackedItem);
    main->MenuMangaDoublePage.SetChecked(c.rightToLeft);
    viewer::CurrentPageRotation[0] = c.turn;
    tk::PictureBox& sheet = Sheet();
    viewer::ComposePages(true, Pages(), sheet, 1, 1, 1, 1, true, main->Settings());
    // With the composer sizing the sheet, its shape tells the arrangement: two 100-pixel pages
    // give 200 x 100 or 100 x 200. The check is fatal because the samples below would otherwise
    // fall outside a sheet of the wrong shape.
    ASSERT_EQ(sheet.ClientWidthPixels(), c.stacked ? 100 : 200);
    ASSERT_EQ(sheet.ClientHeightPixels(), c.stacked ? 200 : 100);
    const uint32_t second = c.first == kRed ? kBlue : kRed;
    // Both samples lie at the middle of a page, so they test the order alone and not the exact
    // seam.
    EXPECT_EQ(At(sheet, 50, 50), c.first);
    EXPECT_EQ(c.stacked ? At(sheet, 50, 150) : At(sheet, 150, 50), second);
  }
}

// The factors belong to the pages and not to the sides. Right to left puts page 1 on the right,
// where 200 x 0.5 gives 100 pixels beside the unscaled 100 of page 2. Were the factors given out
// by side, the sheet would be 50 + 200 = 250 wide.
TEST_F(ComposePagesTest, EachPageKeepsItsOwnFactorOnWhicheverSideItIsDrawn) {
  GiveSolid(Page(0), 200, 200, kRed);  // page 1, halved by its factor
  GiveSolid(Page(1), 100, 100, kBlue);
  main->MenuMangaDoublePage.SetChecked(true);
  tk::PictureBox& sheet = Sheet();
  viewer::ComposePages(true, Pages(), sheet, 1, 1, 0.5, 1, true, main->Settings());
  ASSERT_EQ(sheet.ClientWidthPixels(), 200);
  ASSERT_EQ(sheet.ClientHeightPixels(), 100);
  EXPECT_EQ(At(sheet, 0, 0), kBlue);
  EXPECT_EQ(At(sheet, 99, 99), kBlue);
  EXPECT_EQ(At(sheet, 100, 0), kRed);
  EXPECT_EQ(At(sheet, 199, 99), kRed);
}

// The gap must come out the same whether the composer sizes the target or has to fit the pages
// into a given one. For two 1000-pixel pages it is 20 pixels, so the second page starts at 1020 in
// both cases.
TEST_F(ComposePagesTest, TheGapOfAMadeTargetAndOfAGivenOne) {
  main->menudoublepagseparation.SetChecked(true);
  struct Case {
    const char* name;
    int pageWidth;
    int viewWidth;  // 0: the composer sizes a sheet
    int secondAt;
  };
  const Case cases[] = {
      {"sized: two 1000-pixel pages", 1000, 0, 1020},
      {"given 2020 pixels (30,300 twips)", 1000, 2020, 1020},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GiveSolid(Page(0), c.pageWidth, 10, kRed);
    GiveSolid(Page(1), c.pageWidth, 10, kBlue);
    tk::PictureBox& target = c.viewWidth == 0 ? Sheet() : View(c.viewWidth, 10);
    viewer::ComposePages(true, Pages(), target, 1, 1, 1, 1, c.viewWidth == 0, main->Settings());
    if (c.viewWidth == 0) {
      // 1000 + 20 + 1000 = 2020 pixels, times 15 twips.
      EXPECT_EQ(target.Width(), 30300);
    }
    const int width = target.ClientWidthPixels();
    ASSERT_EQ(width, c.secondAt + c.pageWidth);
    // The samples sit on both sides of each edge: 999 is the last red column, 1000 to 1019 are
    // background, and blue runs from 1020 to 2019. A gap one pixel too wide or misplaced fails
    // here.
    EXPECT_EQ(At(target, c.pageWidth - 1, 5), kRed);
    EXPECT_EQ(At(target, c.pageWidth, 5), kBack);
    EXPECT_EQ(At(target, c.secondAt - 1, 5), kBack);
    EXPECT_EQ(At(target, c.secondAt, 5), kBlue);
    EXPECT_EQ(At(target, width - 1, 5), kBlue);
  }
}

// The sheet takes the height of the taller page. The 50-pixel page gets (100 - 50) / 2 = 25 rows
// of background above and below, so it covers rows 25 to 74.
TEST_F(ComposePagesTest, AShorterPageIsCentredOverTheBackground) {
  GiveSolid(Page(0), 100, 100, kRed);
  GiveSolid(Page(1), 100, 50, kBlue);
  tk::PictureBox& sheet = Sheet();
  viewer::ComposePages(true, Pages(), sheet, 1, 1, 1, 1, true, main->Settings());
  ASSERT_EQ(sheet.ClientHeightPixels(), 100);
  EXPECT_EQ(At(sheet, 150, 24), kBack);
  EXPECT_EQ(At(sheet, 150, 25), kBlue);
  EXPECT_EQ(At(sheet, 150, 74), kBlue);
  EXPECT_EQ(At(sheet, 150, 75), kBack);
  EXPECT_EQ(At(sheet, 50, 0), kRed);
}

// Shading replaces the view's picture, while a plain composition leaves it null. Both pages are
// white, so any darker pixel at the seam comes from the shadow, and the outer columns must stay
// untouched.
TEST_F(ComposePagesTest, TheSpineDarkensOnlyWithTheShadowItemAndTheShadedPixelsBecomeThePicture) {
  GiveSolid(Page(0), 100, 100, kWhite);
  GiveSolid(Page(1), 100, 100, kWhite);
  for (const bool shadow : {false, true}) {
    SCOPED_TRACE(shadow ? "shadow" : "no shadow");
    main->menudoublepagShadow.SetChecked(shadow);
    tk::PictureBox& view = View(200, 100);
    viewer::ComposePages(true, Pages(), view, 1, 1, 1, 1, false, main->Settings());
    // Column 99 is the last one of the left page, next to the seam at 100.
    const uint32_t spine = At(view, 99, 50);
    EXPECT_EQ(spine != kWhite, shadow);
    EXPECT_EQ(At(view, 0, 50), kWhite);
    EXPECT_EQ(At(view, 199, 50), kWhite);
    // Fatal, since the lines below dereference the picture.
    ASSERT_EQ(view.Picture() != nullptr, shadow);
    if (shadow) {
      EXPECT_LT(spine & 0xFF, 0xFFu);
      EXPECT_EQ(view.Picture()->At(99, 50), spine);
      // One copy of the shaded pixels: the picture and the drawn image share it.
      EXPECT_TRUE(view.Picture()->SharesPixelsWith(view.Image()));
    }
  }
}

// The enlarged copies land in PictureAuxResize, so a picture there shows that the copy step ran.
// It takes both entry 102 set to "1" and a zoom above 1; in the other cases the pages are
// stretched directly, with the same layout.
TEST_F(ComposePagesTest, PagesArePreResizedOnlyWhenTheOptionIsOnAndAPageIsEnlarged) {
  GiveSolid(Page(0), 100, 100, kRed);
  GiveSolid(Page(1), 100, 100, kBlue);
  struct Case {
    const char* name;
    const char* option;
    double zoom;
    bool resized;
  };
  const Case cases[] = {{"reduced", "1", 0.5, false}, {"enlarged", "1", 1.2, true}, {"option off", "0", 1.2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(102, c.option);
    // Cleared for every case: the copies made by the enlarged case could otherwise still be there
    // when the option is off.
    for (int i : {0, 1}) resources->PictureAuxResize[i].SetPicture(nullptr);
    // The side of a zoomed 100-pixel page, 120 or 50, which makes the view exactly as large as the
    // pair.
    const int side = c.zoom > 1 ? 120 : 50;
    tk::PictureBox& view = View(2 * side, side);
    viewer::ResizeAndComposePages(true, Pages(), view, c.zoom, c.zoom, 1, 1, false, main->Settings());
    for (int i : {0, 1}) {
      const tk::PictureRef& resized = resources->PictureAuxResize[i].Picture();
      ASSERT_EQ(resized != nullptr, c.resized) << i;
      if (resized) {
        EXPECT_EQ(resized->Width(), 120) << i;
      }
    }
    EXPECT_EQ(At(view, side / 2, side / 2), kRed);
    EXPECT_EQ(At(view, side + side / 2, side / 2), kBlue);
  }
}

// With entry 300 on, the 800-pixel page is brought to the height of the 1000-pixel one: a factor
// of 1.25, and 80 x 1.25 = 100 wide. The turn-all item decides the arrangement, and a clockwise
// turn stacks the pair with page 1 on top.
TEST_F(ComposePagesTest, APictureOfAPairEnlargesTheSmallerPageAndFollowsTheTurnAllItems) {
  SetSlot(300, "1");
  GiveSolid(Page(0), 100, 1000, kRed);
  GiveSolid(Page(1), 80, 800, kBlue);
  // A half turn of the view would put page 2 first in ComposePages. Red is still expected at the
  // origin, so a picture of the pages must leave the view's own turn out.
  viewer::CurrentPageRotation[0] = PageRotation::Half;
  for (const bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise ? "turned clockwise: stacked" : "side by side");
    main->menuGirarTodasiHorario.SetChecked(clockwise);
    tk::PictureBox& sheet = Sheet();
    viewer::ComposePageImage(true, Pages(), sheet, main->Settings());
    const tk::PictureRef& picture = sheet.Picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), clockwise ? 100 : 200);
    EXPECT_EQ(picture->Height(), clockwise ? 2000 : 1000);
    // Page 2 drawn 100 x 1000: 1.25 times its size.
    const int x = clockwise ? 0 : 100, y = clockwise ? 1000 : 0;
    EXPECT_EQ(picture->At(x, y), kBlue);
    EXPECT_EQ(picture->At(x + 99, y + 999), kBlue);
    EXPECT_EQ(picture->At(0, 0), kRed);
    // The view's turn must also read the same after the call, as the view goes on using it.
    EXPECT_EQ(viewer::CurrentPageRotation[0], PageRotation::Half);
  }
  // A single page needs no composing: the sheet ends up with the page's own picture rather than a
  // redrawn one.
  viewer::ComposePageImage(false, Pages(), Sheet(), main->Settings());
  EXPECT_EQ(Sheet().Picture(), Page(0).Picture());
}

// Both pairs go to the same sheet at the same size. The second pair's 50-pixel page covers rows 25
// to 74, so row 10, blue after the first call, must be background after the second.
TEST_F(ComposePagesTest, AnEarlierPictureNeverShowsAroundANewPair) {
  // Off, so that the shorter page is not enlarged to full height, which would cover the rows under
  // test.
  SetSlot(300, "0");
  GiveSolid(Page(0), 100, 100, kRed);
  GiveSolid(Page(1), 100, 100, kBlue);
  viewer::ComposePageImage(true, Pages(), Sheet(), main->Settings());
  ASSERT_EQ(Sheet().Picture()->At(150, 10), kBlue);
  GiveSolid(Page(1), 100, 50, kWhite);
  viewer::ComposePageImage(true, Pages(), Sheet(), main->Settings());
  EXPECT_EQ(Sheet().Picture()->At(150, 10), kBack);
  EXPECT_EQ(Sheet().Picture()->At(150, 50), kWhite);
}

// The recording stand-in in force; Seen() is what it was given last.
class ComposeRecordedTest : public ComposePagesTest {
 protected:
  // The library is opened twice from one path, once for the composer and once to look up the
  // record. This relies on the loader handing out the already loaded copy, so that both share one
  // record. The base class has put the built library in force by now, and useRecording takes over
  // from it.
  ComposeRecordedTest()
      : recording(platform::TintrelLibrary::kFileName, pmtest::FolderOf(TINTREL_RECORDING_LIBRARY)),
        useRecording(recording),
        same(platform::TintrelLibrary::kFileName, pmtest::FolderOf(TINTREL_RECORDING_LIBRARY)),
        calls(reinterpret_cast<TintrelCalls* (*)()>(same.Symbol("tintrelrec_Calls"))) {}
  // The symbol is checked here because a fatal assertion cannot stand in a constructor. When it
  // fails, the test body is skipped and the null function is never called.
  void SetUp() override { ASSERT_NE(calls, nullptr) << same.Problem(); }
  // Refers to the live record and not to a copy, so a later library call changes what an earlier
  // reference shows.
  const TintrelCalls& Seen() { return *calls(); }

  platform::TintrelLibrary recording;
  platform::ScopedTintrel useRecording;
  platform::SharedLibrary same;  // the same loaded library, for its record
  TintrelCalls* (*calls)();
};

// Setting "1" reduces the sampled border always and "0" never. With "2" it takes open mode 2 and a
// comic archive: Issue.CBZ counts in spite of its capitals, while a .zip or a folder does not.
// Reduced means band 0 and inset 0.0001 in place of 0.01 and 0.008.
TEST_F(ComposeRecordedTest, TheBorderBandAndInsetFollowTheMarginSettingAndTheOpenDocument) {
  GiveSolid(Page(0), 30, 40, kRed);
  struct Case {
    const char* name;
    const char* setting;
    int16_t openMode;
    const char* container;
    bool reduced;
  };
  const Case cases[] = {
      {"always", "1", 1, "/pictures", true},
      {"comic archives, a cbz open", "2", 2, "/comics/Issue.CBZ", true},
      {"comic archives, a zip open", "2", 2, "/comics/issue.zip", false},
      {"comic archives, a folder open", "2", 1, "/pictures", false},
      {"off", "0", 2, "/comics/issue.cbr", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(290, c.setting);
    modMainStart::OpenMode = c.openMode;
    modMainStart::FileList().SetTag(c.container);
    EXPECT_EQ(viewer::GetAverageBackColour(Page(0)), static_cast<uint32_t>(kRecordedBackColour));
    const TintrelCalls& seen = Seen();
    EXPECT_EQ(seen.averageGuard, TINTREL_GUARD);
    // Exact comparison of doubles works as long as the settings reach the library as plain
    // constants; arithmetic on the way could break it by a rounding.
    EXPECT_EQ(seen.band, c.reduced ? 0 : 0.01);
    EXPECT_EQ(seen.inset, c.reduced ? 0.0001 : 0.008);
    EXPECT_EQ(seen.outlier, 1.1);
    // Width and height differ, so passing them in the wrong order would show.
    EXPECT_EQ(seen.averageWidth, 30);
    EXPECT_EQ(seen.averageHeight, 40);
  }
}

// The shadow is centred on the seam: at 1000 when the pages touch, at 1000 + 20 / 2 = 1010 with
// the gap, and at row 10 for stacked pages 10 high. The reach drops from 0.08 to 0.05 when margins
// are cut and there is no gap; the first case cuts margins too, but its gap keeps 0.08.
TEST_F(ComposeRecordedTest, TheShadowsPlaceDirectionStrengthAndReachGoToTheLibrary) {
  GiveSolid(Page(0), 1000, 10, kRed);
  GiveSolid(Page(1), 1000, 10, kBlue);
  main->menudoublepagShadow.SetChecked(true);
  struct Case {
    const char* name;
    bool stacked, gap, reduceMargin;
    int position, horizontal;
    double extent;
  };
  const Case cases[] = {
      {"side by side with the gap", false, true, true, 1010, 0, 0.08},
      {"side by side, margins cut, no gap", false, false, true, 1000, 0, 0.05},
      {"stacked", true, false, false, 10, 1, 0.08},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main->menuDoublePageV.SetChecked(c.stacked);
    main->menudoublepagseparation.SetChecked(c.gap);
    main->mnuReduceMargin.SetChecked(c.reduceMargin);
    tk::PictureBox& sheet = Sheet();
    viewer::ComposePages(true, Pages(), sheet, 1, 1, 1, 1, true, main->Settings());
    const TintrelCalls& seen = Seen();
    EXPECT_EQ(seen.shadowWidth, sheet.ClientWidthPixels());
    EXPECT_EQ(seen.shadowHeight, sheet.ClientHeightPixels());
    EXPECT_EQ(seen.position, c.position);
    // 1 stands for a seam that runs across the sheet, as between stacked pages.
    EXPECT_EQ(seen.horizontal, c.horizontal);
    EXPECT_EQ(seen.strength, 180);
    EXPECT_EQ(seen.extent, c.extent);
    EXPECT_EQ(sheet.Picture(), nullptr);  // nothing done: the pages stay without shadow
  }
}

// A library that fails to load must not stop the composing: the pages are drawn as usual, the
// average colour falls back to 0, and the checked shadow item has no effect.
TEST_F(ComposePagesTest, WithoutTheLibraryTheBackgroundIsBlackAndNoShadowIsDrawn) {
  // The folder is fresh and the name differs from the real one, so the load cannot find a library
  // by chance.
  platform::TintrelLibrary missing("libtintrel-none.so", pmtest::FreshFolder());
  platform::ScopedTintrel useMissing(missing);
  GiveSolid(Page(0), 100, 100, kWhite);
  GiveSolid(Page(1), 100, 100, kWhite);
  EXPECT_EQ(viewer::GetAverageBackColour(Page(0)), 0u);
  main->menudoublepagShadow.SetChecked(true);
  tk::PictureBox& view = View(200, 100);
  viewer::ComposePages(true, Pages(), view, 1, 1, 1, 1, false, main->Settings());
  EXPECT_EQ(At(view, 99, 50), kWhite);
  EXPECT_EQ(view.Picture(), nullptr);
}

// The colour has to reach the form and the four controls together. With the option off or nothing
// open, all five keep the colour they had.
TEST_F(ComposePagesTest, TheAutomaticBackgroundTakesTheShownPagesBorderColour) {
  // 67 x 67: a border ring of 256 pixels, whose mean is exact.
  GiveSolid(Page(0), 67, 67, 0x204060);
  // Averaged channel by channel with page 1: 20 and 60 give 40, 40 and 80 give 60, 60 and A0 give
  // 80 (hexadecimal). The pixel value 0x406080 then reads 0x806040 as a window colour, whose red
  // and blue bytes are swapped.
  GiveSolid(Page(1), 67, 67, 0x6080A0);
  // SetAutoBackColour is handed no pages, so the test supplies them through the viewer's shared
  // state.
  viewer::ShownPictures = Pages();
  // Checked in every case, so the one-page case differs from the pair by its second page of -1
  // alone.
  main->menuDoublePage.SetChecked(true);
  struct Case {
    const char* name;
    const char* option;
    int16_t openMode;
    int16_t secondPage;
    uint32_t expected;  // window colour
  };
  const Case cases[] = {
      {"a pair: the mean of both", "1", 1, 2, 0x806040},
      {"one page", "1", 1, -1, 0x604020},
      {"option off", "0", 1, 2, 0x010203},
      {"nothing open", "1", -1, 2, 0x010203},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(232, c.option);
    modMainStart::OpenMode = c.openMode;
    modMainStart::CurrentPage = {1, c.secondPage};
    // Reset for each case to a colour that no page yields; a result left from the case before
    // could otherwise pass for a new one.
    for (tk::Control* control :
         {static_cast<tk::Control*>(main), static_cast<tk::Control*>(&main->pctImageVisible),
          static_cast<tk::Control*>(&main->ImageVisible), static_cast<tk::Control*>(&main->pctLupa),
          static_cast<tk::Control*>(&main->ImageLupa)})
      control->SetBackColor(0x010203);
    viewer::SetAutoBackColour(*main, main->Settings());
    for (const tk::Control* control :
         {static_cast<const tk::Control*>(main), static_cast<const tk::Control*>(&main->pctImageVisible),
          static_cast<const tk::Control*>(&main->ImageVisible), static_cast<const tk::Control*>(&main->pctLupa),
          static_cast<const tk::Control*>(&main->ImageLupa)})
      EXPECT_EQ(control->BackColor(), c.expected) << control->Name();
    // Expected in all four cases, also where the colours are left alone.
    EXPECT_TRUE(main->pctImageVisible.Visible());
  }
}

}  // namespace
