// Showing cached pages on the hidden main window: what is recorded as shown, the leaving frame kept
// for a transition (read back by pixels while the new view is laid out beneath it), the scroll
// bars' start positions, and the clean-up on every way out.
#include "viewer/modShowCachedPages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "app/MainWindowHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "imaging/ImagingHooks.h"
#include "imaging/PictureCache.h"
#include "mainwindow/ComposeTesting.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/ViewerHooks.h"
#include "viewer/modPageCache.h"
#include "viewer/modViewerState.h"

namespace {

// The pixel comparison fills its expected frame with this colour wherever the leaving picture does
// not reach.
constexpr uint32_t kViewportColour = tk::RGB(1, 2, 3);

// The window with its vertical bar's handler counted (the bar's change event runs it too); at the
// music strip's placement (after the layout and the scroll bars, before the transition) what
// ImageTrans shows is kept.
class ShowWindow : public frmMain {
 public:
  // The count goes up before the base handler runs, and the base handler still moves the picture,
  // so tests can check both the number of calls and the resulting position.
  void VScroll1_Scroll() override {
    ++verticalCalls;
    frmMain::VScroll1_Scroll();
  }
  // The frame has to be caught here, in the middle of the show: by the time ShowCachedPages
  // returns, ImageTrans is hidden, one pixel in size and without a picture. The base version is
  // not called. The throw comes last, so the frame is recorded even in a show that is made to
  // fail.
  void AjustarPosicionPctWinamp() override {
    transitionFrameShown = ImageTrans.Visible();
    transitionFrame = transitionFrameShown ? ImageTrans.Image() : tk::Bitmap32{};
    if (failAtStrip) throw std::runtime_error("strip");
  }
  // This is the failure point inside the layout, reached before the strip's placement; it does
  // nothing unless a test sets failInLayout.
  void RecargarLupa(bool /*force*/) override {
    if (failInLayout) throw std::runtime_error("magnifier");
  }
  int verticalCalls = 0;
  bool transitionFrameShown = false;
  tk::Bitmap32 transitionFrame;
  bool failAtStrip = false, failInLayout = false;
};

// Each test starts with a normal window of 12,000 by 9,000 twips (800 by 600 pixels) and six cache
// slots numbered as pages 1 to 6. Tests put pictures into slots with Hold and then call
// ShowCachedPages with slot indexes, not page numbers.
class ShowCachedPagesTest : public MainWindowTest {
 protected:
  ShowCachedPagesTest() : installedView(viewHooks) {
    // Set before the window is loaded, so that loading already finds this value.
    SetSlot(70, "1");
    main = &LoadMainAs<ShowWindow>();
    resources = &tk::FormOf<frmResources>();
    modMainStart::ToolbarFixed = false;
    main->SetWindowState(tk::vbNormal);
    SizeWindow(12000, 9000);
    main->ImageVisible.SetVisible(true);
    main->pctImageVisible.SetBackColor(kViewportColour);
    main->menudoublepagseparation.SetChecked(false);
    for (int i = 0; i < 6; ++i) viewer::PageCacheSlots[static_cast<size_t>(i)].Init(static_cast<int16_t>(i + 1));
  }
  // Form_Resize is called directly, so the window is laid out for the new size before the next
  // statement of the test.
  void SizeWindow(double width, double height) {
    main->SetWidth(width);
    main->SetHeight(height);
    main->Form_Resize();
  }
  // Slot `index` holds page `page` with this picture, turned `turn`.
  PictureCache& Hold(int index, int16_t page, const tk::Bitmap32& picture, PageRotation turn = PageRotation::None) {
    // The slot lives in the global cache, so the returned reference stays good after the call. The
    // page number replaces the one given by Init and need not match the index: slot 3 can hold
    // page 8.
    PictureCache& slot = viewer::PageCacheSlots[static_cast<size_t>(index)];
    composetest::Give(*slot.mPictureData, picture);
    slot.mPagNumber = page;
    slot.mGirada = turn;
    return slot;
  }
  // A pixel is 15 twips, and the cast cuts towards zero: -2,250 twips give -150 pixels.
  static int Pixels(double twips) { return static_cast<int>(twips / 15); }

