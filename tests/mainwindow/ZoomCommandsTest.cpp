// The fit and zoom commands and the fitting options on the hidden main window, with the page
// engine's layout and a page of a given size on screen, or the engine's own show of small pages.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/MainWindowHooks.h"
#include "core/modMainStartState.h"
#include "core/modShortcutKeys.h"
#include "dialogs/frmZoomMas.h"
#include "mainwindow/MainWindowEngineFixture.h"
#include "mainwindow/MainWindowFixture.h"
#include "mainwindow/RecordingMain.h"
#include "mainwindow/SmallArchive.h"
#include "mainwindow/input/modEnqueueFromExplorerMainWindow.h"
#include "platform/Clock.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"
#include "platform/toolkit/TimerControl.h"
#include "support/OpenModes.h"
#include "ui/frmResources.h"
#include "viewer/ZoomGeometry.h"
#include "viewer/modPageCache.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

namespace {

constexpr int32_t kControlKey = 0x0008;  // the wheel's key flag for Ctrl

// Called after SetSlot, so that a flag found set later comes from the command under test and not
// from the preparation.
void ClearChangeFlag(int slot) {
  modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(slot)] = false;
}
bool Changed(int slot) {
  return modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(slot)];
}

// The window with the zoom step at the pointer in reach, and the instant-scroll flag seen by the
// scroll handlers.
class ZoomMain : public frmMain {
 public:
  using frmMain::ZoomEnPunto;
  // One entry per scroll event, in order, taken before the base handler runs. It holds the flag's
  // value at the moment the handler would act on it.
  std::vector<bool> instantAtScroll;
  void VScroll1_Scroll() override {
    instantAtScroll.push_back(modMainStart::InstantScroll);
    frmMain::VScroll1_Scroll();
  }
  void HScroll1_Scroll() override {
    instantAtScroll.push_back(modMainStart::InstantScroll);
    frmMain::HScroll1_Scroll();
  }
};

class ZoomCommandsTest : public MainWindowTest {
 protected:
  // The window sized for the view's tests, an archive of 20 pages open at page 5 and the view
  // items enabled as the page engine leaves them.
  template <class Window = ZoomMain>
  Window& Load() {
    // Destroying the forms first gives each call a fresh window, so references from an earlier
    // Load, to the main form or the resource window, are no longer valid. The class passed in must
    // be the first main window made afterwards, and it is loaded before it is sized.
    tk::DestroyAllForms();
    Window& form = tk::FormOf<Window>();
    tk::Load(form);
    SizeForViews(form);
    for (tk::Menu* item : {&form.menuVerAmbos, &form.MenuVerAncho, &form.MenuVerAlto, &form.MenuVerSalto,
                           &form.MenuVista100, &form.MenuAumentar, &form.MenuReducir})
      item->SetEnabled(true);
    frmResources& resources = tk::FormOf<frmResources>();
    for (int page = 1; page <= 20; ++page) resources.ListFilesToLoad.AddItem("pages/" + std::to_string(page) + ".jpg");
    resources.ListFilesToLoad.SetTag("/books/Comic.cbz");
    modMainStart::OpenMode = modMainStart::OpenModes::Archive;
    // A single page is on screen: 5 in the first place and -1 in the second, where a pair would
    // have its other page.
    modMainStart::CurrentPage = {5, -1};
    form.PageNameCaption = "Comic.cbz \\ 5.jpg";
    return form;
  }
  // Rounds to the nearest whole percent, with halves going to the even number in the default
  // rounding mode: 1.1 gives 110, 0.909 gives 91 and 0.125 gives 12. The caption checks need the
  // same rounding as the window's title.
  static int Percent(double zoom) { return static_cast<int>(std::nearbyint(zoom * 100)); }

