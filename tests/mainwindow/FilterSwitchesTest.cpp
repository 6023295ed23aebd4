// Colour improvement, margin cropping and the ASCII-art view on the hidden main window: the
// switches, their settings and button colours, the reload of the shown page, the settings
// dialogs' launch and the copy of the ASCII art.
#include <gtest/gtest.h>

#include <array>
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
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/TestHost.h"
#include "slideshow/frmTransition.h"
#include "support/AsciiLibrary.h"
#include "support/OpenModes.h"
#include "support/WatchedShowPage.h"
#include "ui/frmResources.h"
#include "ui/modEscuchaba.h"
#include "viewer/modPageCache.h"
#include "viewer/modViewerState.h"

namespace {

using pmtest::kArchive, pmtest::kImages, pmtest::kNothing;

// The next showing of dialog T runs `script`, which closes it.
template <class T>
void Expect(tk::TestHost& host, const std::function<void(tk::Form&)>& script) {
  host.OnModal<T>(script);
}

class FilterSwitchesTest : public MainWindowTest {
 protected:
  // The page engine's ShowPage, recorded with whether every slot was empty when it was asked.
  bool RecordShow(int16_t page, const viewer::ShowPageOptions& o) {
    bool allEmpty = true;
    for (const PictureCache& slot : viewer::PageCacheSlots) allEmpty = allEmpty && slot.mPagNumber == -1;
    std::string text = "ShowPage " + std::to_string(page);
    if (!allEmpty) text += " (slots not reset)";
    if (o.a_bReload) text += " reload";
    if (o.a_bKeepScroll) text += " keep-scroll";
    if (o.a_bNoReadAhead) text += " no-read-ahead";
    if (o.a_bKeepZoom) text += " keep-zoom";
    if (o.a_lOldWidth != 0 || o.a_lOldHeight != 0)
      text += " old " + std::to_string(o.a_lOldWidth) + "x" + std::to_string(o.a_lOldHeight);
    if (o.a_bSetFocus || o.a_bNoLookBehind || o.a_bRestoreScroll || o.a_bTransition) text += " (other switches)";
    shows.push_back(text);
    return true;
  }

  // The hidden window with `openMode` open from `container` (a folder or an archive) at page 3,
  // every cache slot holding a page.
  frmMain& Open(modMainStart::OpenModes openMode, const std::string& container = "") {
    frmMain& form = LoadMain();
    for (int page = 1; page <= 10; ++page) modMainStart::FileList().AddItem("p/" + std::to_string(page) + ".jpg", -1);
    modMainStart::FileList().SetTag(container);
    modMainStart::OpenMode = openMode;
    modMainStart::CurrentPage = {3, -1};
    FillSlots();
    shows.clear();
    return form;
  }
  static void FillSlots() {
    for (int i = 0; i < viewer::kPageCacheSlotCount; ++i) viewer::PageCacheSlots[i].mPagNumber = int16_t(i + 1);
  }
  static bool Lit(frmMain& form, const tk::CommandButton& button) {
    return button.BackColor() != form.cmdSig.BackColor();
  }

  std::vector<std::string> shows;
  pmtest::ScopedShowPage calls{[this](int16_t page, const viewer::ShowPageOptions& o) { return RecordShow(page, o); }};
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

const char* const kReload = "ShowPage 3 reload keep-scroll no-read-ahead";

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
    frmMain& form = c.comicOpen ? Open(kArchive, "/b/Story.CBR") : Open(kImages, "/b/pictures");
    form.mnuReduceMargin.SetChecked(c.all);
    form.mnuReduceMarginOnlyCb.SetChecked(c.comics);
    SetSlot(290, c.all ? "1" : c.comics ? "2" : "0");
    SetSlot(291, c.lastChoice);
    form.ToggleReduceMargin();
    EXPECT_EQ(Slot(290), c.stored290);
    EXPECT_EQ(Slot(291), c.lastChoice);
    EXPECT_EQ(form.mnuReduceMargin.Checked(), c.allChecked);
    EXPECT_EQ(form.mnuReduceMarginOnlyCb.Checked(), c.comicsChecked);
    EXPECT_EQ(Lit(form, form.CmdReduceMargin), c.allChecked || c.comicsChecked);
    EXPECT_EQ(shows, std::vector<std::string>{kReload});
  }
}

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
    const std::string tab = std::string("\t") + language.shortcut;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " / " + language.shortcut);
      frmMain& form = c.comicOpen ? Open(kArchive, "/b/Story.cbz") : Open(kImages, "/b/pictures");
      form.mnuReduceMargin.SetChecked(c.all);
      form.mnuReduceMarginOnlyCb.SetChecked(c.comics);
      SetSlot(291, c.lastChoice);
      form.Uploadlanguage();
      EXPECT_EQ(Lit(form, form.CmdReduceMargin), c.lit);
      EXPECT_EQ(form.mnuReduceMargin.Caption(), c.shortcutOnComics ? margins : margins + tab);
      EXPECT_EQ(form.mnuReduceMarginOnlyCb.Caption(), c.shortcutOnComics ? comics + tab : comics);
    }
  }
  AppLanguage.SetLanguageSelected(0);
}

