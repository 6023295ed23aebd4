// The page commands of the main window: where next and previous go, the end of a comic, the
// focus hand-back, the slideshow switch and the reading options.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modShortcutKeys.h"
#include "mainwindow/NavigationFixture.h"
#include "mainwindow/commands/PageTurnRules.h"
#include "platform/toolkit/Forms.h"
#include "support/OpenModes.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"
#include "viewer/modViewerState.h"

namespace {

using mainwindow::PageTurn;
using mainwindow::PageTurnAction;

using pmtest::kArchive, pmtest::kImages, pmtest::kNothing, pmtest::kPdf;

// An empty form whose own type lets OnModal<RatingDialog> attach code to it. The rating step of
// the nested-request test shows it modally, so that code runs while the page command is still at
// work.
class RatingDialog : public tk::Form {
 public:
  RatingDialog() : Form("RatingDialog") {}
};

// Each case is checked twice from the same state: first the rule by itself on a hand-filled
// document, then the handler on a form fed through the globals and menu items. When the log alone
// fails, the handler is at odds with the rule; when the first check fails, the rule itself gave
// another turn.
TEST_F(NavigationTest, NextAndPreviousGoWhereTheRuleSaysThroughTheHandlers) {
  enum Command { kNext, kPrevious };
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    bool loops, doublePage;
    std::array<int16_t, 2> shown;
    int pages;
    Command command;
    PageTurn turn;
    const char* calls;
  };
  const PageTurn endOfArchive{PageTurnAction::EndOfArchive, 0, false};
  // The same empty turn stands for both directions, yet the handlers differ on it: next with
  // nothing open still hands the focus back and logs focus, while previous logs nothing at all.
  const PageTurn nothing{};
  const Case cases[] = {
      {"single page, 5 of 10: 6",
       kImages,
       false,
       false,
       {5, -1},
       10,
       kNext,
       {PageTurnAction::ShowPage, 6, false},
       "ShowPage 6 transition, focus (in show), focus"},
      {"10 of 10 in an image list: 1",
       kImages,
       false,
       false,
       {10, -1},
       10,
       kNext,
       {PageTurnAction::ShowPage, 1, false},
       "ShowPage 1 transition, focus (in show), focus"},
      {"10 of 10 in a PDF: 1",
       kPdf,
       false,
       false,
       {10, -1},
       10,
       kNext,
       {PageTurnAction::ShowPage, 1, false},
       "ShowPage 1 transition, focus (in show), focus"},
      {"10 of 10 in an archive: position, rating, no page, no focus",
       kArchive,
       false,
       false,
       {10, -1},
       10,
       kNext,
       endOfArchive,
       "SavePagePosition, CheckAskRating"},
      {"10 of 10 in a looping archive: 1",
       kArchive,
       true,
       false,
       {10, -1},
       10,
       kNext,
       {PageTurnAction::ShowPage, 1, false},
       "ShowPage 1 transition, focus (in show), focus"},
      {"double page showing 4 and 5: 6",
       kArchive,
       false,
       true,
       {4, 5},
       10,
       kNext,
       {PageTurnAction::ShowPage, 6, false},
       "ShowPage 6-7 transition, focus (in show), focus"},
      {"double page showing page 1 alone: 2",
       kArchive,
       false,
       true,
       {1, -1},
       10,
       kNext,
       {PageTurnAction::ShowPage, 2, false},
       "ShowPage 2-3 transition, focus (in show), focus"},
      {"a pair left on screen with double page off: after the first",
       kArchive,
       false,
       false,
       {4, 5},
       10,
       kNext,
       {PageTurnAction::ShowPage, 5, false},
       "ShowPage 5 transition, focus (in show), focus"},
      {"double page showing 9 and 10 of an archive: the end",
       kArchive,
       false,
       true,
       {9, 10},
       10,
       kNext,
       endOfArchive,
       "SavePagePosition, CheckAskRating"},
      {"nothing shown yet: page 1",
       kArchive,
       false,
       false,
       {-1, -1},
       10,
       kNext,
       {PageTurnAction::ShowPage, 1, false},
       "ShowPage 1 transition, focus (in show), focus"},
      {"nothing open: no page", kNothing, false, false, {-1, -1}, 0, kNext, nothing, "focus"},
      {"previous on 5: 4, going back",
       kArchive,
       false,
       false,
       {5, -1},
       10,
       kPrevious,
       {PageTurnAction::ShowPage, 4, true},
       "ShowPage 4 back transition, focus (in show), focus"},
      {"previous on a pair 4 and 5: 3, shown with its partner 2",
       kArchive,
       false,
       true,
       {4, 5},
       10,
       kPrevious,
       {PageTurnAction::ShowPage, 3, true},
       "ShowPage 2-3 back transition, focus (in show), focus"},
      {"previous on 1 of an archive: nothing, no focus", kArchive, false, false, {1, -1}, 10, kPrevious, nothing, ""},
      {"previous on 1 of a PDF: the last page",
       kPdf,
       false,
       false,
       {1, -1},
       10,
       kPrevious,
       {PageTurnAction::ShowPage, 10, true},
       "ShowPage 10 back transition, focus (in show), focus"},
      {"previous on 1 of an image list: the last page",
       kImages,
       false,
       false,
       {1, -1},
       10,
       kPrevious,
       {PageTurnAction::ShowPage, 10, true},
       "ShowPage 10 back transition, focus (in show), focus"},
      {"previous on 1 of a looping archive: the last page",
       kArchive,
       true,
       false,
       {1, -1},
       10,
       kPrevious,
       {PageTurnAction::ShowPage, 10, true},
       "ShowPage 10 back transition, focus (in show), focus"},
      {"nothing open: previous does nothing", kNothing, false, false, {-1, -1}, 0, kPrevious, nothing, ""},
  };
  tallPages = true;
  // The rule names a single page and the show adds its partner. From the pair 4 and 5, next is 5 +
  // 1 = 6 and the log reads 6-7; previous is 4 - 1 = 3 and the log reads 2-3. With double page off
  // the same pair goes on from its first page, 4 + 1 = 5.
  SetSlot(cfg::kPairingSlot, "1");  // page 1 alone, then 2-3, 4-5, ...
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mainwindow::OpenDocument document;
    document.openMode = c.openMode;
    document.loops = c.loops;
    document.doublePage = c.doublePage;
    document.currentPage = c.shown;
    document.pageCount = c.pages;
    EXPECT_EQ(c.command == kNext ? mainwindow::NextPageTurn(document) : mainwindow::PreviousPageTurn(document), c.turn);