  // The order of these members matters: the hooks exist before the scope that installs them and
  // outlive it. Messages reported by the host are turned into test failures.
  app::MainWindowViewerHooks viewerHooks;
  viewer::ScopedViewerHooks viewerInstalled{viewerHooks};
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

TEST_F(ZoomCommandsTest, EachViewCommandLaysOutShowsThePictureAndStoresTheFitForArchivesAndPdfOnly) {
  using Handler = void (frmMain::*)();
  struct Command {
    const char* name;
    Handler handler;
    tk::Menu frmMain::*item;  // the item the engine checks; nullptr for the zoom steps
    const char* stored;       // the fit remembered; nullptr: none
    double zoomRatio;         // for the zoom steps: against the zoom before
  };
  const Command commands[] = {
      {"fit page", &frmMain::menuVerAmbos_Click, &frmMain::menuVerAmbos, "1", 0},
      {"fit width", &frmMain::MenuVerAncho_Click, &frmMain::MenuVerAncho, "0", 0},
      {"fit height", &frmMain::MenuVerAlto_Click, &frmMain::MenuVerAlto, "2", 0},
      {"fit for line jumps", &frmMain::MenuVerSalto_Click, &frmMain::MenuVerSalto, "4", 0},
      {"100 %", &frmMain::MenuVista100_Click, &frmMain::MenuVista100, "3", 0},
      {"zoom in", &frmMain::MenuAumentar_Click, nullptr, nullptr, 1.1},
      {"zoom out", &frmMain::MenuReducir_Click, nullptr, nullptr, 1 / 1.1},
  };
  ZoomMain& form = Load();
  ShowPage(4000, 6000);
  frmResources& resources = tk::FormOf<frmResources>();
  // The commands run in every listed mode because a fit has to be applied in all of them, while it
  // is remembered in two.
  for (const modMainStart::OpenModes mode :
       {pmtest::kNothing, pmtest::kImages, pmtest::kArchive, pmtest::kPdf, pmtest::kVideoFrames}) {
    for (const Command& c : commands) {
      SCOPED_TRACE(std::string(c.name) + " with open mode " + pmtest::ModeText(mode));
      modMainStart::OpenMode = mode;
      form.MenuVista100_Click();  // from a known zoom, with no fit item checked
      // "x" is none of the stored fit codes, so a slot that still holds it was not written. The
      // flag is cleared after the slot is set, for the same reason.
      SetSlot(68, "x");
      ClearChangeFlag(68);
      const double before = viewer::ZoomFactor[0];

      (form.*c.handler)();
      if (c.item != nullptr) {
        EXPECT_TRUE((form.*c.item).Checked());
      } else {
        // A step multiplies or divides by 1.1: a factor of 1 becomes 1.1, or about 0.909. The
        // factor read before the command is the base, so the test does not depend on the exact
        // starting zoom.
        EXPECT_NEAR(viewer::ZoomFactor[0], before * c.zoomRatio, 1e-9);
      }
      // Two conditions must hold: the command has a code to store, and an archive or a PDF is
      // open. Going to 100 % counts as such a choice (code 3), while the zoom steps leave the slot
      // and its flag alone in each mode.
      const bool remembers =
          c.stored != nullptr && (mode == modMainStart::OpenModes::Archive || mode == modMainStart::OpenModes::Pdf);
      EXPECT_EQ(Slot(68), remembers ? c.stored : "x");
      EXPECT_EQ(Changed(68), remembers);
      // The busy flag must be down again after each command, or the next one would be refused.
      EXPECT_FALSE(viewer::ZoomBusy);
      EXPECT_TRUE(form.ImageVisible.Visible());
      EXPECT_FALSE(resources.ImageMousePointerAux.Visible());
      // With nothing open the title is not checked. In the other modes it must show the zoom in
      // force, such as "(110%)" for a factor of 1.1.
      if (mode != modMainStart::OpenModes::Nothing) {
        EXPECT_NE(form.Caption().find("(" + std::to_string(Percent(viewer::ZoomFactor[0])) + "%)"), std::string::npos)
            << form.Caption();
      }
    }
  }
}

TEST_F(ZoomCommandsTest, TheMenuTheKeysThePopUpAndTheWheelReachTheCommands) {
  modShortcutKeys::BuildShortcutTables();
  ZoomMain& form = Load();
  ShowPage(4000, 6000);

  // 0x70 is the virtual key code of F1, so adding 10 gives F11.
  int key = 0x70 + 10, shift = 0;  // F11: fit width
  form.Form_KeyDown(key, shift);
  EXPECT_TRUE(form.MenuVerAncho.Checked());
  // Raise sends the item's own Click event, so this checks that the pop-up item is connected to
  // the command. Calling the handler directly would pass even without that connection.
  form.MnuPopupVerAlto.Raise(form.MnuPopupVerAlto.Click);
  EXPECT_TRUE(form.MenuVerAlto.Checked());
  const double fitted = viewer::ZoomFactor[0];
  // One wheel notch is 120. With Ctrl held it has to act as a single zoom-in, 1.1 times the fitted
  // zoom.
  mainwindow::HandleMouseWheel(kControlKey, 120);
  EXPECT_DOUBLE_EQ(viewer::ZoomFactor[0], fitted * 1.1);
  form.menuVerAmbos.Raise(form.menuVerAmbos.Click);
  EXPECT_TRUE(form.menuVerAmbos.Checked());
  form.MenuVista100.Raise(form.MenuVista100.Click);
  EXPECT_TRUE(form.MenuVista100.Checked());
  EXPECT_EQ(Slot(68), "3");
}

TEST_F(ZoomCommandsTest, TheFitInForceIsTheFirstEnabledAndCheckedOfWidthHeightLineJumpAndPage) {
  // Each of fit width, fit height, fit for line jumps and fit page: "-" off, "c" checked but
  // disabled, "e" enabled but not checked, "C" enabled and checked.
  struct Case {
    const char* name;
    const char* states;
    const char* runs;
  };
  const Case cases[] = {
      {"none checked: nothing", "eeee", ""},
      {"nothing enabled: nothing", "cccc", ""},
      {"fit width", "Ceee", "MenuVerAncho_Click"},
      {"all four: width comes first", "CCCC", "MenuVerAncho_Click"},
      {"a disabled width gives way to height", "cCCC", "MenuVerAlto_Click"},
      {"line jumps before page", "--CC", "MenuVerSalto_Click"},
      {"fit page alone", "---C", "menuVerAmbos_Click"},
      {"fit page checked but disabled", "---c", ""},
  };
  // The recording window lists the handlers that were called, so the test reads which fit was
  // chosen and not what a layout came out as.
  RecordingMain& form = Load<RecordingMain>();
  tk::Menu* const items[] = {&form.MenuVerAncho, &form.MenuVerAlto, &form.MenuVerSalto, &form.menuVerAmbos};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.MenuVista100.SetChecked(true);  // not a fit: never applied again
    // The letters are decoded by position: "cCCC" gives a width item that is checked but disabled,
    // followed by three usable ones. Width is passed over and height runs, though line jumps and
    // page qualify too.
    for (int i = 0; i < 4; ++i) {
      items[i]->SetEnabled(c.states[i] == 'e' || c.states[i] == 'C');
      items[i]->SetChecked(c.states[i] == 'c' || c.states[i] == 'C');
    }
    // Cleared after the items are set, so the list holds just what ReapplyFitInForce runs. An
    // empty list means no fit was found.
    form.calls.clear();
    form.ReapplyFitInForce();
    EXPECT_EQ(form.Calls(), c.runs);
  }
}

