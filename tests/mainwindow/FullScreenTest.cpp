// Full screen on the hidden main window, on monitors the test sets: the switch and what it keeps,
// the toolbar, the page-number overlay and the page list around it, its options, always on top,
// the boss key and the control-size probes.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/SlideLoggingMain.h"
#include "platform/Clock.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"
#include "platform/win32/LocaleInfo.h"
#include "ui/frmResources.h"
#include "ui/modSetIcon.h"
#include "viewer/modViewerState.h"

namespace {

using Rect = std::array<double, 4>;  // left, top, width, height

// The main window with its switches logged beside its slides (all of them still run), and the
// toolbar frame's place noted at the first layout call after the window grew.
class FullScreenMain : public SlideLoggingMain {
 public:
  // Both stay 0 while the form loads, so those first layout calls count as grown. Window() sets
  // the real baseline and clears the noted place afterwards.
  double grownFromWidth = 0, grownFromHeight = 0;
  // NAN means nothing noted yet. It equals no number, so a test that expects a place fails if no
  // layout call came after the window grew.
  std::array<double, 2> frameWhenGrown{NAN, NAN};

  // The entry is written before the base method runs, so a slide started by the switch is logged
  // after it, as in "on, slide out".
  void PantallaCompleta(bool bOn) override {
    log.push_back(bOn ? "on" : "off");
    frmMain::PantallaCompleta(bOn);
  }
  // The frame's place is read before the base layout can move it, and only the first call with a
  // larger width or height counts. Later calls leave the noted values alone.
  void Form_Resize2(bool force) override {
    const bool grown = Width() > grownFromWidth || Height() > grownFromHeight;
    if (grown && std::isnan(frameWhenGrown[0])) frameWhenGrown = {frmControles.Left(), frmControles.Top()};
    frmMain::Form_Resize2(force);
  }
  Rect Geometry() const { return {Left(), Top(), Width(), Height()}; }
};

// Window() gives every case a newly loaded form, and OpenComic() adds page state where a case
// needs something open. The tests then switch through the menu handlers and read the form, the
// settings slots and the log.
class FullScreenTest : public MainWindowTest {
 protected:
  // The loaded window in the normal state at a rectangle with fractions of twips, its toolbar on
  // `side` in `mode` ("0" shown, "1" hiding, "2" hiding in full screen), nothing logged.
  FullScreenMain& Window(const char* side = "0", const char* mode = "0") {
    // The two slots are written before the form is loaded again, so that loading already finds the
    // toolbar's side and mode.
    SetSlot(108, side);
    SetSlot(7, mode);
    // Tests call Window() once per case. References to forms from an earlier case, frmResources
    // included, are dead after this, so each case has to fetch them again.
    tk::DestroyAllForms();
    FullScreenMain& form = tk::FormOf<FullScreenMain>();
    tk::Load(form);
    form.SetWindowState(tk::vbNormal);
    form.Move(kWindow[0], kWindow[1], kWindow[2], kWindow[3]);
    form.frmControles.SetVisible(true);
    form.Form_Resize();
    // The baseline is taken only after the move and the layout. Taken earlier, the test's own
    // positioning could pass for the growth into full screen.
    form.grownFromWidth = form.Width();
    form.grownFromHeight = form.Height();
    form.frameWhenGrown = {NAN, NAN};
    form.log.clear();
    ClearDirty();
    return form;
  }

  // Comic.cbz of 40 pages open at page 7, its page on screen.
  static void OpenComic(frmMain& form) {
    // Only the program's state is filled in: the list, its tag, the open mode and the current
    // page. No archive is read from disk.
    modMainStart::IFileList& pages = modMainStart::FileList();
    pages.Clear();
    // Adding 100 and dropping the first digit pads to two places: 7 gives "107", then "07", and 40
    // gives "140", then "40".
    for (int i = 1; i <= 40; ++i) pages.AddItem("scans/" + std::to_string(100 + i).substr(1) + ".jpg", -1);
    pages.SetTag("/books/Comic.cbz");
    modMainStart::OpenMode = modMainStart::OpenModes::Archive;
    modMainStart::CurrentPage = {7, -1};
    form.PageNameCaption = "Comic.cbz \\ scans/07.jpg";
    ShowPage(8000, 6000);
    form.ImageVisible.SetVisible(true);
  }

