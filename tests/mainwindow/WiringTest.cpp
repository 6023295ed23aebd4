// The main window wired to the shared look, the toolbar layout, the modal guard and the resource
// window's timers: each acts on the window's own controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MainWindowHooks.h"
#include "app/ResourceTimers.h"
#include "app/modMainStart.h"
#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/Clock.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Look.h"
#include "ui/MainWindowControls.h"
#include "ui/ToolbarLayout.h"
#include "ui/frmResources.h"
#include "ui/frmsplash1.h"
#include "ui/modEscuchaba.h"
#include "ui/modGetMaxTitleForm.h"

namespace {

// The window does not install itself: the program does when it makes it, and a window destroyed
// leaves none installed.
TEST_F(MainWindowTest, TheProgramInstallsTheMainWindowItMakesUntilTheWindowGoes) {
  // Starting with no windows and no installed pointer makes the null below mean something: it
  // shows that making a frmMain through FormOf leaves MainWindow() untouched.
  DestroyWindows();
  ui::SetMainWindow(nullptr);
  tk::FormOf<frmMain>();
  EXPECT_EQ(ui::MainWindow(), nullptr);
  DestroyWindows();
  frmMain& made = app::ProgramMainWindow();
  EXPECT_EQ(ui::MainWindow(), &made);
  // A second call has to return the same object, compared by address. A fresh window here would
  // leave MainWindow() and its callers working on different forms.
  EXPECT_EQ(&app::ProgramMainWindow(), &made);
  DestroyWindows();
  EXPECT_EQ(ui::MainWindow(), nullptr);
}

TEST_F(MainWindowTest, TheSharedLookColoursAndFramesTheRealControls) {
  frmMain& form = LoadMain();
  ASSERT_EQ(ui::MainWindow(), &form);
  frmResources& resources = tk::FormOf<frmResources>();
  EXPECT_TRUE(tk::FocusRectsHidden(form.hWnd()));
  EXPECT_NE(form.m_hBigIcon, 0);
  EXPECT_TRUE(form.Icon());
  form.Form_Resize();
  // Form_Resize has to replace the no-limit value with one worked out from the form. The first
  // check shows that a real limit was set, the second that it equals what GetMaxTitleForm returns
  // for the same form.
  EXPECT_LT(form.MaxFormTitle, modGetMaxTitleForm::kNoTitleLimit);
  EXPECT_EQ(form.MaxFormTitle, modGetMaxTitleForm::GetMaxTitleForm(form));

  struct Case {
    const char* name;
    uint32_t frame, plain;
    bool darkIcons;
    uint32_t listText;
  };
  // Both cases run on the same window, so the second must overwrite all that the first left. The
  // button colour moves away from the frame colour by 25 per channel: 240 gives 215, and 20 gives
  // 45. The list text is black on the light bar and white on the dark one.
  const Case cases[] = {
      {"a light toolbar: buttons 25 darker, the light icons", tk::RGB(240, 240, 240), tk::RGB(215, 215, 215), false,
       tk::RGB(0, 0, 0)},
      {"a dark toolbar: buttons 25 lighter, the dark icons", tk::RGB(20, 20, 20), tk::RGB(45, 45, 45), true,
       tk::RGB(255, 255, 255)},
  };
  // The buttons in the order of their icons.
  const tk::CommandButton* const byIcon[] = {&form.cmdSig,
                                             &form.cmdAnt,
                                             &form.cmdAuto,
                                             &form.cmdFullScreen,
                                             &form.cmdPreviews,
                                             &form.cmdDoublePage,
                                             &form.cmdDoublePagePairs,
                                             &form.cmdAjustarAmbos,
                                             &form.cmdAjustar,
                                             &form.cmd100,
                                             &form.cmdZoomMas,
                                             &form.cmdZoomMenos,
                                             &form.cmdModoZoom,
                                             &form.cmdFilter,
                                             &form.cmdTrans,
                                             &form.cmdGirarHorario,
                                             &form.CmdReduceMargin};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.frmControles.SetBackColor(c.frame);
    // Play shows its highlight: it differs from the strip's plain button.
    form.CmdWinampPlay.SetBackColor(form.CmdWinampFw.BackColor() + 1);
    // Pause gets exactly the plain colour of the strip and Play one that is off by 1, so
    // SetButtonIcons must tell lit from plain by comparing colours. The smallest difference has to
    // count as lit.
    form.CmdWinampPause.SetBackColor(form.CmdWinampFw.BackColor());
    resources.SetButtonIcons();
    EXPECT_EQ(form.cmdSig.BackColor(), c.plain);
    EXPECT_EQ(form.cmdTrans.BackColor(), c.plain);
    EXPECT_EQ(form.pct_FP.BackColor(), c.plain);
    EXPECT_EQ(form.cmdListActions.ForeColor(), c.listText);
    // Icons are numbered from 1 while the array starts at 0, hence k - 1. Reordering byIcon would
    // pair buttons with the wrong pictures.
    for (int k = 1; k <= ui::kToolbarButtons; ++k) {
      const tk::CommandButton& button = *byIcon[k - 1];
      EXPECT_EQ(button.Picture(), resources.ToolbarIcon(k, c.darkIcons).Picture()) << button.Name();
    }
    // The plain colour is read again after SetButtonIcons, so the expectations follow whatever the
    // strip has now. Play must carry the activated shade of that new colour, not the value set
    // before the call, while Pause stays plain.
    const uint32_t strip = form.CmdWinampFw.BackColor();
    EXPECT_EQ(form.CmdWinampPlay.BackColor(), frmResources::GetColorActivado(strip));
    EXPECT_EQ(form.CmdWinampPause.BackColor(), strip);
    EXPECT_EQ(form.CmdWinampVolumeUp.BackColor(), strip);
  }
  // Lit and plain are told apart by name elsewhere (the music poll, the play key).
  const char* const music[] = {"CmdWinampPlay", "CmdWinampPause",      "CmdWinampRev",
                               "CmdWinampFw",   "CmdWinampVolumeDown", "CmdWinampVolumeUp"};
  // The index is cast straight to the enum, so the names above have to stand in the order of
  // ui::MusicButton. A new or moved enumerator needs the same change in this list.
  for (size_t i = 0; i < std::size(music); ++i)
    EXPECT_EQ(form.MusicButtonOf(static_cast<ui::MusicButton>(i)).Name(), music[i]);
}

