// Colour improvement, margin cropping and the ASCII-art view on the hidden main window over small
// pictures: the switches, their settings and button colours, the shown page loaded again through
// the real show, the settings dialogs' launch and the copy of the ASCII art.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/MainWindowHooks.h"
#include "app/ResourceTimers.h"
#include "core/OpenerHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "dialogs/frmFilter.h"
#include "exports/frmToASCIIConfig.h"
#include "imaging/PageFilterArguments.h"
#include "imaging/modConvertToASCII.h"
#include "language/CLanguage.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/Clock.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"
#include "slideshow/frmTransition.h"
#include "support/AsciiLibrary.h"
#include "support/OpenModes.h"
#include "support/ShownAgain.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"
#include "ui/modEscuchaba.h"
#include "viewer/modPageCache.h"
#include "viewer/modReadAhead.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

namespace {

using pmtest::kArchive, pmtest::kImages, pmtest::kNothing;

// The next showing of dialog T runs `script`, which closes it.
template <class T>
void Expect(tk::TestHost& host, const std::function<void(tk::Form&)>& script) {
  // Instantiated by address in the dialogs test, as &Expect<frmFilter>, so that a row of its table
  // can carry the dialog type that OnModal needs at compile time.
  host.OnModal<T>(script);
}

// Each test calls Open, acts on the window it returns, then compares settings slots, menu marks,
// button colours and `shows`, the list of page showings heard since Open ended. Open may run many
// times in one test, once per table row, so a test must take the new form reference each time and
// set its slots and marks anew.
class FilterSwitchesTest : public MainWindowTest {
 protected:
  ~FilterSwitchesTest() override {
    // Stopped first because Chosen reads the cache slots, which are emptied below.
    heard.Stop();
    // The cache slots bound to this test's resource window are let go.
    viewer::CancelReadAhead();
    // Only after the read-ahead is cancelled: the slots outlive the test, being shared by the
    // whole program, and must not carry its pages into the next one.
    viewer::PageCacheSlots = {};
  }

  // The hidden window with `openMode` open from a folder of ten pictures or the archive
  // `archive`, page 3 shown and scrolled half way down (with nothing open, only taken as shown),
  // every cache slot holding a page.
  frmMain& Open(modMainStart::OpenModes openMode, const std::string& archive = "") {
    // A row before this one may have left the watch on. It stays off while the window loads, and
    // is on again before page 3 is shown.
    heard.Stop();
    frmMain& form = LoadMain();
    heard.Watch();
    pages.Make(openMode, archive, 10, 43, 300);
    pmtest::ColourPages::ShowThirdPage();
    // Comes after the showing, so that whatever slots it left empty are filled too. With every
    // slot taken, Chosen can tell a reload that emptied the whole cache from one that did not.
    FillSlots();
    // Drops the showings that setting up caused; what a test finds in `shows` comes from its own
    // steps.
    heard.shows.clear();
    return form;
  }
  static void FillSlots() {
    // Slot i holds page i + 1, so pages 3 and 4 stand in slots 2 and 3, where the clipboard test
    // puts their art. A number other than -1 is enough to mark a slot as taken; no picture is put
    // there.
    for (int i = 0; i < viewer::kPageCacheSlotCount; ++i) viewer::PageCacheSlots[i].mPagNumber = int16_t(i + 1);
  }
  // The size the first page on screen is shown at, in twips.
  static std::string ShownAt() {
    // A null first picture gives "none", which no expected size matches, instead of a crash.
    if (viewer::ShownPictures[0] == nullptr) return "none";
    const tk::PictureBox& page = *viewer::ShownPictures[0];
    // The control keeps the picture's own size and the zoom is multiplied in here, across by
    // element 0 and down by element 1. A 43 x 300 pixel page at 15 twips a pixel and zoom 1 gives
    // "645x4500".
    return std::to_string(std::lround(page.Width() * viewer::ZoomFactor[0])) + "x" +
           std::to_string(std::lround(page.Height() * viewer::ZoomFactor[1]));
  }
  static bool Lit(frmMain& form, const tk::CommandButton& button) {
    // The next-page button is never lit by these switches, so its colour serves as the plain one.
    return button.BackColor() != form.cmdSig.BackColor();
  }
  // The page chosen, with whether every slot was empty then.
  static std::string Chosen(const viewer::PagesNotice& notice) {
    // One slot still holding a page adds "(slots not reset)" to the text, so a comparison with
    // kReload checks the page number and the emptied cache together.
    bool allEmpty = true;
    for (const PictureCache& slot : viewer::PageCacheSlots) allEmpty = allEmpty && slot.mPagNumber == -1;
    return "ShowPage " + std::to_string(notice.first) + (allEmpty ? "" : " (slots not reset)");
  }