  // Searching backwards from position 0 can match only at the very start, so a later occurrence
  // does not count.
  static bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

  static constexpr Rect kWindow{1500.4, 1200.6, 12000.5, 9000};
  // What a trip through full screen makes of kWindow: 1500.4 becomes 1500, 1200.6 becomes 1201,
  // and the half in 12000.5 goes to the even neighbour 12000.
  static constexpr Rect kWindowWhole{1500, 1201, 12000, 9000};
  // In twips, 15 to the pixel: 1920 x 15 = 28800 and 1080 x 15 = 16200.
  static constexpr Rect kPrimary{0, 0, 28800, 16200};

  // Two monitors side by side: 1920 x 1080 (the primary) and 1920 x 1200 on its right.
  tk::FixedScreen twoMonitors{{{0, 0, 1920, 1080, true}, {1920, 0, 1920, 1200, false}}};
  // Declared before useClock, which is built from it. Members are constructed in this order and
  // destroyed in reverse, so the clock outlives its user.
  platform::FakeClock clock;
  platform::ScopedClock useClock{clock};
  // Whatever the host reports through this callback fails the running test. A test that expects a
  // message box therefore queues its answer beforehand.
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

TEST_F(FullScreenTest, EnteringCoversTheScreenAndLeavingGivesTheRectangleAndStateBack) {
  struct Case {
    const char* name;
    int state;
    int stateAfter;
  };
  // The minimised row is the only one whose state is not given back: entering from the minimised
  // state leaves the window maximised at the end.
  const Case cases[] = {
      {"normal", tk::vbNormal, tk::vbNormal},
      {"maximised", tk::vbMaximized, tk::vbMaximized},
      {"minimised comes back maximised", tk::vbMinimized, tk::vbMaximized},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FullScreenMain& form = Window();
    form.SetWindowState(c.state);
    // Read before the switch, because the lit colour of the button is computed from the plain one
    // and leaving must bring back exactly this value.
    const uint32_t plain = form.cmdSig.BackColor();

    form.menuFullScreen_Click();
    EXPECT_TRUE(form.m_bFullScreen);
    EXPECT_FALSE(form.m_bPasandoAFullScreen);
    EXPECT_TRUE(form.FullScreen());
    // Full screen is the normal state with a rectangle as large as the screen, not the maximised
    // state.
    EXPECT_EQ(form.WindowState(), tk::vbNormal);
    EXPECT_EQ(form.Geometry(), kPrimary);
    EXPECT_EQ(form.Caption(), "");
    EXPECT_FALSE(form.MenuArchivo.Visible());
    EXPECT_TRUE(form.MenuFullScreen.Checked());
    EXPECT_FALSE(form.menuVerLista.Enabled());
    EXPECT_FALSE(form.VScroll1.Visible() || form.HScroll1.Visible());
    EXPECT_EQ(form.cmdFullScreen.BackColor(), frmResources::GetColorActivado(plain));
    // The toolbar is fixed on the left here, so the picture area gets the client width less the
    // toolbar's width.
    EXPECT_DOUBLE_EQ(form.pctImageVisible.Width(), form.ScaleWidth() - form.frmControles.Width());

    form.menuFullScreen_Click();
    EXPECT_FALSE(form.m_bFullScreen);
    EXPECT_FALSE(form.FullScreen());
    EXPECT_EQ(form.BorderStyle(), tk::vbSizable);
    // This holds for the maximised results too: the rectangle given back is the one the window had
    // in the normal state.
    EXPECT_EQ(form.Geometry(), kWindowWhole);
    EXPECT_EQ(form.WindowState(), c.stateAfter);
    EXPECT_EQ(form.Caption(), frmMain::kProgramCaption);
    EXPECT_TRUE(form.MenuArchivo.Visible());
    EXPECT_FALSE(form.MenuFullScreen.Checked());
    EXPECT_TRUE(form.menuVerLista.Enabled());
    EXPECT_EQ(form.cmdFullScreen.BackColor(), plain);
    EXPECT_EQ(form.TakeLog(), "on, off");
  }
}

// A hiding toolbar is moved just past the old client edge before the first layout at the larger
// size. Only the coordinate across its side changes: Left for the right side, Top for the bottom.
// A fixed toolbar is not touched.
TEST_F(FullScreenTest, AHidingToolbarOnTheRightOrAtTheBottomWaitsOutsideBeforeTheWindowGrows) {
  struct Case {
    const char* name;
    const char* side;
    const char* mode;
    bool parkedLeft, parkedTop;
  };
  const Case cases[] = {
      {"right, hiding", "1", "1", true, false},
      {"bottom, hiding", "3", "1", false, true},
      {"right, fixed: left alone", "1", "0", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FullScreenMain& form = Window(c.side, c.mode);
    // Half way through a slide.
    form.frmControles.SetLeft(5000);
    form.frmControles.SetTop(4000);
    // Taken before the switch, since the client size grows with it. Matching the old extent shows
    // that the frame was moved first.
    const double scaleWidth = form.ScaleWidth(), scaleHeight = form.ScaleHeight();
    form.menuFullScreen_Click();
    EXPECT_EQ(form.frameWhenGrown[0], c.parkedLeft ? scaleWidth : 5000);
    EXPECT_EQ(form.frameWhenGrown[1], c.parkedTop ? scaleHeight : 4000);
  }
}

// In mode "2" entering clears ToolbarFixed and slides the toolbar out, and leaving slides it back
// in. The other two modes switch without a slide.
TEST_F(FullScreenTest, TheToolbarsFixedStateFollowsEachSwitchAndTheFullScreenModeSlidesIt) {
  struct Case {
    const char* name;
    const char* mode;
    bool fixedInFullScreen;
    const char* entering;
    const char* leaving;
  };
  const Case cases[] = {
      {"always shown", "0", true, "on", "off"},
      {"always hiding", "1", false, "on", "off"},
      {"hiding in full screen", "2", false, "on, slide out", "off, slide in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FullScreenMain& form = Window("0", c.mode);
    const bool fixedBefore = modMainStart::ToolbarFixed;
    form.menuFullScreen_Click();
    EXPECT_EQ(modMainStart::ToolbarFixed, c.fixedInFullScreen);
    EXPECT_EQ(form.TakeLog(), c.entering);
    const bool slides = std::string(c.mode) == "2";
    if (slides) {
      // Exactly one toolbar width left of the edge, so no strip of it remains in view.
      EXPECT_EQ(form.frmControles.Left(), -form.frmControles.Width());
    }
    form.menuFullScreen_Click();
    EXPECT_EQ(modMainStart::ToolbarFixed, fixedBefore);
    EXPECT_EQ(form.TakeLog(), c.leaving);
    if (slides) {
      EXPECT_EQ(form.frmControles.Left(), 0);
    }
  }
}

TEST_F(FullScreenTest, ThePageNumberShowsAsSetBesideAFixedToolbarOrClearOfTheScrollBars) {
  struct Case {
    const char* name;
    const char* slot27;
    const char* side;
    bool shown;
    bool hider;
  };
  const Case cases[] = {
      {"never", "0", "0", false, false},
      {"always", "1", "0", true, false},
      {"for a while", "2", "0", true, true},
      {"beside a fixed right toolbar", "1", "1", true, false},
      {"above a fixed bottom toolbar", "1", "3", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FullScreenMain& form = Window(c.side);
    tk::TimerControl& hider = tk::FormOf<frmResources>().timerAutoHidePagFullSc;
    OpenComic(form);
    SetSlot(27, c.slot27);
    // The timer is stopped first, so finding it enabled later can only come from the switch to
    // full screen.
    hider.SetEnabled(false);
    form.menuFullScreen_Click();

    const tk::Control& overlay = form.pctNumeroImagen;
    // The text, size and place are checked in the "never" row as well: the overlay is prepared
    // even when it stays hidden.
    EXPECT_EQ(form.lblNumeroImagen.Caption(), " 07/40 ");
    EXPECT_EQ(overlay.Visible(), c.shown);
    EXPECT_EQ(hider.Enabled(), c.hider);
    EXPECT_EQ(overlay.Width(), form.lblNumeroImagen.Width());
    EXPECT_EQ(overlay.Height(), form.lblNumeroImagen.Height());
    const tk::Control& frame = form.frmControles;
    // Beside a right toolbar a gap of a tenth of the overlay's width remains: with the frame at
    // 27000 and an overlay 600 wide, Left is 27000 - 660 = 26340. Otherwise the overlay ends at
    // the scroll bar, less the picture area's own offset.
    EXPECT_DOUBLE_EQ(overlay.Left(), std::string(c.side) == "1"
                                         ? frame.Left() - 1.1 * overlay.Width()
                                         : form.VScroll1.Left() - overlay.Width() - form.pctImageVisible.Left());
    // The same rule on the other axis: a tenth of the height is left above a bottom toolbar,
    // otherwise the overlay ends at the horizontal scroll bar.
    EXPECT_DOUBLE_EQ(overlay.Top(), std::string(c.side) == "3"
                                        ? frame.Top() - 1.1 * overlay.Height()
                                        : form.HScroll1.Top() - overlay.Height() - form.pctImageVisible.Top());
    EXPECT_EQ(form.Caption(), "");

    form.menuFullScreen_Click();
    EXPECT_FALSE(overlay.Visible());
    EXPECT_TRUE(StartsWith(form.Caption(), form.PageNameCaption)) << form.Caption();
  }
}

TEST_F(FullScreenTest, ThePageListIsHiddenAndComesBackOnlyWhenItsItemIsCheckedWithSomethingOpen) {
  struct Case {
    const char* name;
    bool checked;
    bool open;
    bool shownAfter;
  };
  const Case cases[] = {
      {"checked, a comic open", true, true, true},
      {"not checked", false, true, false},
      {"checked, nothing open", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FullScreenMain& form = Window();
    if (c.open) OpenComic(form);
    form.menuVerLista.SetChecked(c.checked);
    // The control and its flag are both set by hand, even where the menu item is unchecked, so the
    // hiding has something to undo. The two must agree after each switch.
    form.pct_FP.SetVisible(true);
    form.pct_FPVisible = true;
    form.menuFullScreen_Click();
    EXPECT_FALSE(form.pct_FP.Visible());
    EXPECT_FALSE(form.pct_FPVisible);
    form.menuFullScreen_Click();
    EXPECT_EQ(form.pct_FP.Visible(), c.shownAfter);
    EXPECT_EQ(form.pct_FPVisible, c.shownAfter);
  }
}

TEST_F(FullScreenTest, FullScreenCoversTheMonitorOfTheTopLeftCornerThePrimaryOrAllMonitors) {
  tk::SetScreenService(&twoMonitors);
  struct Case {
    const char* name;
    double left, top;
    const char* slot231;
    Rect area;
  };
  // In twips the left monitor spans 0 to 28800 and the right one 28800 to 57600. A corner at
  // exactly 28800 still counts as the first. With all monitors the widths add up to 57600, and the
  // height is the smaller of 16200 and 18000.
  const Case cases[] = {
      {"corner on the right monitor", 30000, 1500, "0", {28800, 0, 28800, 18000}},
      {"corner on the shared edge: the first monitor", 28800, 1500, "0", {0, 0, 28800, 16200}},
      {"corner outside every monitor: the primary", -6000, -3000, "0", kPrimary},
      {"all monitors: the part they both cover", 30000, 1500, "1", {0, 0, 57600, 16200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FullScreenMain& form = Window();
    // Set after loading and before the switch, so the choice of area has to follow the slot's
    // value at the time of entering.
    SetSlot(231, c.slot231);
    form.SetLeft(c.left);
    form.SetTop(c.top);
    form.menuFullScreen_Click();
    EXPECT_EQ(form.Geometry(), c.area);
    form.menuFullScreen_Click();
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(form.Geometry(), (Rect{c.left, c.top, kWindowWhole[2], kWindowWhole[3]}));
  }
  // The service is held by pointer and twoMonitors belongs to this fixture, so the base fixture's
  // screen is put back before the object goes away.
  tk::SetScreenService(&screen);
}

TEST_F(FullScreenTest, TheAllMonitorsOptionIsStoredWarnsWithOneMonitorAndActsAtOnceInFullScreen) {
  struct Case {
    const char* name;
    bool twoMonitors;
    bool fullScreen;
    bool open;
    bool warned;
    const char* switches;
    Rect area;  // in full screen after the click
  };
  // The click re-enters full screen only when there are two monitors, full screen is on and
  // something is open. Each row after the third drops or keeps conditions so that the rectangle
  // shows whether a switch took place.
  const Case cases[] = {
      {"windowed: only stored", true, false, true, false, "", {}},
      {"one monitor: warned, and stays on", false, true, true, true, "", kPrimary},
      {"full screen with a comic: left and entered again", true, true, true, false, "off, on", {0, 0, 57600, 16200}},
      {"full screen with nothing open: only stored", true, true, false, false, "", kPrimary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tk::SetScreenService(c.twoMonitors ? static_cast<tk::ScreenService*>(&twoMonitors) : &screen);
    FullScreenMain& form = Window();
    SetSlot(231, "0");
    form.MenuFullScreenMultiMonitor.SetChecked(false);
    if (c.open) OpenComic(form);
    if (c.fullScreen) form.menuFullScreen_Click();
    // Cleared after full screen was entered, so the log holds only the switches made by the
    // option's own click.
    form.log.clear();
    ClearDirty();
    if (c.warned) host.AnswerMsgBox(tk::vbOK);
    // The host lives through all the cases and keeps earlier boxes, so the test compares the count
    // before and after the click.
    const size_t boxes = host.MsgBoxes().size();

    form.MenuFullScreenMultiMonitor_Click();
    EXPECT_TRUE(form.MenuFullScreenMultiMonitor.Checked());
    EXPECT_EQ(Slot(231), "1");
    EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[231]);
    ASSERT_EQ(host.MsgBoxes().size(), boxes + (c.warned ? 1 : 0));
    if (c.warned) {
      const tk::TestHost::MsgBoxCall& box = host.MsgBoxes().back();
      EXPECT_EQ(box.prompt, "This setting has only effect for more than one monitor");
      EXPECT_EQ(box.title, "Error");
      EXPECT_EQ(box.buttons, tk::vbExclamation);
    }
    EXPECT_EQ(form.TakeLog(), c.switches);
    EXPECT_EQ(form.m_bFullScreen, c.fullScreen);
    // The windowed row still has the fractions of kWindow: without a switch nothing has rounded
    // them.
    EXPECT_EQ(form.Geometry(), c.fullScreen ? c.area : kWindow);
  }
  tk::SetScreenService(&screen);
}

TEST_F(FullScreenTest, StartInFullScreenIsOnlyStoredAndAlwaysOnTopIsNeverStored) {
  FullScreenMain& form = Window();
  for (const char* expected : {"1", "0"}) {
    form.mnuInitFullScreen_Click();
    EXPECT_EQ(Slot(80), expected);
    EXPECT_EQ(form.mnuInitFullScreen.Checked(), std::string(expected) == "1");
    EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[80]);
    EXPECT_FALSE(form.m_bFullScreen);
  }
  // The first loop left the settings marked as changed. Without this reset the checks below would
  // fail whatever the always-on-top item did.
  ClearDirty();
  for (bool on : {true, false}) {
    form.mnuSiempreEncima_Click();
    EXPECT_EQ(form.mnuSiempreEncima.Checked(), on);
    EXPECT_EQ(form.Topmost(), on);
    EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);
  }
}

TEST_F(FullScreenTest, TheBossKeyEndsTheSlideshowAndFullScreenAndDisguisesTheWindowUntilItIsRestored) {
  // Noon, so the date is the same in every time zone of the test machine.
  clock.SetWallTime(std::chrono::sys_days{std::chrono::year{2031} / 7 / 15} + std::chrono::hours{12});
  const std::string today = platform::FormatDateTime({2031, 7, 15}, modMainStart::GetShortDateFormat(""));
  for (bool open : {false, true}) {
    SCOPED_TRACE(open ? "a comic open" : "nothing open");
    FullScreenMain& form = Window();
    frmResources& resources = tk::FormOf<frmResources>();
    if (open) OpenComic(form);
    form.menuAutoShow_Click();
    form.menuFullScreen_Click();
    // An assertion, because the later check that the boss key stops the slideshow means nothing
    // unless it was running.
    ASSERT_TRUE(resources.TimerAutoShow.Enabled());

    form.OcultarPrograma();
    EXPECT_FALSE(resources.TimerAutoShow.Enabled());
    EXPECT_FALSE(form.menuAutoShow.Checked());
    EXPECT_FALSE(form.m_bFullScreen);
    EXPECT_FALSE(form.FullScreen());
    EXPECT_FALSE(form.pctImageVisible.Visible());
    EXPECT_EQ(form.WindowState(), tk::vbMinimized);
    EXPECT_EQ(form.Icon(), resources.ExcelIcon.Picture());
    EXPECT_EQ(form.m_hBigIcon, 0);
    EXPECT_EQ(form.m_hSmallIcon, 0);
    EXPECT_EQ(form.Caption(), today);

    // Restoring the window runs a layout pass.
    form.SetWindowState(tk::vbNormal);
    // No command undoes the disguise: the layout pass itself clears the flag, shows the picture
    // area and brings back the icon and caption. The slideshow and full screen stay off.
    EXPECT_FALSE(form.m_bProgramaOculto);
    EXPECT_TRUE(form.pctImageVisible.Visible());
    ASSERT_NE(form.m_hBigIcon, 0);
    EXPECT_EQ(form.Icon(), modSetIcon::IconPicture(form.m_hBigIcon));
    if (open)
      EXPECT_TRUE(StartsWith(form.Caption(), form.PageNameCaption)) << form.Caption();
    else
      EXPECT_EQ(form.Caption(), frmMain::kProgramCaption);
    EXPECT_FALSE(resources.TimerAutoShow.Enabled());
    EXPECT_FALSE(form.m_bFullScreen);
  }
}

TEST_F(FullScreenTest, TheProbesFindTheLargestExtentAndPutTheTestControlBack) {
  FullScreenMain& form = Window();
  tk::Image& probe = tk::FormOf<frmResources>().ImageAuxWidthMax;
  // Made visible on purpose: the probes leave the control hidden at 1000 x 1000 even if it was
  // showing before.
  probe.SetVisible(true);
  EXPECT_EQ(form.GetMaxControlWidth(), 245745);
  EXPECT_EQ(form.GetMaxControlHeight(), 245745);
  EXPECT_EQ(probe.Width(), 1000);
  EXPECT_EQ(probe.Height(), 1000);
  EXPECT_FALSE(probe.Visible());
}

}  // namespace