    NavigationMain& form = OpenDocument(c.openMode, c.pages);
    modMainStart::PresentationFlags[0] = c.loops;
    form.menuDoublePage.SetChecked(c.doublePage);
    modMainStart::CurrentPage = c.shown;
    viewer::MainHasFocus = true;
    c.command == kNext ? form.MenuSiguiente_Click() : form.MenuAnterior_Click();
    EXPECT_EQ(TakeLog(), c.calls);
    // The mark that a page is being shown has to be down after each command, including those that
    // showed none. While it stays up, further page requests are turned away, as the test with the
    // rating dialog shows.
    EXPECT_FALSE(viewer::ShowingPage);
  }
}

// Page 10 of 10 in an archive that does not loop: next saves the position and runs the rating
// step, and here it must also leave neither the tick nor the timer of the slideshow on.
TEST_F(NavigationTest, TheEndOfAComicSwitchesARunningSlideshowOffAndKeepsThePage) {
  NavigationMain& form = OpenDocument(kArchive, 10);
  modMainStart::CurrentPage = {10, -1};
  form.menuAutoShow_Click();
  // An assertion rather than an expectation, because the checks for the timer being off would
  // prove nothing if it had not been running.
  ASSERT_TRUE(tk::FormOf<frmResources>().TimerAutoShow.Enabled());
  form.MenuSiguiente_Click();
  EXPECT_EQ(TakeLog(), "SavePagePosition, CheckAskRating");
  EXPECT_FALSE(form.menuAutoShow.Checked());
  EXPECT_FALSE(tk::FormOf<frmResources>().TimerAutoShow.Enabled());
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{10, -1}));
}