TEST_F(MainWindowTest, TheDockedToolbarAndTheModalGuardWorkOnTheRealWindow) {
  frmMain& form = LoadMain();
  // The slot and the fixed flag are set before the scaling call, which takes the toolbar alone and
  // must find the docking choice already made.
  SetSlot(108, "2");  // along the top
  modMainStart::ToolbarFixed = true;
  ui::ScaleToolbarButtons(form.Toolbar());
  // The positions are collected in enum order, where next page (487) precedes previous page (39).
  // Neighbours in a group are 448 apart, the 390 of a button plus a gap of 58. Between groups the
  // step is 702, a gap of 312, as from 935 to 1637.
  std::vector<double> lefts, tops;
  for (int k = 0; k < ui::kToolbarButtons; ++k) {
    const tk::CommandButton& button = form.ToolbarButtonOf(static_cast<ui::ToolbarButton>(k));
    lefts.push_back(button.Left());
    tops.push_back(button.Top());
    EXPECT_EQ(button.Width(), 390) << button.Name();
  }
  // Previous page first, then next page, then the three groups with a wider gap between them.
  EXPECT_EQ(lefts, (std::vector<double>{487, 39, 935, 1637, 2085, 2533, 2981, 3683, 4131, 4579, 5027, 5475, 5923, 6625,
                                        7073, 7521, 7969}));
  EXPECT_EQ(tops, std::vector<double>(ui::kToolbarButtons, 58));
  EXPECT_EQ(form.frmControles.Top(), 0);
  EXPECT_EQ(form.frmControles.Height(), 507);
  // The window's layout pass ran and put the viewport below the bar.
  EXPECT_EQ(form.pctImageVisible.Top(), 507);

  // The guard is reached through free functions and keeps its state outside this test, so it is
  // reset before the pause. Pausing must turn OLE drops off (0) on the form, the viewport, the
  // picture and the list alike, and resuming must put manual dropping (1) back on the same four.
  modEscuchaba::ResetModalGuard();
  const std::vector<tk::Control*> targets = {&form, &form.pctImageVisible, &form.ImageVisible, &form.List_FP};
  modEscuchaba::PauseForModalDialog(false);
  for (tk::Control* target : targets) EXPECT_EQ(target->OLEDropMode(), 0) << target->Name();
  modEscuchaba::ResumeAfterModalDialog();
  for (tk::Control* target : targets) EXPECT_EQ(target->OLEDropMode(), 1) << target->Name();
}

