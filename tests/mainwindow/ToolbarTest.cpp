// The toolbar on the hidden main window: the side commands, the big buttons, the three modes and
// the slides into view and out of it, timed by a fake clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/ConfigFiles.h"
#include "core/modMainStartState.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/SlideLoggingMain.h"
#include "platform/Clock.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/TimerControl.h"
#include "support/TestFolders.h"
#include "ui/ToolbarLayout.h"
#include "viewer/modViewerState.h"

namespace {

// The main window with its layout passes logged beside its slides; all of them still run.
class ToolbarMain : public SlideLoggingMain {
 public:
  // The entry is logged before the base class runs, so anything the layout itself sets off appears
  // after it. The tests compare the order of layouts and slides, not just their number.
  void Form_Resize2(bool force) override {
    log.push_back("layout");
    frmMain::Form_Resize2(force);
  }
};

// Records where the frame is each time it has moved while a slide waits; `atPlace` runs at each new
// place with the count of places so far. The final placement after a slide's loop is not recorded.
class SlideRecorder {
 public:
  // The timer is switched on last, when the handler and the reader are in place. The handler holds
  // a pointer to this object and the reader usually refers to locals of the test, so a recorder
  // must stay where it was built and must not outlive those locals.
  SlideRecorder(frmMain& form, std::function<double()> read) : timer_(&form, "slideRecorder"), read_(std::move(read)) {
    timer_.Timer = [this] {
      const double at = read_();
      // A tick that finds the frame where it was is dropped, so the count follows moves of the
      // frame and not ticks of the timer.
      if (!places.empty() && places.back() == at) return;
      places.push_back(at);
      // The place is stored before the callback runs, so the count starts at 1: a callback waiting
      // for 3 runs while the frame stands at the third recorded place.
      if (atPlace) atPlace(places.size());
    };
    // The interval is kept short so that a tick can fall into each wait of a slide. A missed wait
    // would leave a gap in the recorded places, which the stepping test compares one by one.
    timer_.SetInterval(1);
    timer_.SetEnabled(true);
  }
  std::vector<double> places;
  std::function<void(size_t)> atPlace;

 private:
  tk::TimerControl timer_;
  std::function<double()> read_;
};

class ToolbarTest : public MainWindowTest {
 protected:
  // The hidden main window in the normal state, 12000 x 9000 twips, its toolbar on `side` in `mode`
  // ("0" shown, "1" hiding, "2" hiding in full screen) laid out and visible as after the first page,
  // and slid away when it hides.
  ToolbarMain& Window(const char* side, const char* mode) {
    // Side and mode go into their slots before the old form is dropped and a new one loaded, so
    // the new window starts from them and no state of an earlier case survives.
    SetSlot(108, side);
    SetSlot(7, mode);
    tk::DestroyAllForms();
    ToolbarMain& form = tk::FormOf<ToolbarMain>();
    tk::Load(form);
    form.SetWindowState(tk::vbNormal);
    form.SetWidth(12000);
    form.SetHeight(9000);
    ui::ScaleToolbarButtons(form.Toolbar());
    form.frmControles.SetVisible(true);
    // For a hiding mode this parks the bar outside the client area; for a fixed bar it changes
    // nothing, so both kinds can share the call.
    form.MeterfrmControles();
    // Setting up causes layouts, slides and perhaps stored settings of its own. Clearing the log
    // and the dirty marks here leaves a test with only what its own action caused.
    form.log.clear();
    ClearDirty();
    return form;
  }

  // A left toolbar 520 twips wide, in its place or parked.
  ToolbarMain& LeftBar(const char* mode) {
    // Window has already placed the bar by the width it had then. After the width is forced to 520
    // a hiding bar must be parked again at -520, and the layout run again, or bar and viewport
    // would still follow the old width.
    ToolbarMain& form = Window("0", mode);
    form.frmControles.SetWidth(520);
    if (!modMainStart::ToolbarFixed) form.frmControles.SetLeft(-520);
    form.Form_Resize();
    form.log.clear();
    return form;
  }