  ShowWindow* main = nullptr;
  frmResources* resources = nullptr;
  // Declared before installedView, which takes it in the constructor. Members are destroyed in
  // reverse order, so the hooks outlive their installation.
  app::MainWindowViewerHooks viewHooks;
  viewer::ScopedViewerHooks installedView;
};

TEST_F(ShowCachedPagesTest, TheShownPagesPicturesAndTurnsAreRecorded) {
  const PictureCache& first = Hold(0, 7, composetest::Solid(100, 150, 0xFF0000), PageRotation::Half);
  const PictureCache& second = Hold(3, 8, composetest::Solid(100, 150, 0x0000FF), PageRotation::QuarterClockwise);
  main->menuDoublePage.SetChecked(true);

  // A value put here beforehand shows whether a show of one page touches the second entry. The -1
  // passed as the second slot means there is no second page.
  viewer::CurrentPageRotation[1] = PageRotation::QuarterAnticlockwise;
  viewer::ShowCachedPages(0, -1, false, false, false, main->Settings());
  EXPECT_EQ(viewer::ShownPictures[0], first.mPictureData);
  // With no second page the entry points at the shared free picture rather than at null.
  EXPECT_EQ(viewer::ShownPictures[1], &resources->pctFreePicture);
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{7, -1}));
  EXPECT_EQ(viewer::CurrentPageRotation[0], PageRotation::Half);
  EXPECT_EQ(viewer::CurrentPageRotation[1], PageRotation::QuarterAnticlockwise);  // one page: kept

  // While turns fail the second keeps its turn, and the view records the turn it has.
  struct TurnsFail : imaging::ImagingHooks {
    bool RotateImage(tk::PictureBox&, tk::PictureBox&, tintrel_rotate_type, bool, bool) override { return false; }
  } turnsFail;
  imaging::ScopedImagingHooks useTurnsFail{turnsFail};
  viewer::ShowCachedPages(0, 3, false, false, false, main->Settings());
  EXPECT_EQ(viewer::ShownPictures[1], second.mPictureData);
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{7, 8}));
  EXPECT_EQ(viewer::CurrentPageRotation[1], PageRotation::QuarterClockwise);
  EXPECT_EQ(second.mGirada, PageRotation::QuarterClockwise);
  // Both pages were composed side by side.
  EXPECT_EQ(main->ImageVisible.ClientWidthPixels(), 200);
}