TEST_F(FilterSwitchesTest, ColourImprovementEndsTheComicLimitOnlyOnAnOpenDocumentThatIsNoComic) {
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    const char* container;
    const char* limitAfter;
    std::vector<std::string> shows;
  };
  const Case cases[] = {
      {"a folder of images", kImages, "/b/pictures", "0", {kReload}},
      {"a cbz", kArchive, "/b/Story.cbz", "1", {kReload}},
      {"a zip", kArchive, "/b/Story.zip", "0", {kReload}},
      {"nothing open", kNothing, "", "1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmMain& form = Open(c.openMode, c.container);
    SetSlot(86, "0");
    SetSlot(217, "1");
    modMainStart::NormalColourSuspended = true;
    form.mnuNormColor_Click();
    EXPECT_TRUE(form.mnuNormColor.Checked());
    EXPECT_EQ(Slot(86), "1");
    EXPECT_FALSE(modMainStart::NormalColourSuspended);
    EXPECT_TRUE(Lit(form, form.cmdFilter));
    EXPECT_EQ(Slot(217), c.limitAfter);
    EXPECT_EQ(shows, c.shows);
    form.mnuNormColor_Click();
    EXPECT_EQ(Slot(86), "0");
    EXPECT_FALSE(Lit(form, form.cmdFilter));
  }
}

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
      {"comics only with a folder", kImages, "/b/pictures", true, "2", false, {kReload}},
      {"comics only with a cb7", kArchive, "/b/Story.cb7", true, "2", true, {kReload}},
      {"all pages with a folder", kImages, "/b/pictures", false, "1", true, {kReload}},
      {"all pages with nothing open", kNothing, "", false, "1", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(290, "0");  // the window loads with cropping off
    frmMain& form = Open(c.openMode, c.container);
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
  platform::FakeClock clock{0};
  platform::ScopedClock clockInstalled{clock};
  app::MainWindowOpenerHooks opener;
  core::ScopedOpenerHooks openerInstalled(opener);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modEscuchaba::ResetModalGuard();
    frmMain& form = Open(kArchive, "/b/Story.cbz");
    form.Show();
    frmResources& resources = tk::FormOf<frmResources>();
    form.menuAutoShow_Click();
    resources.TimerCursorNull.SetEnabled(true);
    form.ImageVisible.SetMousePointer(tk::vbCustom);
    std::vector<std::string> opened;
    c.expect(host, [&](tk::Form& dialog) {
      opened.push_back(dialog.Name());
      EXPECT_FALSE(resources.TimerAutoShow.Enabled());
      EXPECT_TRUE(form.menuAutoShow.Checked());
      EXPECT_FALSE(resources.TimerCursorNull.Enabled());
      EXPECT_EQ(form.ImageVisible.MousePointer(), tk::vbArrow);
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
    EXPECT_FALSE(resources.TimerCursorNull.Enabled());
    form.menuAutoShow_Click();
  }
  modEscuchaba::ResetModalGuard();
}

TEST_F(FilterSwitchesTest, TheAsciiViewNeedsItsLibraryAndReloadsWithTheZoomKeptOnlyOutsideAFit) {
  struct Case {
    const char* name;
    bool library;
    tk::Menu frmMain::*fit;  // nullptr: 100 %
    bool checked, copyItems;
    std::vector<std::string> shows;
    int messages;
  };
  const Case cases[] = {
      {"no library", false, nullptr, false, false, {}, 1},
      {"at 100 %",
       true,
       nullptr,
       true,
       true,
       {"ShowPage 3 reload keep-scroll no-read-ahead keep-zoom old 800x1200"},
       0},
      {"fit to width",
       true,
       &frmMain::MenuVerAncho,
       true,
       true,
       {"ShowPage 3 reload keep-scroll no-read-ahead old 800x1200"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t messagesBefore = host.MsgBoxes().size();
    frmMain& form = Open(kArchive, "/b/Story.cbz");
    ShowPage(800, 1200);
    for (tk::Menu* fit : {&form.MenuVerAlto, &form.MenuVerAncho, &form.menuVerAmbos, &form.MenuVerSalto})
      fit->SetChecked(false);
    if (c.fit != nullptr) (form.*c.fit).SetChecked(true);
    const pmtest::ScopedAsciiLibrary library(c.library);
    if (!c.library) host.AnswerMsgBox(tk::vbOK);
    form.menuToASCII_Click();
    EXPECT_EQ(form.menuToASCII.Checked(), c.checked);
    EXPECT_EQ(form.mnuCopiarPortapapelesASCII.Visible(), c.copyItems);
    EXPECT_EQ(form.mnuPopUpCopiarPortapapelesASCII.Visible(), c.copyItems);
    EXPECT_EQ(shows, c.shows);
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
    EXPECT_EQ(shows.size(), 1u);
  }
}

TEST_F(FilterSwitchesTest, TheLibraryIsFreedOnlyWhenTheViewStaysOffForAMinute) {
  platform::FakeClock clock{0};
  platform::ScopedClock clockInstalled{clock};
  const pmtest::ScopedAsciiLibrary library(true);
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
    frmMain& form = Open(c.openMode, "/b/Story.cbz");
    app::BindResourceTimers(tk::FormOf<frmResources>());  // as the program's start does
    tk::TimerControl& unload = tk::FormOf<frmResources>().tmrUnloadASCII;
    form.menuToASCII_Click();
    EXPECT_FALSE(unload.Enabled());
    modConvertToASCII::ASCIICalibrated = true;  // freeing the library drops its calibration
    form.menuToASCII_Click();
    EXPECT_TRUE(unload.Enabled());
    EXPECT_EQ(unload.Interval(), 1);
    pass(c.offFor);
    form.menuToASCII_Click();
    EXPECT_FALSE(unload.Enabled());
    pass(120000);
    EXPECT_EQ(modConvertToASCII::ASCIICalibrated, !c.freed);
    EXPECT_EQ(shows.size(), c.openMode == kNothing ? 0u : 3u);
    form.menuToASCII_Click();
  }
}

TEST_F(FilterSwitchesTest, TheViewStateRoutineAloneReloadsNothing) {
  frmMain& form = Open(kArchive, "/b/Story.cbz");
  for (bool library : {false, true}) {
    SCOPED_TRACE(library);
    const pmtest::ScopedAsciiLibrary installed(library);
    if (!library) host.AnswerMsgBox(tk::vbOK);
    form.menuToASCII.SetChecked(true);
    EXPECT_EQ(form.ApplyAsciiViewState(), library);
    EXPECT_EQ(form.menuToASCII.Checked(), library);
    EXPECT_EQ(form.mnuCopiarPortapapelesASCII.Visible(), library);
    EXPECT_EQ(tk::FormOf<frmResources>().tmrUnloadASCII.Enabled(), false);
  }
  EXPECT_TRUE(shows.empty());
  EXPECT_EQ(viewer::PageCacheSlots[0].mPagNumber, 1);
}

TEST_F(FilterSwitchesTest, CopyingPutsTheShownPagesAsciiArtOnTheClipboard) {
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    bool view, doublePage;
    std::array<int16_t, 2> shown;
    const char* text;
    const char* rtf;
  };
  const Case cases[] = {
      {"one page", kArchive, true, false, {3, -1}, "three\r\n", "{\\rtf three}"},
      {"a pair in double page", kArchive, true, true, {3, 4}, "three\r\nfour\r\n", "{\\rtf three\\rtf four}"},
      {"double page off copies the first", kArchive, true, false, {3, 4}, "three\r\n", "{\\rtf three}"},
      {"view off", kArchive, false, true, {3, 4}, "before", "{before}"},
      {"nothing open", kNothing, true, true, {3, 4}, "before", "{before}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmMain& form = Open(c.openMode, "/b/Story.cbz");
    viewer::PageCacheSlots[2].ascii_text = "three\r\n";
    viewer::PageCacheSlots[2].ascii_rtftext = "{\\rtf three}";
    viewer::PageCacheSlots[3].ascii_text = "four\r\n";
    viewer::PageCacheSlots[3].ascii_rtftext = "{\\rtf four}";
    modMainStart::CurrentPage = c.shown;
    form.menuToASCII.SetChecked(c.view);
    form.menuDoublePage.SetChecked(c.doublePage);
    host.ClipboardContents().SetText("before", "{before}");
    form.mnuCopiarPortapapelesASCII_Click();
    EXPECT_EQ(host.ClipboardContents().GetText(), c.text);
    EXPECT_EQ(host.ClipboardContents().Rtf(), c.rtf);
  }
}

}  // namespace