TEST_F(MainWindowTest, TheTimersTheLoadSwitchesOnTickOnTheWindowsControls) {
  struct Case {
    const char* name;
    bool zoomMode;
    int pointer;  // of the page after the cursor hider's tick
  };
  const Case cases[] = {
      {"the pointer over the page hides", false, tk::vbCustom},
      {"not while the magnifier follows the mouse", true, tk::vbDefault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own clock from 0, installed before the window loads so that the timers
    // are measured against it. Nothing advances it by hand: the waits below move it, and the loop
    // ends once 2100 ms have passed.
    platform::FakeClock clock{0};
    platform::ScopedClock useClock{clock};
    frmMain& form = LoadMain();
    frmResources& resources = tk::FormOf<frmResources>();
    app::BindResourceTimers(resources);  // as the program's start does
    form.m_bModoZoom = c.zoomMode;
    // The page number is made visible and its hiding timer switched on by hand, so the later check
    // sees a change made by a tick and not the state after loading.
    form.pctNumeroImagen.SetVisible(true);
    resources.timerAutoHidePagFullSc.SetEnabled(true);
    while (clock.Milliseconds() < 2100) tk::WaitForEvents(2100 - clock.Milliseconds());

    // The writer's first tick only moves it to its long interval.
    EXPECT_EQ(resources.tmrReWriteCfg.Interval(), 5000);
    // The music poll found no player: the strip's title is emptied.
    EXPECT_EQ(form.LblWinamptitulo.Caption(), "");
    EXPECT_EQ(resources.tmrWinampCaption.Interval(), 1500);
    EXPECT_FALSE(form.pctNumeroImagen.Visible());
    EXPECT_EQ(form.ImageVisible.MousePointer(), c.pointer);
    EXPECT_EQ(form.pctImageVisible.MousePointer(), c.pointer);
  }
}

TEST_F(MainWindowTest, TheSplashBringsTheRealWindowUpDisabledAndHandsItOver) {
  // The hooks object is declared before the scope that installs it, so it is destroyed after that
  // scope has ended. Both must be in place before the splash is shown.
  app::MainWindowSplashHooks hooks;
  ui::ScopedSplashHooks installed(hooks);
  platform::FakeClock clock{0};
  platform::ScopedClock useClock{clock};
  frmMain& main = tk::FormOf<frmMain>();
  tk::FormOf<frmsplash1>().Show();
  // The splash is looked for among the loaded forms. Asking FormOf for it could make a new one,
  // and the wait for its end would prove nothing.
  const auto splashLoaded = [] {
    const std::vector<tk::Form*> loaded = tk::Forms();
    return std::any_of(loaded.begin(), loaded.end(),
                       [](tk::Form* form) { return dynamic_cast<frmsplash1*>(form) != nullptr; });
  };
  // Halfway through the hold (tick 34 of 61), then until the splash is gone.
  bool sampled = false, shownInHold = false, enabledInHold = true;
  // The loop waits in steps of 1 ms and takes a single sample once 1000 ms have passed. The
  // starting values are the failing ones, so a splash that goes too early fails the test. The 5000
  // ms bound stops a splash that stays from hanging it.
  while (splashLoaded() && clock.Milliseconds() < 5000) {
    tk::WaitForEvents(1);
    if (sampled || clock.Milliseconds() < 1000) continue;
    sampled = true;
    shownInHold = main.IsLoaded() && main.Visible();
    enabledInHold = main.Enabled();
  }
  EXPECT_FALSE(splashLoaded());
  EXPECT_TRUE(shownInHold);
  EXPECT_FALSE(enabledInHold);
  EXPECT_TRUE(main.Visible());
  EXPECT_TRUE(main.Enabled());
  EXPECT_EQ(main.Caption(), "Pelmorad 2.82.00");
}

TEST_F(MainWindowTest, TheValidationNamesTheResourceWindowsCommonFont) {
  app::MainWindowCoreHooks hooks;
  core::ScopedCoreHooks installed(hooks);
  // The font name is empty until the resource window has been loaded, and asking for it is
  // expected to return an empty string.
  EXPECT_EQ(hooks.CommonFontName(), "");
  frmResources& resources = tk::FormOf<frmResources>();
  tk::Load(resources);
  const std::string common = resources.lblFont.Font().Name;
  // An empty font name would make the last comparison pass without showing anything, since slot
  // 224 is emptied just below.
  ASSERT_FALSE(common.empty());
  SetSlot(224, "");
  modConfigValidation::ValidateConfig(modMainStart::AppConfig, modConfigValidation::CurrentValidationInputs());
  EXPECT_EQ(Slot(224), common);
}

}  // namespace