// Centring with the page engine on small pages, page 5 on screen and its neighbours not cached.
class ZoomCentringTest : public pagetest::MainWindowEngineTest {
 protected:
  ZoomCentringTest() { engine.Watch(heard); }
  // The function returns void because ASSERT_TRUE needs that. A failed assertion leaves this
  // function but not the test that called it.
  void Open(modMainStart::OpenModes mode) {
    // An archive starts from an empty image list and gets its 20 pages from Open. The other modes,
    // Nothing included, start from 20 image files, so that page 5 can be shown before the mode is
    // changed.
    MakeImageList(mode == modMainStart::OpenModes::Archive ? 0 : 20);
    if (mode == modMainStart::OpenModes::Archive) archive.Open(20);
    ASSERT_TRUE(viewer::ShowPage(5));
    FinishReadAhead();
    // With the neighbours dropped from the cache, any read-ahead started by the click would have
    // work to do and would show up in the checks.
    for (PictureCache& slot : viewer::PageCacheSlots)
      if (slot.mPagNumber != 5) slot.Reset();
    modMainStart::OpenMode = mode;  // a PDF's pages load from files as images do
    // The records are emptied last, so that what they hold afterwards comes from the click alone.
    heard.clear();
    shows.clear();
  }

  // Members are destroyed in reverse order, so the engine goes before the list it writes to. The
  // constructor hands that list over, which is why it has to be declared first.
  pagetest::SmallArchive archive;
  std::vector<std::string> heard;
  RecordingPageEngine engine;
};