  // The place of a bar in view, along the one axis it slides on: 0 for left and top, and the
  // client size less the bar's own thickness for right and bottom.
  static double Shown(frmMain& form, int side) {
    switch (side) {
      case 1:
        return form.ScaleWidth() - form.frmControles.Width();
      case 3:
        return form.ScaleHeight() - form.frmControles.Height();
      default:
        return 0;
    }
  }
  // The place of a bar just out of view: its inner edge touches the client's edge, so a left bar
  // 520 wide is parked at -520 and a right one at the client width.
  static double Parked(frmMain& form, int side) {
    switch (side) {
      case 0:
        return -form.frmControles.Width();
      case 1:
        return form.ScaleWidth();
      case 2:
        return -form.frmControles.Height();
      default:
        return form.ScaleHeight();
    }
  }
  // Sides 0 and 1 slide along Left, sides 2 and 3 along Top. Shown, Parked and MoveTo use the same
  // axis, so their values can be compared with this one directly.
  static double At(frmMain& form, int side) { return side < 2 ? form.frmControles.Left() : form.frmControles.Top(); }
  static void MoveTo(frmMain& form, int side, double at) {
    if (side < 2)
      form.frmControles.SetLeft(at);
    else
      form.frmControles.SetTop(at);
  }

  // The clock is declared before the object that installs it, so it is built first and destroyed
  // last and is never in use after its end.
  platform::FakeClock clock;
  platform::ScopedClock useClock{clock};
};

TEST_F(ToolbarTest, EachSideIsTickedStoredLaidOutAndSlidAwayOnlyWhileHiding) {
  struct Case {
    const char* name;
    const char* from;
    int side;
    bool popup;
    const char* mode;
  };
  // Each start side differs from the chosen one except in the last row, which shows that choosing
  // the current side still stores the setting and lays the window out again.
  const Case cases[] = {
      {"left", "1", 0, false, "0"},
      {"right, from the pop-up", "0", 1, true, "0"},
      {"top", "0", 2, false, "0"},
      {"bottom, from the pop-up", "0", 3, true, "0"},
      {"left while hiding", "3", 0, false, "1"},
      {"right while hiding", "0", 1, true, "1"},
      {"top while hiding", "0", 2, false, "1"},
      {"bottom while hiding", "0", 3, false, "1"},
      {"the side already set", "2", 2, false, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolbarMain& form = Window(c.from, c.mode);
    const bool hiding = std::string(c.mode) == "1";
    form.frmControles.SetTop(500);  // out of place: the layout must put it back
    (c.popup ? form.mnuPopupBarraPos : form.mnuBarraPos)[c.side].Click();

    // The main menu and the pop-up must agree whichever of them was clicked, and exactly one side
    // may be ticked in each.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(form.mnuBarraPos[i].Checked(), i == c.side) << i;
      EXPECT_EQ(form.mnuPopupBarraPos[i].Checked(), i == c.side) << i;
    }
    EXPECT_EQ(Slot(108), std::to_string(c.side));
    EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[108]);
    EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
    // The layout comes before the slide, because the bar must first have the shape and place of
    // its new side before it can leave from there.
    EXPECT_EQ(form.TakeLog(), hiding ? "layout, slide out" : "layout");
    const tk::Control& frame = form.frmControles;
    // Left and right bars stand upright, top and bottom bars lie flat, so the comparison has to
    // turn around with the side.
    EXPECT_EQ(frame.Height() > frame.Width(), c.side < 2);
    EXPECT_EQ(At(form, c.side), hiding ? Parked(form, c.side) : Shown(form, c.side));
    EXPECT_EQ(c.side < 2 ? frame.Top() : frame.Left(), 0);

    const tk::Control& overlay = form.pctNumeroImagen;
    // Beside a right bar in view the overlay keeps a gap of a tenth of its own width. Otherwise it
    // ends at the vertical scroll bar, and the viewport's own offset is taken off. A parked right
    // bar takes no room, hence the test for hiding.
    EXPECT_DOUBLE_EQ(overlay.Left(), c.side == 1 && !hiding
                                         ? frame.Left() - 1.1 * overlay.Width()
                                         : form.VScroll1.Left() - overlay.Width() - form.pctImageVisible.Left());
    EXPECT_DOUBLE_EQ(overlay.Top(), c.side == 3 && !hiding
                                        ? frame.Top() - 1.1 * overlay.Height()
                                        : form.HScroll1.Top() - overlay.Height() - form.pctImageVisible.Top());
  }
}