  // Must stay above `shows`, which is a reference into it and is bound in order of declaration.
  pmtest::ShowsHeard heard{&Chosen};
  std::vector<std::string>& shows = heard.shows;
  pmtest::ColourPages pages;
  // Declared before the object that installs it, and therefore destroyed after it: the library
  // outlives its use.
  platform::TintrelLibrary builtTintrel{platform::TintrelLibrary::kFileName, pmtest::FolderOf(TINTREL_BUILT_LIBRARY)};
  platform::ScopedTintrel useBuiltTintrel{builtTintrel};
  // A message the host passes to this function fails the running test instead of being lost.
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

// The shown page decoded again where it was, alone.
const char* const kReload = "ShowPage 3";

// The toggle first asks whether cropping acts on the open document. If so, it switches off. If
// not, it switches on comics only when a comic is open and the last choice was "2", and all pages
// otherwise. In the second row the comics item is checked but a folder is open, so nothing is
// cropped: the toggle stores "1" in slot 290 and moves the mark to all pages, while slot 291 keeps
// "2" for the next comic.
TEST_F(FilterSwitchesTest, TheMarginToggleActsForTheLastMenuChoiceAndKeepsIt) {
  enum Ran { kAll, kComics };
  struct Case {
    const char* name;
    bool all, comics, comicOpen;
    const char* lastChoice;
    const char* stored290;
    bool allChecked, comicsChecked;
  };
  const Case cases[] = {
      {"all pages on: off", true, false, true, "2", "0", false, false},
      {"comics only in a folder: all pages on", false, true, false, "2", "1", true, false},
      {"comics only in a comic: off", false, true, true, "1", "0", false, false},
      {"off in a folder: all pages on", false, false, false, "2", "1", true, false},
      {"off in a comic, last choice comics: comics on", false, false, true, "2", "2", false, true},
      {"off in a comic, last choice all: all pages on", false, false, true, "1", "1", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmMain& form = c.comicOpen ? Open(kArchive, "Story.CBR") : Open(kImages);
    form.mnuReduceMargin.SetChecked(c.all);
    form.mnuReduceMarginOnlyCb.SetChecked(c.comics);
    // Slot 290 holds "0" for off, "1" for all pages and "2" for comics only. It is written after
    // Open, in step with the two marks, because the window takes its marks from the slot while
    // loading.
    SetSlot(290, c.all ? "1" : c.comics ? "2" : "0");
    SetSlot(291, c.lastChoice);
    form.ToggleReduceMargin();
    EXPECT_EQ(Slot(290), c.stored290);
    // Only a click on a menu item is a choice; the toggle reads slot 291 and leaves it alone.
    EXPECT_EQ(Slot(291), c.lastChoice);
    EXPECT_EQ(form.mnuReduceMargin.Checked(), c.allChecked);
    EXPECT_EQ(form.mnuReduceMarginOnlyCb.Checked(), c.comicsChecked);
    // The comics mark alone is enough here, since the one row that ends with it has a comic open.
    EXPECT_EQ(Lit(form, form.CmdReduceMargin), c.allChecked || c.comicsChecked);
    EXPECT_EQ(shows, std::vector<std::string>{kReload});
  }
}

// The key text belongs to the item the toggle would switch next, which need not be the checked
// one. With comics only checked and a folder open, the toggle would turn on all pages, so the text
// stands on that item and the button is plain.
TEST_F(FilterSwitchesTest, TheShortcutStandsOnTheItemTheToggleWouldActOn) {
  SetSlot(147, "2");   // Shift
  SetSlot(193, "59");  // Right arrow
  struct Case {
    const char* name;
    bool all, comics, comicOpen;
    const char* lastChoice;
    bool lit, shortcutOnComics;
  };
  const Case cases[] = {
      {"all pages checked", true, false, true, "2", true, false},
      {"comics only, a folder open", false, true, false, "2", false, false},
      {"comics only, a comic open", false, true, true, "1", true, true},
      {"neither, last choice comics but a folder", false, false, false, "2", false, false},
      {"neither, a comic and last choice comics", false, false, true, "2", false, true},
  };
  const struct {
    int16_t language;
    const char* shortcut;
  } languages[] = {{0, "Shift+Right"}, {1, "Shift+Dcha"}};
  for (const auto& language : languages) {
    AppLanguage.SetLanguageSelected(language.language);
    const std::string margins = AppLanguage.GetString("FRMMAIN_REDUCEMARGINS");
    const std::string comics = AppLanguage.GetString("FRMMAIN_REDUCEMARGINS2");
    // A tab parts the caption from its key text, and the key's name follows the language:
    // "Shift+Right" becomes "Shift+Dcha".
    const std::string tab = std::string("\t") + language.shortcut;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " / " + language.shortcut);
      frmMain& form = c.comicOpen ? Open(kArchive, "Story.cbz") : Open(kImages);
      form.mnuReduceMargin.SetChecked(c.all);
      form.mnuReduceMarginOnlyCb.SetChecked(c.comics);
      SetSlot(291, c.lastChoice);
      // Captions and button colour are both worked out again here, from the marks, slot 291 and
      // the open document, so all of these must be set before the call.
      form.Uploadlanguage();
      EXPECT_EQ(Lit(form, form.CmdReduceMargin), c.lit);
      EXPECT_EQ(form.mnuReduceMargin.Caption(), c.shortcutOnComics ? margins : margins + tab);
      EXPECT_EQ(form.mnuReduceMarginOnlyCb.Caption(), c.shortcutOnComics ? comics + tab : comics);
    }
  }
  // The language object is shared by all tests, so the first language is put back for those that
  // follow.
  AppLanguage.SetLanguageSelected(0);
}

// Slot 86 stores the switch and slot 217 the limit to comics. Switching on clears the limit only
// where it would keep the open document from being improved: a folder or a zip. A cbz is a comic,
// and with nothing open there is no document to judge by, so both keep "1".
TEST_F(FilterSwitchesTest, ColourImprovementEndsTheComicLimitOnlyOnAnOpenDocumentThatIsNoComic) {
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    const char* container;
    const char* limitAfter;
    std::vector<std::string> shows;
  };
  const Case cases[] = {
      {"a folder of images", kImages, "", "0", {kReload}},
      {"a cbz", kArchive, "Story.cbz", "1", {kReload}},
      {"a zip", kArchive, "Story.zip", "0", {kReload}},
      {"nothing open", kNothing, "", "1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmMain& form = Open(c.openMode, c.container);
    SetSlot(86, "0");
    SetSlot(217, "1");
    // Set beforehand so that the check below proves the click lifts the suspension.
    modMainStart::NormalColourSuspended = true;
    form.mnuNormColor_Click();
    EXPECT_TRUE(form.mnuNormColor.Checked());
    EXPECT_EQ(Slot(86), "1");
    EXPECT_FALSE(modMainStart::NormalColourSuspended);
    EXPECT_TRUE(Lit(form, form.cmdFilter));
    EXPECT_EQ(Slot(217), c.limitAfter);
    EXPECT_EQ(shows, c.shows);
    const bool open = c.openMode != kNothing;
    // The page on screen is improved, and plain again once switched off.
    if (open) {
      // Compares with the colour the test pictures are made in: a reload that skipped the
      // improvement would show that very colour.
      EXPECT_NE(pmtest::ColourPages::ShownColour(), pmtest::ColourPages::kColour);
    }
    form.mnuNormColor_Click();
    EXPECT_EQ(Slot(86), "0");
    EXPECT_FALSE(Lit(form, form.cmdFilter));
    // The list is not cleared between the clicks, so an open document has one reload from each,
    // two in all.
    EXPECT_EQ(shows.size(), open ? 2u : 0u);
    if (open) {
      EXPECT_EQ(pmtest::ColourPages::ShownColour(), pmtest::ColourPages::kColour);
    }
  }
}

// A click stores the same value in slot 290, the present state, and in slot 291, the last choice,
// even with nothing open. Whether the button lights is a separate matter: comics only over a
// folder is stored and checked, yet crops nothing, so the button stays plain.
TEST_F(FilterSwitchesTest, TheMarginItemsStoreTheirChoiceAndLightTheButtonForAComicOnly) {
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    const char* container;
    bool comicsItem;
    const char* stored;
    bool lit;
    std::vector<std::string> shows;
  };
  const Case cases[] = {
      {"comics only with a folder", kImages, "", true, "2", false, {kReload}},
      {"comics only with a cb7", kArchive, "Story.cb7", true, "2", true, {kReload}},
      {"all pages with a folder", kImages, "", false, "1", true, {kReload}},
      {"all pages with nothing open", kNothing, "", false, "1", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(290, "0");  // the window loads with cropping off
    frmMain& form = Open(c.openMode, c.container);
    // Cleared after the load, so that only the click can have set it again.
    modMainStart::AppConfig.ConfigChanged = false;
    c.comicsItem ? form.mnuReduceMarginOnlyCb_Click() : form.mnuReduceMargin_Click();
    EXPECT_EQ(Slot(290), c.stored);
    EXPECT_EQ(Slot(291), c.stored);
    EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
    EXPECT_EQ(Lit(form, form.CmdReduceMargin), c.lit);
    EXPECT_EQ(shows, c.shows);
    // The page engine crops from the same rule.
    EXPECT_EQ(modVisualFunctions::MarginCropWanted(), c.lit);
  }
}

// The three commands share one routine of holding and giving back. The checks inside the script
// run while the dialog is open, those after the command once it has closed.
TEST_F(FilterSwitchesTest, TheSettingsDialogsHoldTheSlideshowAndGiveThePointerBack) {
  using Command = void (frmMain::*)();
  struct Case {
    const char* name;
    Command command;
    void (*expect)(tk::TestHost&, const std::function<void(tk::Form&)>&);
    const char* dialog;
  } cases[] = {{"colour improvement", &frmMain::mnuConfNorm_Click, &Expect<frmFilter>, "frmFilter"},
               {"transitions", &frmMain::mnuTrans_Click, &Expect<frmTransition>, "frmTransition"},
               {"ASCII art", &frmMain::menuToASCIIConfig_Click, &Expect<frmToASCIIConfig>, "frmToASCIIConfig"}};
  // With the clock faked, the twenty seconds below pass without real waiting. It is installed
  // before the slideshow starts, so the slideshow's timer runs on it too.
  platform::FakeClock clock{0};
  platform::ScopedClock clockInstalled{clock};
  app::MainWindowOpenerHooks opener;
  core::ScopedOpenerHooks openerInstalled(opener);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The guard is kept outside the window and outlives a row, so each row begins with it reset.
    modEscuchaba::ResetModalGuard();
    frmMain& form = Open(kArchive, "Story.cbz");
    form.Show();
    frmResources& resources = tk::FormOf<frmResources>();
    form.menuAutoShow_Click();
    // The pointer timer and the custom pointer are set by hand, to give the dialog something to
    // stop and something to restore.
    resources.TimerCursorNull.SetEnabled(true);
    form.ImageVisible.SetMousePointer(tk::vbCustom);
    std::vector<std::string> opened;
    // The script is only registered here and runs inside the command further down. It captures
    // locals by reference, which is sound because the command returns before this row ends.
    c.expect(host, [&](tk::Form& dialog) {
      opened.push_back(dialog.Name());
      EXPECT_FALSE(resources.TimerAutoShow.Enabled());
      // The menu mark stays on while the timer is stopped: the slideshow is held, not ended.
      EXPECT_TRUE(form.menuAutoShow.Checked());
      EXPECT_FALSE(resources.TimerCursorNull.Enabled());
      EXPECT_EQ(form.ImageVisible.MousePointer(), tk::vbArrow);
      // The window takes no dropped files while a dialog is open; the mode goes back to 1
      // afterwards.
      EXPECT_EQ(form.OLEDropMode(), 0);
      // Time passes while the dialog is open: the slideshow does not advance.
      const int64_t end = clock.Milliseconds() + 20000;
      while (clock.Milliseconds() < end) tk::WaitForEvents(end - clock.Milliseconds());
      tk::Unload(dialog);
    });
    (form.*c.command)();
    EXPECT_EQ(opened, std::vector<std::string>{c.dialog});
    EXPECT_TRUE(shows.empty());
    EXPECT_TRUE(resources.TimerAutoShow.Enabled());
    EXPECT_EQ(form.ImageVisible.MousePointer(), tk::vbCustom);
    EXPECT_EQ(form.OLEDropMode(), 1);
    // Unlike the slideshow's timer, this one is not started again when the dialog closes, though
    // it was running before.
    EXPECT_FALSE(resources.TimerCursorNull.Enabled());
    // A second click ends the slideshow this row began, so that it does not run on into the next.
    form.menuAutoShow_Click();
  }
  modEscuchaba::ResetModalGuard();
}