TEST_F(ZoomCentringTest, CentringAsksOnlyBeforeItIsFirstSwitchedOnAndShowsThePageAgain) {
  struct Case {
    const char* name;
    bool acrossOn, downOn;
    bool clickAcross;  // else the vertical item
    modMainStart::OpenModes openMode;
    int answer;  // 0: no question expected
    bool checkedAfter;
    const char* stored;  // "": the slot untouched
    bool shownAgain;
  };
  // The question belongs to the step from no centring to some centring. With height already on,
  // switching width on is not asked about, and neither is switching either one off. A No leaves
  // the tick, the slot and the page as they were.
  const Case cases[] = {
      {"both off, No: nothing changes", false, false, true, modMainStart::OpenModes::Archive, tk::vbNo, false, "",
       false},
      {"both off, Yes: stored and page 5 shown again", false, false, true, modMainStart::OpenModes::Archive, tk::vbYes,
       true, "1", true},
      {"both off, the vertical item asks too", false, false, false, modMainStart::OpenModes::Images, tk::vbYes, true,
       "1", true},
      {"height already on: no question", false, true, true, modMainStart::OpenModes::Archive, 0, true, "1", true},
      {"switching width off: no question", true, false, true, modMainStart::OpenModes::Pdf, 0, false, "0", true},
      {"switching height off while width is on", true, true, false, modMainStart::OpenModes::Archive, 0, false, "0",
       true},
      {"nothing open: stored without showing a page", false, false, true, modMainStart::OpenModes::Nothing, tk::vbYes,
       true, "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.openMode);
    main.menuHCentrarZoom.SetChecked(c.acrossOn);
    main.menuVCentrarZoom.SetChecked(c.downOn);
    // Width is kept in slot 37 and height in slot 38. Emptying the slot shows whether the click
    // wrote to it, since both stored values, "0" and "1", are not empty.
    const int slot = c.clickAcross ? 37 : 38;
    SetSlot(slot, "");
    ClearChangeFlag(slot);
    // The host keeps its list of message boxes across the cases, so the check is against the count
    // before the click. The answer must be given beforehand, because the click does not return
    // until the box is closed.
    const size_t asked = host.MsgBoxes().size();
    if (c.answer != 0) host.AnswerMsgBox(c.answer);

    tk::Menu& item = c.clickAcross ? main.menuHCentrarZoom : main.menuVCentrarZoom;
    item.Raise(item.Click);
    ASSERT_EQ(host.MsgBoxes().size(), asked + (c.answer != 0 ? 1 : 0));
    if (c.answer != 0) {
      const tk::TestHost::MsgBoxCall& box = host.MsgBoxes().back();
      EXPECT_EQ(box.prompt,
                "The images/pages will be shown at the center at first instead of starting in the corner. Are you "
                "sure you want to center the images?");
      EXPECT_EQ(box.buttons, tk::vbYesNo);
      EXPECT_EQ(box.title, c.clickAcross ? "Center width" : "Center height");
    }
    EXPECT_EQ(item.Checked(), c.checkedAfter);
    EXPECT_EQ(Slot(slot), c.stored);
    // The change flag has to agree with the slot: set when a value was stored, clear after a No.
    EXPECT_EQ(Changed(slot), std::string(c.stored) != "");
    // Laid out anew though it was on screen, with nothing read ahead.
    EXPECT_EQ(heard, c.shownAgain ? std::vector<std::string>{"ShowPage 5 (reloaded)"} : std::vector<std::string>{});
    // The size is asserted first because the next check reads shows[0], which does not exist if no
    // page was shown.
    ASSERT_EQ(shows.size(), c.shownAgain ? 1u : 0u);
    if (c.shownAgain) {
      EXPECT_EQ(shows[0].pages, (std::array<int16_t, 2>{5, -1}));
    }
    // No read-ahead may be left waiting either: redrawing page 5 is all the click is allowed to
    // start.
    EXPECT_EQ(lane.Queued(), 0u);
  }
}

TEST_F(ZoomCommandsTest, UntickingPreserveAspectRatioRefitsThePageAtOnceWithTwoZooms) {
  ZoomMain& form = Load();
  ShowPage(4000, 6000);
  // Ticked means the aspect ratio is kept, so the fit below gives the same factor in both
  // directions. That equality is the starting point from which the untick must move.
  form.menuPermitirDeformarAlAjustar.SetChecked(true);
  form.menuVerAmbos_Click();
  ASSERT_DOUBLE_EQ(viewer::ZoomFactor[0], viewer::ZoomFactor[1]);

  form.menuPermitirDeformarAlAjustar.Raise(form.menuPermitirDeformarAlAjustar.Click);
  EXPECT_FALSE(form.menuPermitirDeformarAlAjustar.Checked());
  EXPECT_EQ(Slot(213), "0");
  EXPECT_TRUE(Changed(213));
  // The rounded percentages are compared, not the factors, so the title must really show two
  // different numbers in its "(a% b%)" form.
  EXPECT_GT(Percent(viewer::ZoomFactor[0]), Percent(viewer::ZoomFactor[1]));
  const std::string twoZooms = "(" + std::to_string(Percent(viewer::ZoomFactor[0])) + "% " +
                               std::to_string(Percent(viewer::ZoomFactor[1])) + "%)";
  EXPECT_NE(form.Caption().find(twoZooms), std::string::npos) << form.Caption();

  // The second click ticks the item again: the slot goes back to "1", and the page is refitted
  // with one common zoom without a separate fit command.
  form.menuPermitirDeformarAlAjustar_Click();
  EXPECT_EQ(Slot(213), "1");
  EXPECT_DOUBLE_EQ(viewer::ZoomFactor[0], viewer::ZoomFactor[1]);
}

TEST_F(ZoomCommandsTest, TheZoomLimitDialogIsFollowedByTheFitInForceWhateverTheAnswer) {
  ZoomMain& form = Load();
  frmResources& resources = tk::FormOf<frmResources>();
  ShowPage(1000, 700);  // a small page: fitting enlarges it
  form.menuVerAmbos_Click();
  // The unlimited fit must be well above the limits used below, or a zoom of 2 or 1.5 would not
  // show that the limit did anything.
  ASSERT_GT(viewer::ZoomFactor[0], 5);
  // Both timers and the custom pointer are switched on so that the dialog has something to
  // suspend. Left off, the checks made during the dialog would pass by themselves.
  resources.TimerAutoShow.SetEnabled(true);
  resources.TimerCursorNull.SetEnabled(true);
  form.ImageVisible.SetMousePointer(tk::vbCustom);

  struct During {
    bool slideshow = true, cursorHider = true;
    int pointer = -1;
  };
  std::vector<During> during;
  const auto look = [&] {
    during.push_back(
        {resources.TimerAutoShow.Enabled(), resources.TimerCursorNull.Enabled(), form.ImageVisible.MousePointer()});
  };
  // The two handlers are registered ahead and answer the dialogs in order: the first click gets
  // OK, the second Cancel. Each looks at the window before it presses a button, while the dialog
  // is still open.
  host.OnModal<frmZoomMas>([&](frmZoomMas& dialog) {  // OK with the limit on at 200 %
    look();
    dialog.chkWheel.SetValue(tk::vbChecked);
    dialogs::PutNumberOnBar(dialog.VScroll1, 200);
    dialog.cmdAceptar.SetValue(true);
  });
  host.OnModal<frmZoomMas>([&](frmZoomMas& dialog) {  // Cancel
    look();
    dialog.cmdCancelar.SetValue(true);
  });

  form.menuPermitirAmpliarAlAjustar.Raise(form.menuPermitirAmpliarAlAjustar.Click);
  // The dialog's 200 is a percentage, so the fit that would exceed 5 is cut to a factor of 2. The
  // slideshow timer must be running again by then.
  EXPECT_DOUBLE_EQ(viewer::ZoomFactor[0], 2);
  EXPECT_TRUE(form.menuVerAmbos.Checked());
  EXPECT_TRUE(resources.TimerAutoShow.Enabled());

  // A limit changed behind the window's back shows that Cancel fits again too.
  SetSlot(303, "150");
  form.menuPermitirAmpliarAlAjustar_Click();
  EXPECT_DOUBLE_EQ(viewer::ZoomFactor[0], 1.5);
  EXPECT_TRUE(resources.TimerAutoShow.Enabled());
  EXPECT_FALSE(viewer::ZoomBusy);

  EXPECT_EQ(host.ModalsShown(), (std::vector<std::string>{"frmZoomMas", "frmZoomMas"}));
  ASSERT_EQ(during.size(), 2u);
  // While either dialog was open, the slideshow and the cursor hider were stopped and the page
  // showed the plain arrow, so no page turned and no pointer vanished behind it.
  for (const During& d : during) {
    EXPECT_FALSE(d.slideshow);
    EXPECT_FALSE(d.cursorHider);
    EXPECT_EQ(d.pointer, tk::vbArrow);
  }
}

TEST_F(ZoomCommandsTest, ASlideshowThatIsNotRunningStaysOffAroundTheDialog) {
  ZoomMain& form = Load();
  frmResources& resources = tk::FormOf<frmResources>();
  // The timer is off before the dialog opens. Afterwards it has to be put back to what it was, not
  // simply switched on.
  resources.TimerAutoShow.SetEnabled(false);
  form.MenuVista100.SetChecked(true);
  // With all four fits unticked, the ticked 100 % item is the only one left, and it does not count
  // as a fit. The zoom is therefore compared exactly at the end, with no tolerance.
  for (tk::Menu* fit : {&form.MenuVerAncho, &form.MenuVerAlto, &form.MenuVerSalto, &form.menuVerAmbos})
    fit->SetChecked(false);
  const double zoom = viewer::ZoomFactor[0];
  host.OnModal<frmZoomMas>([](frmZoomMas& dialog) { dialog.cmdCancelar.SetValue(true); });
  form.menuPermitirAmpliarAlAjustar_Click();
  EXPECT_EQ(host.ModalsShown(), std::vector<std::string>{"frmZoomMas"});
  EXPECT_FALSE(resources.TimerAutoShow.Enabled());
  EXPECT_EQ(viewer::ZoomFactor[0], zoom);  // no fit in force: nothing applied again
}

TEST_F(ZoomCommandsTest, ACommandDuringTheFinishingDispatchIsRefusedAndTheFlagEndsClear) {
  platform::FakeClock clock;
  platform::ScopedClock clockInstalled(clock);
  ZoomMain& form = Load();
  ShowPage(4000, 6000);
  form.MenuVista100_Click();

  // A zoom-in that arrives while the fit's finishing step lets events run.
  tk::TimerControl arriving(&form, "arriving");
  bool busyOnArrival = false;
  int arrivals = 0;
  // The timer switches itself off first, so it fires once even if its handler lets more events
  // run. It notes the busy flag before trying the zoom, which shows that the refusal happened
  // during the fit.
  arriving.Timer = [&] {
    arriving.SetEnabled(false);
    ++arrivals;
    busyOnArrival = viewer::ZoomBusy;
    form.MenuAumentar_Click();
  };
  arriving.SetInterval(1);
  arriving.SetEnabled(true);
  // Moving the clock 5 ms past an interval of 1 makes the tick due, but it is not delivered here.
  // It arrives when the fit's finishing step dispatches events.
  clock.Advance(5);

  form.MenuVerAncho_Click();
  EXPECT_EQ(arrivals, 1);
  EXPECT_TRUE(busyOnArrival);
  EXPECT_FALSE(viewer::ZoomBusy);
  EXPECT_TRUE(form.MenuVerAncho.Checked());  // the zoom step did not run
  const double fitted = viewer::ZoomFactor[0];
  // Fitting again must give the same factor. A zoom step that had slipped through would have left
  // the first result 1.1 times too large, and a busy flag left set would have blocked this call.
  form.MenuVerAncho_Click();
  EXPECT_DOUBLE_EQ(viewer::ZoomFactor[0], fitted);
}

TEST_F(ZoomCommandsTest, TheZoomStepAtThePointerKeepsThePointWhereItWas) {
  struct Case {
    const char* name;
    int32_t command;
    double x, y;  // the pointer in the picture's pixels
  };
  const Case cases[] = {
      {"zoom in at the middle", viewer::kZoomIn, 300, 900},
      {"zoom in near the bottom right", viewer::kZoomIn, 700, 1500},
      {"zoom out", viewer::kZoomOut, 350, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZoomMain& form = Load();
    frmResources& resources = tk::FormOf<frmResources>();
    ShowPage(12000, 28000);  // at fit width: scrolls down only
    form.MenuVerAncho_Click();
    form.MenuAumentar_Click();
    form.MenuAumentar_Click();  // wider than the viewport too
    // The bars are set away from both ends, so the step has room to move either way. At an end the
    // position would be clamped and the point could not stay in place.
    form.VScroll1.SetValue(form.VScroll1.Max() / 3);
    form.HScroll1.SetValue(form.HScroll1.Max() / 2);
    const double t = 15;
    // A point's place is its pixel position times 15 twips plus the picture's offset. With x at
    // 300 and Left at -1500 that is 3000. After a step of 1.1 the point lies at 330, so Left must
    // become -1950 to keep it at 3000.
    const auto placeX = [&](double x) { return t * x + form.ImageVisible.Left(); };
    const auto placeY = [&](double y) { return t * y + form.ImageVisible.Top(); };
    const double beforeX = placeX(c.x), beforeY = placeY(c.y);
    const double z0 = viewer::ZoomFactor[0];
    // Setting the bars above may already have logged scrolls, so the record is emptied to cover
    // the zoom step alone.
    form.instantAtScroll.clear();

    form.ZoomEnPunto(c.command, c.x, c.y);
    const double ratio = viewer::ZoomFactor[0] / z0;
    // With a ratio of 1 the point would stay in place without any work, and the checks below would
    // show nothing.
    ASSERT_NE(ratio, 1);
    // Within half a scroll unit, the bars' resolution, and the place's rounding.
    EXPECT_NEAR(placeX(c.x * ratio), beforeX, viewer::ScrollScale[1] / 2 + 1);
    EXPECT_NEAR(placeY(c.y * ratio), beforeY, viewer::ScrollScale[0] / 2 + 1);
    // The record must not be empty, or the loop after it would check nothing. Every scroll made by
    // the step has to see the instant flag set, and the flag must be clear again at the end.
    EXPECT_FALSE(form.instantAtScroll.empty());
    for (bool instant : form.instantAtScroll) EXPECT_TRUE(instant);
    EXPECT_FALSE(modMainStart::InstantScroll);
    EXPECT_FALSE(viewer::ZoomBusy);
    EXPECT_TRUE(form.ImageVisible.Visible());
    EXPECT_FALSE(resources.ImageMousePointerAux.Visible());
    EXPECT_NE(form.Caption().find("(" + std::to_string(Percent(viewer::ZoomFactor[0])) + "%)"), std::string::npos);
  }
}

TEST_F(ZoomCommandsTest, TheZoomStepAtThePointerLeavesAFittingDirectionToTheEngine) {
  ZoomMain& form = Load();
  ShowPage(3000, 28000);  // narrow and tall: at fit height it fits across
  form.MenuVerAlto_Click();
  form.MenuAumentar_Click();
  // Index 1 of ScrollScale belongs to the horizontal direction and index 0 to the vertical. A
  // value of 0 or less means there is nothing to scroll, so here the page scrolls down but not
  // across.
  ASSERT_LE(viewer::ScrollScale[1], 0);
  ASSERT_GT(viewer::ScrollScale[0], 0);
  // The pointer is near the left edge on purpose: holding that point still would shift the picture
  // sideways, away from the place the engine gives a page that fits.
  form.ZoomEnPunto(viewer::kZoomIn, 10, 10);
  ASSERT_LE(viewer::ScrollScale[1], 0);
  EXPECT_FALSE(form.HScroll1.Visible());
  const double left = form.ImageVisible.Left();
  // The same zoom reached by the plain steps: the engine's own placement across.
  form.MenuReducir_Click();
  form.MenuAumentar_Click();
  EXPECT_EQ(form.ImageVisible.Left(), left);
}

}  // namespace
