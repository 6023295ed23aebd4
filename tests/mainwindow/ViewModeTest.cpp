// The page engine's layout on the hidden main window: what it writes into the controls and menu
// items, the pointers around it, the placeholder it leaves, and the scroll bars.
#include "viewer/modViewMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/modMainStartState.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/ZoomGeometry.h"
#include "viewer/modViewerState.h"

namespace {

// The window with what the layout shows while it runs recorded at the magnifier's reload (which
// comes after the picture's size, bars and composition, before the pointers return).
class RecordingWindow : public frmMain {
 public:
  // Records its state before it can throw, so a failing run still leaves one entry in reloads and
  // the pointers seen at that moment. The tests read these fields after the layout has returned,
  // when the pointers themselves have already changed back.
  void RecargarLupa(bool force) override {
    reloads.push_back(force);
    windowPointer = MousePointer();
    pagePointer = ImageVisible.MousePointer();
    cursorHider = tk::FormOf<frmResources>().TimerCursorNull.Enabled();
    if (fail) throw std::runtime_error("magnifier");
  }
  bool fail = false;
  std::vector<bool> reloads;
  // The starting values differ from what the pointer test expects: no pointer is expected to be
  // -1, and the cursor hider is expected to be off. A layout that never reached the reload would
  // therefore fail instead of passing on defaults.
  int windowPointer = -1, pagePointer = -1;
  bool cursorHider = true;
};

class ViewModeTest : public MainWindowTest {
 protected:
  RecordingWindow& Window() {
    RecordingWindow& form = LoadMainAs<RecordingWindow>();
    SizeForViews(form);
    return form;
  }
  // Pages 4 and 5 shown as a pair brought to one size: 1500 x 3000 twips and 1000 x `secondHeight`.
  RecordingWindow& WindowShowingAPair(int secondHeight) {
    RecordingWindow& form = Window();
    frmResources& resources = tk::FormOf<frmResources>();
    SetSlot(300, "1");
    // The two widths and heights differ on purpose, so a scale taken along the wrong side gives
    // another number. With a second height of 2000, scaling by height gives the first page
    // 2000/3000, while scaling by width gives it 1000/1500. Both are 2/3, so only a second height
    // such as 4000 tells the two directions apart.
    resources.pctSourceComputeRatio.SetWidth(1500);
    resources.pctSourceComputeRatio.SetHeight(3000);
    resources.pctFreePicture.SetWidth(1000);
    resources.pctFreePicture.SetHeight(secondHeight);
    viewer::ShownPictures = {&resources.pctSourceComputeRatio, &resources.pctFreePicture};
    modMainStart::CurrentPage = {4, 5};
    form.menuDoublePage.SetChecked(true);
    return form;
  }
  // A layout as its callers run it: they clear the busy flag afterwards.
  static void Lay(int32_t command) {
    // ApplyViewMode returns with ZoomBusy still set, and a call made while it is set stops after
    // the page scales. Without the reset below, the second of two layouts in a row would do
    // nothing.
    viewer::ApplyViewMode(command);
    viewer::ZoomBusy = false;
  }
};

TEST_F(ViewModeTest, EachModeCommandSetsAllFiveCheckMarksAndTheThreeButtons) {
  frmMain& form = Window();
  ShowPage(1000, 2000);
  const uint32_t plain = form.cmdSig.BackColor();
  // The lit colour is derived from the button's own plain colour, and the assertion makes sure the
  // two differ. If they were equal, the colour checks in the loop could not tell a lit button from
  // a plain one.
  const uint32_t lit = frmResources::GetColorActivado(plain);
  ASSERT_NE(lit, plain);
  struct Case {
    int32_t command;
    bool widthLit, pageLit, actualLit;
    bool width, height, page, jump, actual;
  };
  // Each command leaves exactly one check mark, but only three of the modes have a button.
  // Commands 5 and 7 therefore expect all three buttons plain.
  const Case cases[] = {
      {1, true, false, false, true, false, false, false, false},
      {5, false, false, false, false, true, false, false, false},
      {6, false, true, false, false, false, true, false, false},
      {7, false, false, false, false, false, false, true, false},
      {3, false, false, true, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Everything starts ticked and lit, so a layout that only sets its own mark and forgets to
    // clear the other four is caught. Starting from unticked items would hide that.
    for (tk::Menu* item :
         {&form.MenuVerAncho, &form.MenuVerAlto, &form.menuVerAmbos, &form.MenuVerSalto, &form.MenuVista100}) {
      item->SetChecked(true);
    }
    for (tk::CommandButton* button : {&form.cmdAjustar, &form.cmdAjustarAmbos, &form.cmd100}) {
      button->SetBackColor(lit);
    }
    Lay(c.command);
    EXPECT_EQ(form.cmdAjustar.BackColor(), c.widthLit ? lit : plain);
    EXPECT_EQ(form.cmdAjustarAmbos.BackColor(), c.pageLit ? lit : plain);
    EXPECT_EQ(form.cmd100.BackColor(), c.actualLit ? lit : plain);
    EXPECT_EQ(form.MenuVerAncho.Checked(), c.width);
    EXPECT_EQ(form.MenuVerAlto.Checked(), c.height);
    EXPECT_EQ(form.menuVerAmbos.Checked(), c.page);
    EXPECT_EQ(form.MenuVerSalto.Checked(), c.jump);
    EXPECT_EQ(form.MenuVista100.Checked(), c.actual);
    EXPECT_TRUE(form.MenuAumentar.Enabled());
    EXPECT_TRUE(form.cmdZoomMas.Enabled());
    EXPECT_TRUE(form.MenuReducir.Enabled());
    EXPECT_TRUE(form.cmdZoomMenos.Enabled());
  }
}

TEST_F(ViewModeTest, TheHourglassShowsDuringTheLayoutAndThePointersComeBack) {
  enum class Icon { Any, OpenHand, Hidden };
  struct Case {
    const char* name;
    bool hiddenCursor;
    bool leftButtonDrags;
    bool stepFails;
    double pageHeight;  // at fit width in the 12000 x 9000 window
    int pageDuring, pageAfter;
    Icon iconAfter;
  };
  // Fitting a 1000-wide page to a window about 12000 wide enlarges it about 12 times. A height of
  // 500 becomes about 6000 and fits in 9000, while 4000 becomes about 48000 and has to scroll.
  // Only the page that scrolls can get the open hand, and a hidden cursor wins over the hand even
  // when the left button drags.
  const Case cases[] = {
      {"a page that fits gets the default pointer", false, true, false, 500, tk::vbHourglass, tk::vbDefault, Icon::Any},
      {"a tall page that the left button drags gets the open hand", false, true, false, 4000, tk::vbHourglass,
       tk::vbCustom, Icon::OpenHand},
      {"a tall page that the left button does not drag", false, false, false, 4000, tk::vbHourglass, tk::vbArrow,
       Icon::Any},
      {"a page that hides the cursor keeps it hidden", true, true, false, 4000, tk::vbCustom, tk::vbCustom,
       Icon::Hidden},
      {"a failing step still brings the pointers back", false, true, true, 4000, tk::vbHourglass, tk::vbCustom,
       Icon::OpenHand},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingWindow& form = Window();
    frmResources& resources = tk::FormOf<frmResources>();
    ShowPage(1000, c.pageHeight);
    // Entry 0 is the left button's action. The value 3 is the one that leads to the open hand on a
    // tall page, and 1 leaves the arrow.
    modMainStart::MouseClickActions[0] = c.leftButtonDrags ? 3 : 1;
    // The arrow is neither the hourglass nor the default pointer, so finding it again afterwards
    // shows that the layout put back the window's earlier pointer and did not just reset it.
    form.SetMousePointer(tk::vbArrow);
    // A hidden cursor is the custom pointer together with the empty icon. Both must be set,
    // because the open hand is a custom pointer too and only the icon separates the two.
    if (c.hiddenCursor) {
      form.ImageVisible.SetMousePointer(tk::vbCustom);
      form.ImageVisible.SetMouseIcon(resources.ImageCursorNull.MouseIcon());
    } else {
      form.ImageVisible.SetMousePointer(tk::vbArrow);
    }
    // Switched off beforehand, so the check at the end of the loop shows that the layout itself
    // turns the timer on, and the value recorded at the reload shows that this happens only after
    // the reload.
    resources.TimerCursorNull.SetEnabled(false);
    form.reloads.clear();
    form.fail = c.stepFails;

    // In the failing row the reload throws inside this call. Lay catches nothing, so an exception
    // leaving ApplyViewMode would end the test here; the checks below also require the pointers
    // and the timer to come back on that path.
    Lay(viewer::kFitWidth);
    // One entry with the value true means the magnifier was reloaded once, with force set. The
    // list was emptied just before the call, so reloads made while the case was prepared do not
    // count.
    EXPECT_EQ(form.reloads, std::vector<bool>{true});
    EXPECT_EQ(form.windowPointer, tk::vbHourglass);
    EXPECT_EQ(form.pagePointer, c.pageDuring);
    EXPECT_FALSE(form.cursorHider);
    EXPECT_EQ(form.MousePointer(), tk::vbArrow);
    EXPECT_EQ(form.ImageVisible.MousePointer(), c.pageAfter);
    if (c.iconAfter == Icon::OpenHand) {
      EXPECT_EQ(form.ImageVisible.MouseIcon(), resources.ImageHandCursor2.MouseIcon());
    }
    if (c.iconAfter == Icon::Hidden) {
      EXPECT_EQ(form.ImageVisible.MouseIcon(), resources.ImageCursorNull.MouseIcon());
    }
    EXPECT_TRUE(resources.TimerCursorNull.Enabled());
  }
}

TEST_F(ViewModeTest, OnReturnThePlaceholderCoversThePicturesPlace) {
  frmMain& form = Window();
  frmResources& resources = tk::FormOf<frmResources>();
  ShowPage(1000, 2000);
  form.SetBackColor(0x203040);
  // Unusual numbers, different for each side, so that the placeholder cannot match by default or
  // with two sides swapped. They are set before the layout, and the placeholder has to show this
  // earlier place and not the one a fit-page layout would calculate.
  form.ImageVisible.SetLeft(-300);
  form.ImageVisible.SetTop(-600);
  form.ImageVisible.SetWidth(5000);
  form.ImageVisible.SetHeight(9000);
  form.ImageVisible.SetMousePointer(tk::vbCustom);
  form.ImageVisible.SetMouseIcon(resources.ImageCursorNull.MouseIcon());
  resources.ImageMousePointerAux.SetVisible(false);

  // Called directly and not through Lay, which would clear ZoomBusy before the last check can see
  // it.
  viewer::ApplyViewMode(viewer::kFitPage);
  tk::PictureBox& placeholder = resources.ImageMousePointerAux;
  EXPECT_TRUE(placeholder.Visible());
  EXPECT_EQ(placeholder.Left(), -300);
  EXPECT_EQ(placeholder.Top(), -600);
  EXPECT_EQ(placeholder.Width(), 5000);
  EXPECT_EQ(placeholder.Height(), 9000);
  EXPECT_EQ(placeholder.BackColor(), 0x203040u);
  EXPECT_EQ(placeholder.MousePointer(), tk::vbCustom);
  EXPECT_EQ(placeholder.MouseIcon(), resources.ImageCursorNull.MouseIcon());
  EXPECT_FALSE(form.ImageVisible.Visible());
  EXPECT_EQ(form.ImageVisible.Picture(), nullptr);
  EXPECT_TRUE(viewer::ZoomBusy);  // for the caller to clear
}

TEST_F(ViewModeTest, ABusyOrMinimisedWindowChangesNothingButThePageScales) {
  struct Case {
    const char* name;
    bool busy;
    int windowState;
  };
  const Case cases[] = {{"busy", true, tk::vbNormal}, {"minimised", false, tk::vbMinimized}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A pair side by side of heights 3000 and 2000, brought to one height.
    RecordingWindow& form = WindowShowingAPair(2000);
    form.ImageVisible.SetWidth(3000);
    form.ImageVisible.SetHeight(2000);
    // Values a fit-width layout would be expected to replace. Finding 1.5 and a width of 3000
    // afterwards shows that the call stopped before the zoom was calculated.
    viewer::ZoomFactor = {1.5, 1.5};
    viewer::PageScaleFactors = {1, 1};
    viewer::ViewFlags = {true, true};
    viewer::ZoomBusy = c.busy;
    form.SetWindowState(c.windowState);
    form.SetMousePointer(tk::vbArrow);
    form.reloads.clear();

    viewer::ApplyViewMode(viewer::kFitWidth);
    // The pair shares its height, so the taller page comes down to the shorter one: 2000/3000 for
    // the first page and 1 for the second. This happens even in a call that goes no further.
    EXPECT_DOUBLE_EQ(viewer::PageScaleFactors[0], 2.0 / 3);
    EXPECT_DOUBLE_EQ(viewer::PageScaleFactors[1], 1);
    // True in both rows for different reasons: the busy row set it beforehand, while the minimised
    // row started with it clear, so the layout set it and left it for the caller.
    EXPECT_TRUE(viewer::ZoomBusy);
    EXPECT_EQ(viewer::ZoomFactor, (std::array<double, 2>{1.5, 1.5}));
    EXPECT_EQ(form.ImageVisible.Width(), 3000);
    EXPECT_TRUE(form.ImageVisible.Visible());
    EXPECT_FALSE(form.MenuVerAncho.Checked());
    EXPECT_EQ(form.MousePointer(), tk::vbArrow);
    EXPECT_TRUE(form.reloads.empty());
    // Only a busy call keeps the last layout's flags; a minimised window's layout began.
    EXPECT_EQ(viewer::ViewFlags, (std::array<bool, 2>{c.busy, c.busy}));
    // The window state would otherwise carry over, and the next layout would stop early as
    // minimised.
    form.SetWindowState(tk::vbNormal);
  }
}

// Brought to one size, a pair side by side shares its height and a stacked pair its width.
TEST_F(ViewModeTest, APairIsScaledAlongTheSideItShares) {
  struct Case {
    const char* name;
    bool stacked;
    std::array<double, 2> scales;
  };
  // The larger page shrinks to the smaller one. Side by side, the heights 3000 and 4000 give 1 and
  // 3000/4000 = 0.75. Stacked, the widths 1500 and 1000 give 1000/1500 = 2/3 and 1.
  const Case cases[] = {{"side by side", false, {1, 0.75}}, {"stacked", true, {2.0 / 3, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingWindow& form = WindowShowingAPair(4000);
    form.menuDoublePageV.SetChecked(c.stacked);
    viewer::ZoomBusy = true;  // the page scales alone
    viewer::ApplyViewMode(viewer::kRelayout);
    EXPECT_DOUBLE_EQ(viewer::PageScaleFactors[0], c.scales[0]);
    EXPECT_DOUBLE_EQ(viewer::PageScaleFactors[1], c.scales[1]);
    viewer::ZoomBusy = false;
  }
}

TEST_F(ViewModeTest, ATallPageAtFitWidthScrollsDownAndTwoStepsInScrollBothWays) {
  frmMain& form = Window();
  ShowPage(1000, 4000);
  // The check near the end that the horizontal bar stands at half its maximum relies on this item
  // being ticked.
  form.menuHCentrarZoom.SetChecked(true);
  const double viewportWidth = form.pctImageVisible.Width();

  Lay(viewer::kFitWidth);
  EXPECT_EQ(form.ImageVisible.Width(), viewportWidth - form.VScroll1.Width());
  EXPECT_TRUE(form.VScroll1.Visible());
  EXPECT_TRUE(form.VScroll1.Enabled());
  EXPECT_FALSE(form.HScroll1.Visible());
  EXPECT_FALSE(form.HScroll1.Enabled());
  // Entry 0 belongs to the vertical direction and entry 1 to the horizontal one. A positive scale
  // goes with a picture larger than its viewport, and zero or less with one that fits and needs no
  // bar.
  EXPECT_GT(viewer::ScrollScale[0], 0);
  EXPECT_LE(viewer::ScrollScale[1], 0);
  EXPECT_EQ(form.ImageVisible.Top(), 0);
  EXPECT_EQ(form.ImageVisible.Left(), 0);  // the vertical bar's room is beside it
  // One unit is a hundredth of the 28800-twip screen width.
  EXPECT_EQ(form.VScroll1.Max(), std::nearbyint(form.ImageVisible.Height() / 288));

  // Each step multiplies the factor by 1.1, so two steps make 1.21 times the fitted one. The
  // fitted picture filled the width exactly, so the first step already overflows it and brings the
  // horizontal bar.
  const double fitted = viewer::ZoomFactor[0];
  Lay(viewer::kZoomIn);
  Lay(viewer::kZoomIn);
  EXPECT_DOUBLE_EQ(viewer::ZoomFactor[0], fitted * 1.1 * 1.1);
  EXPECT_TRUE(form.VScroll1.Visible());
  EXPECT_TRUE(form.HScroll1.Visible());
  EXPECT_TRUE(form.HScroll1.Enabled());
  // The horizontal bar stops where the vertical one begins, so the two do not overlap in the
  // corner.
  EXPECT_EQ(form.HScroll1.Width(), form.ScaleWidth() - form.VScroll1.Width());
  // The first step that made it wider centred it; the second kept the fraction.
  EXPECT_NEAR(form.HScroll1.Value(), form.HScroll1.Max() / 2.0, 1);
  // The picture moves against the bar: a larger value puts its left edge further into the
  // negative, by the value times the scale, rounded to whole twips.
  EXPECT_EQ(form.ImageVisible.Left(), std::nearbyint(-form.HScroll1.Value() * viewer::ScrollScale[1]));
  EXPECT_FALSE(form.MenuVerAncho.Checked());
}

// A bar whose value the layout leaves as it was sends no change event, so the layout moves the
// picture to it itself; then the music strip goes beside the bars as they now stand.
TEST_F(ViewModeTest, ABarLeftAtItsValueStillHasThePictureMovedToItAndTheStripFollowsTheBars) {
  struct Case {
    const char* name;
    int32_t command;
    double pageWidth, pageHeight;
    bool vertical;
  };
  const Case cases[] = {{"a tall page at fit width", viewer::kFitWidth, 1000, 4000, true},
                        {"a wide page at fit height", viewer::kFitHeight, 4000, 1000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmMain& form = Window();
    ShowPage(c.pageWidth, c.pageHeight);
    Lay(c.command);
    // The cast makes both branches a reference to tk::ScrollBar, so the rest of the loop handles
    // either direction with the same code.
    tk::ScrollBar& bar = c.vertical ? static_cast<tk::ScrollBar&>(form.VScroll1) : form.HScroll1;
    ASSERT_TRUE(bar.Enabled());
    const int value = bar.Value();
    const auto place = [&] { return c.vertical ? form.ImageVisible.Top() : form.ImageVisible.Left(); };
    const double expected = std::nearbyint(-value * viewer::ScrollScale[c.vertical ? 0 : 1]);
    // An assertion and not an expectation: the displacement below only proves something if the
    // picture stood at the bar's place to begin with.
    ASSERT_EQ(place(), expected);

    // Moves the picture 500 twips away without touching the bar. The second layout has the same
    // page and command, so the bar keeps its value and only a direct move by the layout can bring
    // the picture back.
    if (c.vertical)
      form.ImageVisible.SetTop(expected - 500);
    else
      form.ImageVisible.SetLeft(expected - 500);
    form.pctWinamp.SetVisible(true);
    form.pctWinamp.SetTop(1);
    Lay(c.command);
    EXPECT_EQ(bar.Value(), value);
    EXPECT_EQ(place(), expected);
    const double stripTop = form.pctWinamp.Top();
    // Places the strip again with the bars in their final state. If the layout had placed it
    // before settling the bars, this call could move it and the two tops would differ. The value 1
    // set earlier shows that the layout moved the strip at all.
    form.AjustarPosicionPctWinamp();
    EXPECT_NE(stripTop, 1);
    EXPECT_EQ(stripTop, form.pctWinamp.Top());
  }
}

}  // namespace