TEST_F(ToolbarTest, BigButtonsGrowTheButtonsListFontAndShownPanelAndAreWrittenAtOnce) {
  // The settings are bound to a real file, so the test can read back what the click wrote without
  // any separate save.
  const std::string path = pmtest::FreshFolder() + "/pelmorad.cfg";
  pmtest::WriteFile(path, configtest::ConfigText({{293, "0"}}));
  configtest::Bind(modMainStart::AppConfig, path);
  struct Case {
    const char* name;
    bool on;  // after the click
    bool panelShown;
    double width;        // of the panel before; 0 < width < 1: that part of the client width
    double font;         // of the list before
    double expectWidth;  // 0 < width < 1: that part of the client width; 0: unchanged
    double expectFont;
  };
  // The shrinking rows lie close to the limits. A panel of 1/13 + 0.002, about 0.0789 of the
  // client width, would shrink to about 0.0526, below an 18th (0.0556), so the floor applies; one
  // of 0.99/13 is already too narrow and stays.
  const Case cases[] = {
      {"on: half as wide again", true, true, 3000, 9.75, 4500, 16},
      {"on: at most half the client width", true, true, 5000, 8.25, 0.5, 14},
      {"on with the panel hidden: only the font", true, false, 3000, 9.75, 0, 16},
      {"off: two thirds", false, true, 3000, 16, 2000, 10},
      {"off: never below an 18th", false, true, 1.0 / 13 + 0.002, 16, 1.0 / 18, 10},
      {"off: a panel narrower than a 13th keeps its width", false, true, 0.99 / 13, 16, 0, 10},
      {"off with the panel hidden", false, false, 3000, 14, 0, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The slot holds the state before the click, and the tick set further down agrees with it, so
    // the click toggles towards the state the case names.
    SetSlot(293, c.on ? "0" : "1");
    ToolbarMain& form = Window("0", "0");
    const double client = form.ScaleWidth();
    // The client width is known only once the window exists, so the table gives some widths as
    // parts of it: 0.5 becomes half the client width, while 3000 is taken as twips.
    const auto twips = [client](double w) { return w < 1 ? w * client : w; };
    form.mnuBarraAumentar.SetChecked(!c.on);
    form.pct_FPVisible = c.panelShown;
    form.pct_FP.SetWidth(twips(c.width));
    tk::FontSpec font = form.List_FP.Font();
    font.Size = c.font;
    form.List_FP.SetFont(font);
    const double buttonBefore = form.cmdSig.Width();

    form.mnuBarraAumentar_Click();

    for (const tk::Menu* item :
         {&form.mnuBarraAumentar, &form.mnuBarraAumentar2, &form.mnuPopUpBarraAumentar, &form.menuListFPBarraAumentar})
      EXPECT_EQ(item->Checked(), c.on) << item->Name();
    // The file already holds the new value and no change is left pending, which together show that
    // the click itself wrote the setting.
    EXPECT_EQ(configtest::FileSlots(path)[293], c.on ? "1" : "0");
    EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);
    EXPECT_EQ(form.List_FP.Font().Size, c.expectFont);
    EXPECT_EQ(form.cmdSig.Width() > buttonBefore, c.on);
    // Zero stands for an unchanged width, which must hold both for a hidden panel and for one too
    // narrow to shrink.
    if (c.expectWidth == 0) {
      EXPECT_DOUBLE_EQ(form.pct_FP.Width(), twips(c.width));
    } else {
      // The small tolerance leaves room for rounding in the width; the panel's place and the
      // list's width are then checked against the width it really got.
      EXPECT_NEAR(form.pct_FP.Width(), twips(c.expectWidth), 0.001);
      // The panel stays against the right edge of the client area, so a new width must move its
      // left edge as well.
      EXPECT_DOUBLE_EQ(form.pct_FP.Left(), client - form.pct_FP.Width());
      EXPECT_DOUBLE_EQ(form.List_FP.Width(), form.pct_FP.Width() - 1.5 * form.List_FP.Left());
    }
  }
}