TEST_F(NavigationTest, ASecondNextWhileTheRatingDialogIsOpenDoesNothing) {
  NavigationMain& form = OpenDocument(kArchive, 10);
  modMainStart::CurrentPage = {10, -1};
  viewer::MainHasFocus = true;
  // The rating step blocks in a modal window, so the handler of the outer next is still on the
  // stack when the code below runs.
  stores.duringRating = [] { tk::FormOf<RatingDialog>().Show(tk::vbModal); };
  host.OnModal<RatingDialog>([&form](RatingDialog& dialog) {
    EXPECT_TRUE(viewer::ShowingPage);
    // Two requests are made, but the expected log holds a single focus entry and no second
    // SavePagePosition or CheckAskRating.
    form.MenuSiguiente_Click();
    form.MenuSiguiente_Click();
    tk::Unload(dialog);
  });
  form.MenuSiguiente_Click();
  // The nested requests hand the focus back and do nothing else.
  EXPECT_EQ(TakeLog(), "SavePagePosition, CheckAskRating, focus");
  EXPECT_FALSE(viewer::ShowingPage);
}

// The mark that a page is being shown is taken before the rating step and has to be given back
// when that step fails. Otherwise the window would refuse page requests from then on.
TEST_F(NavigationTest, ARatingStepThatFailsStillGivesPageDisplayBack) {
  NavigationMain& form = OpenDocument(kArchive, 10);
  modMainStart::CurrentPage = {10, -1};
  form.menuAutoShow_Click();
  stores.ratingFails = true;
  // Nothing here expects an exception, so one that escaped the handler would fail the test: the
  // failure has to end inside the command, after CheckAskRating was logged.
  form.MenuSiguiente_Click();
  EXPECT_EQ(TakeLog(), "SavePagePosition, CheckAskRating");
  EXPECT_FALSE(viewer::ShowingPage);
  EXPECT_FALSE(form.menuAutoShow.Checked());
  // The next request runs the steps again rather than finding display refused.
  stores.ratingFails = false;
  form.MenuSiguiente_Click();
  EXPECT_EQ(TakeLog(), "SavePagePosition, CheckAskRating");
}

TEST_F(NavigationTest, FirstPageShowsPageOneWithTheFocusAndNeverEndsTheComic) {
  NavigationMain& form = OpenDocument(kArchive, 10);
  modMainStart::CurrentPage = {10, -1};
  form.PrimeraPagina();
  EXPECT_EQ(TakeLog(), "ShowPage 1 focus transition, focus");
}

TEST_F(NavigationTest, TheDefaultKeysReachThePageCommandsAndTheLastPageNeverEndsTheComic) {
  modShortcutKeys::BuildShortcutTables();
  tallPages = true;
  NavigationMain& form = OpenDocument(kArchive, 10);
  for (tk::Menu* item : {&form.MenuSiguiente, &form.MenuAnterior, &form.menuAutoShow}) item->SetEnabled(true);
  modMainStart::CurrentPage = {10, -1};
  // The cases share one window and run in order, each from the page the one before left: 10, Page
  // Up 9, End 10, End again 10, Page Down stays on 10 at the end of the archive, Home 1, F4 2.
  // Moving or adding a case changes what the later ones should log.
  struct Case {
    const char* name;
    int key;
    const char* calls;
  } cases[] = {
      {"Page Up", 33, "ShowPage 9 back transition, focus (in show), focus"},
      {"End", 35, "ShowPage 10 focus transition, focus (in show), focus"},
      {"End on the last page", 35, "ShowPage 10 focus, focus"},
      {"Page Down on the last page", 34, "SavePagePosition, CheckAskRating"},
      {"Home", 36, "ShowPage 1 focus transition, focus (in show), focus"},
      {"F4", 115, "ShowPage 2 transition, focus (in show), focus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Idle();
    // The focus is moved away first so that the hand-back shows in the log again; the test of the
    // menu items leaves this out and its second show logs no focus entry.
    FocusElsewhere();
    int key = c.key, shift = 0;
    form.Form_KeyDown(key, shift);
    EXPECT_EQ(TakeLog(), c.calls);
  }
  // F5 is checked by its tick and not by the log, since switching the slideshow on logs nothing.
  int f5 = 116, none = 0;
  form.Form_KeyDown(f5, none);
  EXPECT_TRUE(form.menuAutoShow.Checked());
}

// The hand-back needs an enabled box, a process that is no worker, and either the focus in the
// main window or a toolbar slid out by the pointer. With neither of the last two, the show's own
// focus entry stays and the one after it goes; with the box disabled or in a worker, both go.
TEST_F(NavigationTest, TheFocusGoesBackOnlyToAnEnabledBoxWhileTheWindowOrTheToolbarHasIt) {
  struct Case {
    const char* name;
    bool boxEnabled, shownByHover, mainHasFocus, worker;
    const char* focus;  // after the show's own line
  } cases[] = {
      {"the main window has the focus", true, false, true, false, ", focus (in show), focus"},
      {"the toolbar slid out by the pointer", true, true, false, false, ", focus (in show), focus"},
      {"neither", true, false, false, false, ", focus (in show)"},
      {"the focus box disabled", false, true, true, false, ""},
      {"a worker process", true, true, true, true, ""},
  };
  tallPages = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavigationMain& form = OpenDocument(kImages, 10);
    ShowScrolledHalfway(5);
    form.cmdHaveFocus.SetEnabled(c.boxEnabled);
    form.ToolbarShownByHover = c.shownByHover;
    viewer::MainHasFocus = c.mainHasFocus;
    modMainStart::WorkerMode = c.worker;
    form.MenuSiguiente_Click();
    EXPECT_EQ(TakeLog(), "ShowPage 6 transition" + std::string(c.focus));
    Idle();
    FocusElsewhere();
    form.MenuAnterior_Click();
    EXPECT_EQ(TakeLog(), "ShowPage 5 back transition" + std::string(c.focus));
    modMainStart::WorkerMode = false;
  }
}