// From the second case on, slot 1 is already on screen and replaces itself, so keeping the frame
// depends on the kind and the direction and not on the page being a different one.
TEST_F(ShowCachedPagesTest, TheLeavingFrameIsKeptOnlyForATransitionThatIsOnAndHasADirection) {
  Hold(0, 1, composetest::Solid(100, 100, 0xFF0000));
  Hold(1, 2, composetest::Solid(100, 100, 0x00FF00));
  viewer::ShowCachedPages(0, -1, false, false, false, main->Settings());
  struct Case {
    const char* name;
    const char* kind;
    bool forward, backward;
    bool kept;
  };
  const Case cases[] = {
      {"kind 0", "0", true, false, false},
      {"no direction", "5", false, false, false},
      {"forward", "5", true, false, true},
      {"backward", "5", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(105, c.kind);
    // Cleared for each case, so that a show that never reaches the strip's placement cannot pass
    // on the previous case's result.
    main->transitionFrameShown = false;
    viewer::ShowCachedPages(1, -1, false, c.forward, c.backward, main->Settings());
    EXPECT_EQ(main->transitionFrameShown, c.kept);
    // Afterwards the transition surfaces are put away.
    EXPECT_FALSE(main->ImageTrans.Visible());
    // 15 twips are one pixel, the size the surface is put back to.
    EXPECT_EQ(main->ImageTrans.Width(), 15);
    EXPECT_EQ(main->ImageTrans.Height(), 15);
    EXPECT_EQ(main->ImageTrans.Picture(), nullptr);
    EXPECT_TRUE(main->ImageVisible.Visible());
  }
}

TEST_F(ShowCachedPagesTest, OnlyTheVisiblePartOfTheLeavingPictureIsCopiedWhereItWasOnScreen) {
  SetSlot(105, "5");
  struct Case {
    const char* name;
    int width, height;
    int scrolledLeft, scrolledTop;  // pixels scrolled off (0: where the layout put it)
  };
  const Case cases[] = {
      {"scrolled off the top and left", 2000, 1500, 150, 60},
      {"smaller than the viewport, centred", 200, 100, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const tk::Bitmap32 leaving = composetest::Pattern(c.width, c.height);
    Hold(0, 1, leaving);
    Hold(1, 2, composetest::Solid(50, 50, 0x00FF00));
    viewer::ShowCachedPages(0, -1, false, false, false, main->Settings());
    // The picture is moved directly, without the scroll bars: 150 pixels off the left edge is a
    // Left of -2,250 twips.
    if (c.scrolledLeft != 0) {
      main->ImageVisible.SetLeft(-c.scrolledLeft * 15.0);
      main->ImageVisible.SetTop(-c.scrolledTop * 15.0);
    }
    // Read before the next show, whose layout moves ImageVisible for the new page.
    const int left = Pixels(main->ImageVisible.Left()), top = Pixels(main->ImageVisible.Top());
    // The centred case needs a margin at the left and the top, or it would not check the
    // background around the picture.
    ASSERT_TRUE(c.scrolledLeft != 0 || (left > 0 && top > 0));

    viewer::ShowCachedPages(1, -1, false, true, false, main->Settings());
    ASSERT_TRUE(main->transitionFrameShown);
    tk::Bitmap32 expected;
    expected.Allocate(Pixels(main->pctImageVisible.Width()), Pixels(main->pctImageVisible.Height()),
                      tk::PixelOfColor(kViewportColour));
    // Each viewport pixel takes the leaving picture's pixel shifted by its position, if there is
    // one. With left -150 and top -60, the viewport's corner (0, 0) shows picture pixel (150, 60);
    // with a positive left, the columns before it keep the viewport's colour.
    for (int y = 0; y < expected.Height(); ++y)
      for (int x = 0; x < expected.Width(); ++x)
        if (x >= left && x - left < c.width && y >= top && y - top < c.height)
          expected.Row(y)[x] = leaving.At(x - left, y - top);
    EXPECT_EQ(composetest::FirstDifference(main->transitionFrame, expected), "");
  }
}

// The cases also fix which rule wins: a saved position goes before the centre item, and the centre
// item before the reading order. The last case has all three set and still lands on 39, a quarter
// of 156.
TEST_F(ShowCachedPagesTest, AWidePageStartsAtItsEdgeByReadingOrderOrInTheMiddleOrWhereItWasSaved) {
  Hold(0, 1, composetest::Solid(3000, 100, 0x808080));
  struct Case {
    const char* name;
    const char* rightToLeft;
    bool centre, restore;
    double saved;
    int expected;
  };
  // 45,000 twips at 288 a unit: a range of 156.
  const Case cases[] = {
      {"left to right: the left edge", "0", false, false, 0, 0},
      {"right to left: the right edge", "1", false, false, 0, 156},
      {"the centre item", "1", true, false, 0, 78},
      {"a saved position: round(39.3)", "1", true, true, 0.25, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(26, c.rightToLeft);
    main->menuHCentrarZoom.SetChecked(c.centre);
    // The first entry is the vertical position and the second the horizontal one, each a fraction
    // of the bar's range; ScrollScale is indexed the same way.
    viewer::SavedScrollPos = {0, c.saved};
    viewer::ShowCachedPages(0, -1, c.restore, false, false, main->Settings());
    // The expected values are parts of this range, so a different range ends the test here instead
    // of giving misleading differences below.
    ASSERT_EQ(main->HScroll1.Max(), 156);
    EXPECT_EQ(main->HScroll1.Value(), c.expected);
    EXPECT_DOUBLE_EQ(main->ImageVisible.Left(), modMainStart::RoundHalfToEven(-c.expected * viewer::ScrollScale[1]));
    EXPECT_TRUE(main->HScroll1.Visible());
  }
}

TEST_F(ShowCachedPagesTest, RestoringHalfOfTwentyGivesTenAndAnUnchangedValueRunsTheHandlerItself) {
  SizeWindow(6000, 4000);
  Hold(0, 1, composetest::Solid(100, 384, 0x808080));  // 5760 twips: a range of 20
  viewer::SavedScrollPos = {0.5, 0};
  // Loading and sizing the window may already have run the handler, so counting starts here.
  main->verticalCalls = 0;
  viewer::ShowCachedPages(0, -1, true, false, false, main->Settings());
  ASSERT_EQ(main->VScroll1.Max(), 20);
  EXPECT_EQ(main->VScroll1.Value(), 10);
  EXPECT_EQ(main->verticalCalls, 1);  // only the change event moved the picture
  const double top = main->ImageVisible.Top();
  EXPECT_DOUBLE_EQ(top, modMainStart::RoundHalfToEven(-10 * viewer::ScrollScale[0]));

  // The picture is moved away while the bar stays at 10. Setting the bar to 10 again raises no
  // change event, so the picture returns to its place only if the show calls the handler itself.
  main->ImageVisible.SetTop(0);
  viewer::ShowCachedPages(0, -1, true, false, false, main->Settings());
  EXPECT_EQ(main->VScroll1.Value(), 10);
  EXPECT_EQ(main->verticalCalls, 2);  // no change event: the show ran the handler itself
  EXPECT_DOUBLE_EQ(main->ImageVisible.Top(), top);
}

TEST_F(ShowCachedPagesTest, InFullScreenTheNeededBarsWorkButStayHidden) {
  main->VScroll1.SetVisible(false);
  main->HScroll1.SetVisible(false);
  // The flag is set directly and the bars are hidden by hand above. The picture is 45,000 twips
  // each way, larger than the window, so both bars are needed.
  main->m_bFullScreen = true;
  Hold(0, 1, composetest::Solid(3000, 3000, 0x808080));
  viewer::ShowCachedPages(0, -1, false, false, false, main->Settings());
  // The casts give both pointers one type, which the braced list needs.
  for (tk::ScrollBar* bar :
       {static_cast<tk::ScrollBar*>(&main->VScroll1), static_cast<tk::ScrollBar*>(&main->HScroll1)}) {
    SCOPED_TRACE(bar->Name());
    EXPECT_TRUE(bar->Enabled());
    EXPECT_FALSE(bar->Visible());
  }
}

// Neither exception may leave ShowCachedPages: the calls are not wrapped, so one that escaped
// would fail the test. The first show puts a page on screen, so that the failing ones have a
// leaving frame to clear away.
TEST_F(ShowCachedPagesTest, AFailureLeavesNoFrameOverTheView) {
  SetSlot(105, "5");
  Hold(0, 1, composetest::Solid(100, 100, 0xFF0000));
  Hold(1, 2, composetest::Solid(100, 100, 0x00FF00));
  viewer::ShowCachedPages(0, -1, false, false, false, main->Settings());
  struct Case {
    const char* name;
    bool inLayout, atStrip;
  };
  const Case cases[] = {{"inside the layout", true, false}, {"after the layout", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both flags are written in each round, which also switches off the failure of the round
    // before.
    main->failInLayout = c.inLayout;
    main->failAtStrip = c.atStrip;
    // Switched off first, so that finding it enabled at the end proves the failed show turned it
    // on.
    resources->TimerCursorNull.SetEnabled(false);
    viewer::ShowCachedPages(1, -1, false, true, false, main->Settings());
    EXPECT_FALSE(main->ImageTrans.Visible());
    EXPECT_EQ(main->ImageTrans.Width(), 15);
    EXPECT_EQ(main->ImageTrans.Height(), 15);
    EXPECT_TRUE(main->ImageVisible.Visible());
    EXPECT_FALSE(resources->ImageMousePointerAux.Visible());
    // The busy flag has to be released on the failure path too, not only after a completed show.
    EXPECT_FALSE(viewer::ZoomBusy);
    EXPECT_TRUE(resources->TimerCursorNull.Enabled());
  }
}

}  // namespace