// The page grows from 43 x 300 to 86 x 600 pixels before the click, or 1290 x 9000 twips. At 100 %
// the reload halves the zoom, so the page still covers 645 x 4500. With fit to width the fit sets
// the zoom, here 2, giving 2580 x 18000. Without the library nothing is reloaded and the old page
// keeps its size.
TEST_F(FilterSwitchesTest, TheAsciiViewNeedsItsLibraryAndReloadsWithTheZoomKeptOnlyOutsideAFit) {
  struct Case {
    const char* name;
    bool library;
    tk::Menu frmMain::*fit;  // nullptr: 100 %
    bool checked;
    std::vector<std::string> shows;
    const char* shownAt;  // the page reloaded twice as large, in twips
    int messages;
  };
  const Case cases[] = {
      {"no library", false, nullptr, false, {}, "645x4500", 1},
      {"at 100 %: the old size", true, nullptr, true, {kReload}, "645x4500", 0},
      {"fit to width: the fit's zoom", true, &frmMain::MenuVerAncho, true, {kReload}, "2580x18000", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t messagesBefore = host.MsgBoxes().size();
    frmMain& form = Open(kArchive, "Story.cbz");
    // All four fits are cleared because the load may have checked one, and the 100 % rows need
    // none.
    for (tk::Menu* fit : {&form.MenuVerAlto, &form.MenuVerAncho, &form.menuVerAmbos, &form.MenuVerSalto})
      fit->SetChecked(false);
    if (c.fit != nullptr) (form.*c.fit).SetChecked(true);
    // Applies the fit just chosen to the small page, so that the click starts from a settled zoom;
    // this showing is then dropped from the list.
    viewer::ShowPageAgain();
    form.VScroll1.SetValue(form.VScroll1.Max() / 2);
    shows.clear();
    // The art comes out another size than its page (a hidden window draws none): here the page does.
    pages.Resize(86, 600);
    const pmtest::ScopedAsciiLibrary library(c.library);
    // The answer must be waiting before the click, which brings up the box.
    if (!c.library) host.AnswerMsgBox(tk::vbOK);
    form.menuToASCII_Click();
    EXPECT_EQ(form.menuToASCII.Checked(), c.checked);
    EXPECT_EQ(form.mnuCopiarPortapapelesASCII.Visible(), c.checked);
    EXPECT_EQ(form.mnuPopUpCopiarPortapapelesASCII.Visible(), c.checked);
    EXPECT_EQ(shows, c.shows);
    EXPECT_EQ(ShownAt(), c.shownAt);
    // Counted from the number before the row, as the host keeps the boxes of earlier rows. It is
    // an ASSERT because back() below needs at least one box.
    ASSERT_EQ(host.MsgBoxes().size(), messagesBefore + static_cast<size_t>(c.messages));
    if (c.messages > 0) {
      EXPECT_EQ(host.MsgBoxes().back().prompt, "ERROR libglyphor.so");
      EXPECT_EQ(host.MsgBoxes().back().buttons, tk::vbExclamation);
    }
    if (!c.checked) continue;
    shows.clear();
    form.menuToASCII_Click();  // off again: no library test, a reload
    EXPECT_FALSE(form.menuToASCII.Checked());
    EXPECT_FALSE(form.mnuCopiarPortapapelesASCII.Visible());
    EXPECT_EQ(shows, std::vector<std::string>{kReload});
  }
}

// Switching the view off starts a timer and switching it on stops it. Forty seconds off are too
// few to free the library, 61 are enough, and an open document makes no difference.
TEST_F(FilterSwitchesTest, TheLibraryIsFreedOnlyWhenTheViewStaysOffForAMinute) {
  platform::FakeClock clock{0};
  platform::ScopedClock clockInstalled{clock};
  const pmtest::ScopedAsciiLibrary library(true);
  // A wait may return early when a timer fires, so it is repeated with the time that remains until
  // the whole span has passed.
  auto pass = [&clock](int64_t ms) {
    const int64_t end = clock.Milliseconds() + ms;
    while (clock.Milliseconds() < end) tk::WaitForEvents(end - clock.Milliseconds());
  };
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    int64_t offFor;
    bool freed;
  };
  const Case cases[] = {
      {"back on after 40 s", kArchive, 40000, false},
      {"off for 61 s", kArchive, 61000, true},
      {"nothing open, off for 61 s", kNothing, 61000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmMain& form = Open(c.openMode, "Story.cbz");
    app::BindResourceTimers(tk::FormOf<frmResources>());  // as the program's start does
    tk::TimerControl& unload = tk::FormOf<frmResources>().tmrUnloadASCII;
    form.menuToASCII_Click();
    EXPECT_FALSE(unload.Enabled());
    // Serves as the sign of freeing: it is set by hand and read again after the wait.
    modConvertToASCII::ASCIICalibrated = true;  // freeing the library drops its calibration
    form.menuToASCII_Click();
    EXPECT_TRUE(unload.Enabled());
    EXPECT_EQ(unload.Interval(), 1);
    pass(c.offFor);
    EXPECT_EQ(modConvertToASCII::ASCIICalibrated, !c.freed);
    form.menuToASCII_Click();
    EXPECT_FALSE(unload.Enabled());
    // On again, it is never freed; the page shown again may have calibrated it anew.
    modConvertToASCII::ASCIICalibrated = true;
    // Twice the minute, so a timer left running by mistake would have fired by now.
    pass(120000);
    EXPECT_TRUE(modConvertToASCII::ASCIICalibrated);
    // Three clicks, three reloads; freeing the library and waiting add none.
    EXPECT_EQ(shows.size(), c.openMode == kNothing ? 0u : 3u);
    form.menuToASCII_Click();
  }
}

// The routine settles the menu marks and tells whether the view is on, but the reload belongs to
// the click handler. Without the library it takes the check mark back and returns false.
TEST_F(FilterSwitchesTest, TheViewStateRoutineAloneReloadsNothing) {
  frmMain& form = Open(kArchive, "Story.cbz");
  for (bool library : {false, true}) {
    SCOPED_TRACE(library);
    const pmtest::ScopedAsciiLibrary installed(library);
    if (!library) host.AnswerMsgBox(tk::vbOK);
    form.menuToASCII.SetChecked(true);
    EXPECT_EQ(form.ApplyAsciiViewState(), library);
    EXPECT_EQ(form.menuToASCII.Checked(), library);
    EXPECT_EQ(form.mnuCopiarPortapapelesASCII.Visible(), library);
    // Not even the fall back to off starts the unloading timer here.
    EXPECT_EQ(tk::FormOf<frmResources>().tmrUnloadASCII.Enabled(), false);
  }
  EXPECT_TRUE(shows.empty());
  // Slot 0 still has the number FillSlots gave it, so the cache was not emptied either.
  EXPECT_EQ(viewer::PageCacheSlots[0].mPagNumber, 1);
}

// The command takes the text from the cache slot that holds each shown page, and takes the second
// page only in double page. With the view off or nothing open it leaves the clipboard as it was.
TEST_F(FilterSwitchesTest, CopyingPutsTheShownPagesAsciiArtOnTheClipboard) {
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    bool view, doublePage;
    // -1 stands for no second page.
    std::array<int16_t, 2> shown;
    const char* text;
    const char* rtf;
  };
  // In the pair row the plain texts are simply joined, while the rich texts become one group: the
  // first loses its closing brace and the second its opening one.
  const Case cases[] = {
      {"one page", kArchive, true, false, {3, -1}, "three\r\n", "{\\rtf three}"},
      {"a pair in double page", kArchive, true, true, {3, 4}, "three\r\nfour\r\n", "{\\rtf three\\rtf four}"},
      {"double page off copies the first", kArchive, true, false, {3, 4}, "three\r\n", "{\\rtf three}"},
      {"view off", kArchive, false, true, {3, 4}, "before", "{before}"},
      {"nothing open", kNothing, true, true, {3, 4}, "before", "{before}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmMain& form = Open(c.openMode, "Story.cbz");
    viewer::PageCacheSlots[2].ascii_text = "three\r\n";
    viewer::PageCacheSlots[2].ascii_rtftext = "{\\rtf three}";
    viewer::PageCacheSlots[3].ascii_text = "four\r\n";
    viewer::PageCacheSlots[3].ascii_rtftext = "{\\rtf four}";
    modMainStart::CurrentPage = c.shown;
    form.menuToASCII.SetChecked(c.view);
    form.menuDoublePage.SetChecked(c.doublePage);
    // Known contents put there first show whether the command wrote anything at all.
    host.ClipboardContents().SetText("before", "{before}");
    form.mnuCopiarPortapapelesASCII_Click();
    EXPECT_EQ(host.ClipboardContents().GetText(), c.text);
    EXPECT_EQ(host.ClipboardContents().Rtf(), c.rtf);
  }
}

}  // namespace