// Switching on colours cmdAuto with the active shade worked out from the colour of cmdSig;
// switching off gives it that plain colour back.
TEST_F(NavigationTest, TheSlideshowSwitchesOnWithItsTickAndTheActiveColour) {
  NavigationMain& form = OpenDocument(kImages, 10);
  frmResources& resources = tk::FormOf<frmResources>();
  form.cmdSig.SetBackColor(0x00D7D7D7);
  modMainStart::AutoShowTicks = 7;
  form.menuAutoShow_Click();
  EXPECT_TRUE(form.menuAutoShow.Checked());
  EXPECT_TRUE(resources.TimerAutoShow.Enabled());
  EXPECT_EQ(resources.TimerAutoShow.Interval(), 100);
  EXPECT_EQ(modMainStart::AutoShowTicks, 0);
  EXPECT_EQ(form.cmdAuto.BackColor(), frmResources::GetColorActivado(0x00D7D7D7));
  EXPECT_NE(form.cmdAuto.BackColor(), 0x00D7D7D7u);

  form.menuAutoShow_Click();
  EXPECT_FALSE(form.menuAutoShow.Checked());
  EXPECT_FALSE(resources.TimerAutoShow.Enabled());
  EXPECT_EQ(form.cmdAuto.BackColor(), 0x00D7D7D7u);
  EXPECT_EQ(form.fullScreenSwitches, 0);
  EXPECT_EQ(TakeLog(), "");
}

// Switching off gives back controls that were disabled for the presentation and leaves full screen
// when it was on. The window ends outside full screen in both cases, so the count of switches, 1
// against 0, is what tells leaving it from not touching it.
TEST_F(NavigationTest, SwitchingTheSlideshowOffEndsAPresentation) {
  struct Case {
    const char* name;
    bool fullScreen;
    int switches;
  } cases[] = {{"in full screen: left", true, 1}, {"in a window: stays", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavigationMain& form = OpenDocument(kArchive, 10);
    form.menuAutoShow_Click();
    modMainStart::PresentationRunning[0] = true;
    for (tk::Control* item : std::initializer_list<tk::Control*>{
             &form.menuDoublePage, &form.cmdDoublePage, &form.cmdDoublePagePairs, &form.menuSelecIntervaloAutoShow})
      item->SetEnabled(false);
    form.m_bFullScreen = c.fullScreen;
    form.menuAutoShow_Click();
    EXPECT_FALSE(modMainStart::PresentationRunning[0]);
    EXPECT_TRUE(form.menuDoublePage.Enabled());
    EXPECT_TRUE(form.cmdDoublePage.Enabled());
    EXPECT_TRUE(form.menuSelecIntervaloAutoShow.Enabled());
    EXPECT_FALSE(form.cmdDoublePagePairs.Enabled());
    EXPECT_EQ(form.fullScreenSwitches, c.switches);
    EXPECT_FALSE(form.m_bFullScreen);
  }
}

// Pointers to members let one loop drive three items that share a pattern: the click flips the
// check, stores it as 1 or 0 in the slot and marks both the slot and the whole configuration as
// changed.
TEST_F(NavigationTest, ReadingOptionsFlipTheirItemAndStoreTheirSlot) {
  struct Case {
    const char* name;
    tk::Menu frmMain::*item;
    void (frmMain::*click)();
    int slot;
  } cases[] = {
      {"slideshow by line jumps", &frmMain::menuAutoShowByLine, &frmMain::menuAutoShowByLine_Click, 210},
      {"remember reading positions", &frmMain::mnuGuardarPosicion, &frmMain::mnuGuardarPosicion_Click, 287},
      {"resume the last document", &frmMain::mnuContinuarUltVisionado, &frmMain::mnuContinuarUltVisionado_Click, 95},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavigationMain& form = OpenDocument(kImages, 3);
    (form.*c.item).SetChecked(false);
    // Starting unchecked, the first click stores 1 and the second 0.
    for (const char* expected : {"1", "0"}) {
      // Cleared before each click, or the marks of the first click would vouch for the second.
      modMainStart::AppConfig.ConfigDirty[c.slot] = false;
      modMainStart::AppConfig.ConfigChanged = false;
      (form.*c.click)();
      EXPECT_EQ((form.*c.item).Checked(), std::string(expected) == "1");
      EXPECT_EQ(Slot(c.slot), expected);
      EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[c.slot]);
      EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
    }
    EXPECT_EQ(TakeLog(), "");
  }
}