TEST_F(ToolbarTest, SlidesStepEightyTwipsAndStopAsThePointerDecides) {
  // FlagCleared flips the hover flag whichever way it stood, so in a slide out of view it sets the
  // flag. PointerLeaves reports a pointer far from the bar, which starts the opposite slide while
  // the first is still waiting.
  enum class During { Nothing, FlagCleared, PointerLeaves };
  struct Case {
    const char* name;
    const char* mode;
    bool in;  // SacarfrmControles, else MeterfrmControles
    bool shownByHover;
    double start;
    size_t at;  // the place at which `during` happens
    During during;
    std::vector<double> places;
    double end;
  };
  // From -520 in steps of 80 the last recorded place is -40; another full step would overshoot, so
  // the slide ends by setting 0. A flag flipped at the third place leaves the bar at -280. With
  // the opposite slide started at -360 the bar ends at -520, and the first slide must not pull it
  // back when its wait returns.
  const Case cases[] = {
      {"into view", "1", true, true, -520, 0, During::Nothing, {-440, -360, -280, -200, -120, -40}, 0},
      {"out of view", "1", false, false, 0, 0, During::Nothing, {-80, -160, -240, -320, -400, -480}, -520},
      {"into view, the pointer gone during a wait",
       "1",
       true,
       true,
       -520,
       3,
       During::FlagCleared,
       {-440, -360, -280},
       -280},
      {"out of view, the pointer back during a wait", "1", false, false, 0, 2, During::FlagCleared, {-80, -160}, -160},
      {"into view, the opposite slide inside a wait",
       "1",
       true,
       true,
       -520,
       2,
       During::PointerLeaves,
       {-440, -360},
       -520},
      {"into view while fixed, without the pointer: all the way",
       "0",
       true,
       false,
       -520,
       0,
       During::Nothing,
       {-440, -360, -280, -200, -120, -40},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolbarMain& form = LeftBar(c.mode);
    // The start is set after LeftBar, which has already placed the bar for its mode. The fixed
    // case needs this most, since its bar would otherwise be in view already.
    form.frmControles.SetLeft(c.start);
    form.ToolbarShownByHover = c.shownByHover;
    // The recorder lives for one pass of the loop, so its timer and its reference to the form are
    // gone before the next pass destroys that form.
    SlideRecorder recorder(form, [&form] { return form.frmControles.Left(); });
    recorder.atPlace = [&](size_t count) {
      if (count != c.at) return;
      if (c.during == During::FlagCleared) form.ToolbarShownByHover = !form.ToolbarShownByHover;
      if (c.during == During::PointerLeaves) form.ToolbarFollowsPointer(6000, 4000);
    };
    if (c.in)
      form.SacarfrmControles();
    else
      form.MeterfrmControles();
    EXPECT_EQ(recorder.places, c.places);
    EXPECT_EQ(form.frmControles.Left(), c.end);
    // A slide that was cut short must also release the sliding mark, not only one that ran to its
    // end.
    EXPECT_FALSE(form.ToolbarSliding);
  }
}

TEST_F(ToolbarTest, ASlideIntoViewThatRunsToItsEndPutsTheFrameExactlyInPlace) {
  struct Case {
    const char* name;
    int side;
    const char* mode;
    bool shownByHover;
    double fromShown;  // the start's distance from the shown place; 1e9: the parked place
  };
  // The hiding rows start 40 twips away, half a step, so a slide that only added whole steps would
  // pass the shown place. They also need the hover flag, without which a hiding bar stops; a fixed
  // bar comes in without it.
  const Case cases[] = {
      {"fixed left, from parked", 0, "0", false, 1e9},    {"fixed right, from parked", 1, "0", false, 1e9},
      {"fixed top, from parked", 2, "0", false, 1e9},     {"fixed bottom, from parked", 3, "0", false, 1e9},
      {"hiding left, within a step", 0, "1", true, -40},  {"hiding right, within a step", 1, "1", true, 40},
      {"hiding bottom, within a step", 3, "1", true, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolbarMain& form = Window(std::to_string(c.side).c_str(), c.mode);
    // 1e9 is no distance but a mark for the parked place, which depends on the bar's size and is
    // known only now.
    MoveTo(form, c.side, c.fromShown == 1e9 ? Parked(form, c.side) : Shown(form, c.side) + c.fromShown);
    form.ToolbarShownByHover = c.shownByHover;
    form.SacarfrmControles();
    EXPECT_EQ(At(form, c.side), Shown(form, c.side));
  }
}

TEST_F(ToolbarTest, ABottomToolbarCarriesTheMusicStripBothWays) {
  for (const bool horizontalBar : {false, true}) {
    SCOPED_TRACE(horizontalBar ? "scroll bar shown" : "no scroll bar");
    ToolbarMain& form = Window("3", "1");
    form.mnuWinampAutohideEvents.SetChecked(true);
    form.HScroll1.SetVisible(horizontalBar);
    tk::Control& frame = form.frmControles;
    tk::Control& strip = form.pctWinamp;
    ASSERT_EQ(frame.Top(), form.ScaleHeight());
    // The strip starts directly on top of the parked bar, so a gap found later comes from the
    // slide and not from the setup.
    strip.SetTop(frame.Top() - strip.Height());
    int stripOff = 0;
    {
      SlideRecorder recorder(form, [&] { return frame.Top(); });
      // Each place at which the strip does not sit exactly on the bar adds one, so the sum must
      // still be 0 after both slides.
      recorder.atPlace = [&](size_t) { stripOff += strip.Top() != frame.Top() - strip.Height(); };
      form.ToolbarShownByHover = true;
      form.SacarfrmControles();
      // Without at least two recorded places the check on the strip could pass because nothing was
      // looked at.
      EXPECT_GE(recorder.places.size(), 2u);
      EXPECT_EQ(frame.Top(), form.ScaleHeight() - frame.Height());
      EXPECT_EQ(strip.Top(), frame.Top() - strip.Height());
      // No player answers yet: the strip stays hidden.
      EXPECT_FALSE(strip.Visible());

      // Emptying the list makes the second count stand for the slide out alone.
      recorder.places.clear();
      form.ToolbarShownByHover = false;
      form.MeterfrmControles();
      EXPECT_GE(recorder.places.size(), 2u);
    }
    EXPECT_EQ(stripOff, 0);
    EXPECT_EQ(frame.Top(), form.pctImageVisible.Height());
    // Once the bar is gone the strip no longer follows it but rests at the bottom of the client
    // area, above the horizontal scroll bar if that is shown.
    EXPECT_EQ(strip.Top(), form.ScaleHeight() - strip.Height() - (horizontalBar ? form.HScroll1.Height() : 0));
  }
}

TEST_F(ToolbarTest, AFixedToolbarDoesNotSlideAwayNorTakeTheFocus) {
  for (const char* mode : {"0", "1"}) {
    const bool hiding = std::string(mode) == "1";
    SCOPED_TRACE(hiding ? "hiding" : "fixed");
    ToolbarMain& form = LeftBar(mode);
    // The window is shown here because the test depends on the focus moving between its controls.
    form.Show();
    int focused = 0;
    form.cmdHaveFocus.GotFocus = [&focused] { ++focused; };
    form.frmControles.SetLeft(0);
    // The focus starts on the page, so a GotFocus counted afterwards comes from the slide. A
    // hiding bar passes the focus on once before it leaves; a fixed one must leave it alone.
    form.pctImageVisible.SetFocus();
    viewer::MainHasFocus = true;
    form.MeterfrmControles();
    EXPECT_EQ(focused, hiding ? 1 : 0);
    EXPECT_EQ(form.frmControles.Left(), hiding ? -520 : 0);
    EXPECT_FALSE(form.ToolbarSliding);
  }
}

TEST_F(ToolbarTest, AHidingToolbarComesOutForThePointerOverThePageAndGoesWhenItLeaves) {
  struct Step {
    const char* name;
    double x, y;  // client twips
    bool near;
    const char* log;
    double left;
  };
  for (const char* mode : {"1", "0"}) {
    const bool hiding = std::string(mode) == "1";
    SCOPED_TRACE(hiding ? "hiding" : "fixed");
    ToolbarMain& form = LeftBar(mode);
    // Within the bar's width of where it is: the window's edge while it hides, else beside it.
    const double x = hiding ? 300 : 600;
    // At y 150 the pointer is within the top band of 0.4 x 520 = 208 twips. It therefore does not
    // bring the bar in the first step, but keeps it in the third, when the bar is already out.
    const Step steps[] = {
        {"near the bar's top", x, 150, false, "", hiding ? -520.0 : 0.0},
        {"near the bar", x, 3000, true, hiding ? "slide in" : "", 0},
        {"back up near its top", x, 150, true, "", 0},
        {"away", 6000, 3000, false, hiding ? "slide out" : "", hiding ? -520.0 : 0.0},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      // The viewport lies beside a fixed bar; its positions are pixels of 15 twips.
      const double viewportLeft = form.pctImageVisible.Left();
      ASSERT_EQ(viewportLeft, hiding ? 0 : 520);
      // Client twips become viewport pixels: for a fixed bar (600 - 520) / 15 is cut to 5, which
      // is 595 twips in the client and still near the bar.
      tk::input::MouseMove(form.pctImageVisible, 0, 0, static_cast<int>((step.x - viewportLeft) / 15),
                           static_cast<int>(step.y / 15));
      // The flag follows the pointer in both modes; for a fixed bar it changes without any slide
      // or layout.
      EXPECT_EQ(form.ToolbarShownByHover, step.near);
      EXPECT_EQ(form.TakeLog(), step.log);
      EXPECT_EQ(form.frmControles.Left(), step.left);
    }
  }
}

TEST_F(ToolbarTest, ModesStoreTheirSettingAndSlideOnlyWhenTheFixedStateChanges) {
  struct Case {
    const char* name;
    const char* from;  // Config(7)
    int choose;        // 0 visible, 1 hiding, 2 hiding in full screen
    bool fullScreen;
    const char* log;
    bool fixed;
  };
  // The bar is fixed in mode 0, and in mode 2 while windowed. Only a change of that state moves
  // anything: a bar that becomes hiding slides out before the layout gives its room to the page,
  // and one that becomes fixed gets its room first and then slides in.
  const Case cases[] = {
      {"hiding, from visible", "0", 1, false, "slide out, layout", false},
      {"visible, from hiding", "1", 0, false, "layout, slide in", true},
      {"full-screen hiding from visible, windowed", "0", 2, false, "", true},
      {"full-screen hiding from visible, in full screen", "0", 2, true, "slide out, layout", false},
      {"full-screen hiding from hiding, windowed", "1", 2, false, "layout, slide in", true},
      {"full-screen hiding from hiding, in full screen", "1", 2, true, "", false},
      {"hiding from full-screen hiding, windowed", "2", 1, false, "slide out, layout", false},
      {"hiding from full-screen hiding, in full screen", "2", 1, true, "", false},
      {"visible from full-screen hiding, windowed", "2", 0, false, "", true},
      {"visible from full-screen hiding, in full screen", "2", 0, true, "layout, slide in", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolbarMain& form = LeftBar(c.from);
    form.m_bFullScreen = c.fullScreen;
    // The full-screen field is set directly, so the fixed state has to be worked out again by
    // hand. Mode 2 may turn from fixed to hiding here, and its bar must then be parked to give the
    // click a proper starting point.
    modMainStart::ToolbarFixed = form.ComputeToolbarFixed();
    if (!modMainStart::ToolbarFixed) form.MeterfrmControles();
    form.log.clear();
    // The order matches the stored mode numbers, so one index picks the menu item, its tick and
    // the expected value of slot 7.
    tk::Menu* items[] = {&form.mnuMostrarBarra, &form.mnuAutoOcultarBarra, &form.mnuAutoOcultarBarraSoloFullScreen};

    items[c.choose]->Click();

    for (int i = 0; i < 3; ++i) EXPECT_EQ(items[i]->Checked(), i == c.choose) << i;
    EXPECT_EQ(Slot(7), std::to_string(c.choose));
    EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[7]);
    EXPECT_EQ(modMainStart::ToolbarFixed, c.fixed);
    EXPECT_EQ(form.TakeLog(), c.log);
    EXPECT_EQ(form.frmControles.Left(), c.fixed ? 0 : -form.frmControles.Width());
  }

  // The mode already ticked changes and stores nothing.
  ToolbarMain& form = LeftBar("1");
  form.mnuAutoOcultarBarra.Click();
  EXPECT_TRUE(form.mnuAutoOcultarBarra.Checked());
  EXPECT_FALSE(modMainStart::AppConfig.ConfigDirty[7]);
  EXPECT_EQ(form.TakeLog(), "");
}

}  // namespace