// Slot 95 holds the switch, 96 the last path and 97 its page. The click stores the switch in each
// case and opens the path when it was turned on, no document is open and the path exists. The page
// is read from text: 12 opens at 12, and an empty text at 1.
TEST_F(NavigationTest, ResumingTheLastDocumentOpensItOnlyWithNothingOpenAndAnExistingPath) {
  const std::string comic = pmtest::FreshFolder("resume") + "/last.cbz";
  ASSERT_TRUE(pmtest::WriteFile(comic, "PK"));
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    bool checkedBefore;
    std::string path, page;
    std::string calls;
  } cases[] = {
      {"nothing open, an existing comic: opened at its page", kNothing, false, comic, "12",
       "OpenPath " + comic + " T F 2 12 F"},
      {"a page that is no number: page 1", kNothing, false, comic, "", "OpenPath " + comic + " T F 2 1 F"},
      {"a document open: only stored", kImages, false, comic, "12", ""},
      {"a missing path: only stored", kNothing, false, comic + ".gone", "12", ""},
      {"no path: only stored", kNothing, false, "", "12", ""},
      {"switched off: only stored", kNothing, true, comic, "12", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavigationMain& form = OpenDocument(c.openMode, c.openMode == kNothing ? 0 : 3);
    form.mnuContinuarUltVisionado.SetChecked(c.checkedBefore);
    SetSlot(96, c.path);
    SetSlot(97, c.page);
    modMainStart::AppConfig.ConfigDirty.assign(modMainStart::AppConfig.ConfigDirty.size(), false);
    form.mnuContinuarUltVisionado_Click();
    EXPECT_EQ(TakeLog(), c.calls);
    EXPECT_EQ(Slot(95), c.checkedBefore ? "0" : "1");
    // Going through all slots shows that 95 alone is marked; the path and page in 96 and 97 are
    // read and must not be marked as changed.
    for (int slot = 0; slot < static_cast<int>(modMainStart::AppConfig.ConfigDirty.size()); ++slot)
      EXPECT_EQ(modMainStart::AppConfig.ConfigDirty[slot], slot == 95) << slot;
  }
}

// Raising the Click events, instead of calling the handlers directly, also checks that the items
// are connected to them.
TEST_F(NavigationTest, TheMenuItemsRunTheirCommandsAndExitUnloadsTheWindow) {
  tallPages = true;
  NavigationMain& form = OpenDocument(kImages, 10);
  ShowScrolledHalfway(5);
  form.MenuSiguiente.Raise(form.MenuSiguiente.Click);
  Idle();
  form.MenuAnterior.Raise(form.MenuAnterior.Click);
  EXPECT_EQ(TakeLog(), "ShowPage 6 transition, focus (in show), focus, ShowPage 5 back transition");
  form.menuAutoShow.Raise(form.menuAutoShow.Click);
  EXPECT_TRUE(form.menuAutoShow.Checked());
  form.MenuSalir.Raise(form.MenuSalir.Click);
  EXPECT_FALSE(form.IsLoaded());
}

}  // namespace
