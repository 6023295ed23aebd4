// The comic manager's window through the test host: its load, accept and cancel, Esc, the
// options, the search with its cache rule and scopes, and the sorted list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "StoresFixture.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "manager/StoreFiles.h"
#include "manager/frmProgressSearchCb.h"
#include "manager/frmSearchCb.h"
#include "manager/modSearchCache.h"
#include "platform/Collation.h"
#include "platform/Volumes.h"
#include "platform/surface/TextMetrics.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/TextBox.h"
#include "support/EndRequest.h"
#include "support/TestFolders.h"

namespace storestest {
namespace {

namespace fs = std::filesystem;
namespace cache = modSearchCache;
using Lines = std::vector<std::string>;

// Twelve bytes: the four of the signature and eight of text. This is also the smallest size Put
// can write.
const std::string kZip = std::string("PK\x03\x04", 4) + "zip data";
using tk::vk::kEscape;

// The main window as the manager sees it: where the chosen comic goes, and a hook into the
// events the search and the loading let run.
struct WindowHooks : manager::ManagerHooks {
  // The start value differs from the empty text that the load hands over, so a test can tell an
  // empty choice from no call at all.
  std::string chosen = "(untouched)";
  // May be empty, which DispatchEvents checks. A test that captures its own locals by reference
  // has to set it back to nullptr before those locals end, or a later event would reach dead
  // variables.
  std::function<void()> onDispatch;
  void SetOpenFileSearched(const std::string& path) override { chosen = path; }
  void DispatchEvents() override {
    if (onDispatch) onDispatch();
  }
};

// Prepares comics, cache and ratings as files in the test folder, then drives the real window.
// Open runs a script while the window is modal, Loaded gives the window without showing it, and
// windowHooks.onDispatch lets a test step into the middle of a search or a load.
class ManagerWindowTest : public StoresTest {
 protected:
  // Gives the tests a fixed list order; an empty slot would fall back to kStartedFirst.
  ManagerWindowTest() { modMainStart::AppConfig.Slot(cfg::kManagerSortSlot) = "0"; }

  // A comic with an archive signature (the search admits it), `bytes` long.
  std::string Put(const std::string& name, size_t bytes = 100) const {
    // The length counts the signature part, so the default of 100 writes 12 bytes of kZip and 88
    // of filling. It must be at least 12: the subtraction is unsigned and would wrap to a huge
    // length below that.
    const std::string path = folder + "/" + name;
    fs::create_directories(fs::path(path).parent_path());
    pmtest::WriteFile(path, kZip + std::string(bytes - kZip.size(), 'z'));
    return path;
  }
  // The search cache of an earlier run: a folder search of the test folder that found these.
  void WriteCache(const std::vector<std::string>& paths) const {
    // The first line is the scope, 3 for a folder search, and the second the folder. Each comic
    // follows as its path, a star and its key.
    Lines lines = {"3", folder};
    for (const std::string& path : paths) lines.push_back(path + "*" + Key(path));
    pmtest::WriteFile(Store(manager::kSearchCacheFileName), CrLf(lines));
  }
  // Opens the manager modally; the script plays the user and must close it.
  void Open(std::function<void(frmSearchCb&)> script) {
    // The script is registered first, because Show returns only after the modal window has closed.
    // That is also why a script may capture the test's locals by reference.
    host.OnModal<frmSearchCb>(std::move(script));
    tk::FormOf<frmSearchCb>().Show(tk::vbModal);
  }
  // Loads the manager without showing it; the caller unloads it.
  static frmSearchCb& Loaded() {
    // The form has one shared instance, so a test has to unload it before it loads it again, or
    // the load would not read the new settings.
    frmSearchCb& window = tk::FormOf<frmSearchCb>();
    tk::Load(window);
    return window;
  }
  // The lines as the list holds them: the rating column, a tab, then the name or path. An unrated
  // a.cbz gives five spaces, a tab and a.cbz.
  static Lines Shown(const frmSearchCb& window) {
    Lines lines;
    for (const tk::ListItem& item : window.listVisible.Items()) lines.push_back(item.text);
    return lines;
  }
  // One index into SearchResults for each line, in the order shown. It tells two comics apart when
  // their lines read the same.
  static std::vector<int32_t> ItemData(const frmSearchCb& window) {
    std::vector<int32_t> data;
    for (const tk::ListItem& item : window.listVisible.Items()) data.push_back(item.itemData);
    return data;
  }
  // Chooses the folder scope, then the path, then presses the button. The press returns once the
  // search has finished or been stopped, so the results can be checked right after it.
  static void Search(frmSearchCb& window, const std::string& path) {
    window.optNoGlobal.SetValue(true);
    window.txtPath.SetText(path);
    window.cmdSearch.SetValue(true);
  }
  // Stop is enabled just while a search runs. The event hooks use this to leave out events that
  // come from loading the window.
  static bool Searching(const frmSearchCb& window) { return window.cmdStop.Enabled(); }

  // Fixes the rules for comparing names, so the expected orders do not depend on the machine's own
  // locale.
  platform::ScopedCollationLocale locale{"en_US"};
  WindowHooks windowHooks;
  // Holds a reference to windowHooks and so must stay declared after it: members end in reverse
  // order, and the hooks are withdrawn before the object they point to is gone.
  manager::ScopedManagerHooks useWindowHooks{windowHooks};
};

TEST_F(ManagerWindowTest, TheLoadTakesTheOrderTheFilterAndTheOptionsFromTheSettings) {
  struct Case {
    const char* name;
    std::string order;
    bool filterOn;
    std::string filterText;
    // One digit for each slot, in the order of the slots array below: "1010" sets the first and
    // third options.
    std::string flags;  // slots 35, 36, 98, 214
    // An empty order and a number beyond the known ones both fall back to kStartedFirst; a valid
    // "3" is taken as it is.
    int orderIndex;
  } cases[] = {
      {"no order stored", "", false, "", "0000", manager::kStartedFirst},
      {"an order out of range", "7", true, "man", "1111", manager::kStartedFirst},
      {"by size", "3", true, "", "1010", manager::kBySize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::AppConfig.Slot(cfg::kManagerSortSlot) = c.order;
    modMainStart::SearchFilterOn = c.filterOn;
    modMainStart::SearchFilterText = c.filterText;
    const int slots[] = {cfg::kManagerFullPathsSlot, cfg::kManagerDescriptionSlot, cfg::kAskRatingSlot,
                         cfg::kManagerAtStartSlot};
    for (int i = 0; i < 4; ++i) modMainStart::AppConfig.Slot(slots[i]) = std::string(1, c.flags[i]);
    frmSearchCb& window = Loaded();
    EXPECT_EQ(window.cmbOrdenar.ListIndex(), c.orderIndex);
    EXPECT_EQ(window.chkFiltro.Value(), c.filterOn ? tk::vbChecked : tk::vbUnchecked);
    EXPECT_EQ(window.txtfiltro.Text(), c.filterText);
    // The filter box takes the button colour while the filter is off, though its text is kept.
    EXPECT_EQ(window.txtfiltro.BackColor(), c.filterOn ? tk::vbWindowBackground : tk::vbButtonFace);
    EXPECT_EQ(window.chkFullPath.Value() == tk::vbChecked, c.flags[0] == '1');
    EXPECT_EQ(window.chkFileDescription.Checked(), c.flags[1] == '1');
    EXPECT_EQ(window.chkAskRating.Checked(), c.flags[2] == '1');
    EXPECT_EQ(window.chkStartManage.Checked(), c.flags[3] == '1');
    // The load hands over an empty choice at once, so closing the window without accepting leaves
    // nothing chosen.
    EXPECT_EQ(windowHooks.chosen, "");
    EXPECT_FALSE(window.lblBuscando.Visible());
    // Nothing the load set counts as a change of the user's.
    EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);
    // The settings are read during the load, so each case needs the window to be loaded anew.
    tk::Unload(window);
  }
}

TEST_F(ManagerWindowTest, TheComicOpenInTheViewerIsSelectedOnlyWhenItsPathMatchesExactly) {
  const std::string a = Put("a.cbz"), b = Put("b.cbz"), c = Put("c.cbz");
  WriteCache({a, b, c});
  struct Case {
    const char* name;
    std::string open;
    // The paths are compared letter for letter: b.cbz is the second line, index 1, while B.cbz
    // matches nothing and leaves the list without a selection.
    int selected;
  } cases[] = {{"the same path", b, 1}, {"another letter case", folder + "/B.cbz", -1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    OpenComic(k.open, 10, 1);
    frmSearchCb& window = Loaded();
    // The folder and the folder scope come from the first two lines of the cache file; the test
    // sets neither in the window.
    EXPECT_EQ(window.txtPath.Text(), folder);
    EXPECT_TRUE(window.optNoGlobal.Value());
    EXPECT_TRUE(window.txtPath.Enabled());
    EXPECT_EQ(window.listVisible.ListIndex(), k.selected);
    tk::Unload(window);
  }
}

TEST_F(ManagerWindowTest, AcceptHandsTheChosenComicOverAndWaitsForARunningPreview) {
  const std::string a = Put("a.cbz"), b = Put("b.cbz");
  WriteCache({a, b});
  Open([&](frmSearchCb& window) {
    window.cmdAceptar.SetValue(true);  // nothing selected: nothing happens
    EXPECT_TRUE(window.IsLoaded());
    EXPECT_EQ(windowHooks.chosen, "");
    window.listVisible.SetListIndex(1);
    // Pretends that a preview is running. Accept then hands the comic over at once but puts off
    // closing, noted in waiting_unload.
    window.preview_busy = 1;
    window.cmdAceptar.SetValue(true);
    EXPECT_TRUE(window.IsLoaded());
    EXPECT_TRUE(window.waiting_unload);
    EXPECT_EQ(windowHooks.chosen, b);
    // Once the preview is over, the same button closes the window.
    window.preview_busy = 0;
    window.cmdAceptar.SetValue(true);
  });
  EXPECT_FALSE(tk::FormOf<frmSearchCb>().IsLoaded());
  EXPECT_EQ(windowHooks.chosen, b);

  Open([&](frmSearchCb& window) {
    window.listVisible.SetListIndex(0);
    // A line is selected here too, yet Cancel leaves the choice empty; the path from the first
    // opening does not linger either.
    window.cmdCancelar.SetValue(true);
  });
  EXPECT_EQ(windowHooks.chosen, "");
}

TEST_F(ManagerWindowTest, EscStopsARunningSearchKeepingWhatItFoundAndASecondEscCloses) {
  for (int i = 0; i < 5; ++i) Put("f" + std::to_string(i) + "/comic" + std::to_string(i) + ".cbz");
  int folders = 0;
  Open([&](frmSearchCb& window) {
    // The events before the third comic folder bring Esc, then a close request of the desktop.
    windowHooks.onDispatch = [&] {
      // Events outside the search are not counted. The first event belongs to the searched folder
      // itself and the next three to f0, f1 and f2, so at the fourth two comics have been found.
      // The count passes 4 once, so Esc is pressed once.
      if (!Searching(window) || ++folders != 4) return;
      tk::input::KeyPress(window, kEscape);
      // While the search is still winding down, a close request is refused, because the walk is
      // still using the window.
      EXPECT_FALSE(tk::Unload(window, tk::vbFormControlMenu));
    };
    Search(window, folder);
    windowHooks.onDispatch = nullptr;
    EXPECT_TRUE(window.IsLoaded());
    // The comics of f0 and f1: a stop keeps what was found before it.
    EXPECT_EQ(cache::SearchResults.size(), 2u);
    EXPECT_EQ(window.listVisible.ListCount(), 2);
    EXPECT_EQ(window.lblBuscando.Caption(), "2 file(s) found");
    // The window must be usable again after a stop: searching, cancelling and choosing a folder
    // are open, Stop is closed and the path can be edited.
    EXPECT_TRUE(window.cmdSearch.Enabled());
    EXPECT_TRUE(window.cmdCancelar.Enabled());
    EXPECT_TRUE(window.cmdFolder.Enabled());
    EXPECT_FALSE(window.cmdStop.Enabled());
    EXPECT_FALSE(window.txtPath.Locked());
    EXPECT_EQ(window.listVisible.ListIndex(), -1);
    // With no search running, the same key now closes the window.
    tk::input::KeyPress(window, kEscape);
    EXPECT_FALSE(window.IsLoaded());
  });
  EXPECT_EQ(windowHooks.chosen, "");
}

TEST_F(ManagerWindowTest, StoppingTheStoresLoadClosesTheManagerAndOnlyTheCacheIsReadAgain) {
  std::vector<std::string> comics;
  // Twenty comics make the load long enough for the progress bar to be caught halfway.
  for (int i = 0; i < 20; ++i) comics.push_back(Put("c" + std::to_string(i) + ".cbz", 100 + i));
  struct Case {
    const char* name;
    // One way of stopping the load. A close request is refused but still stops it, whereas the end
    // of the session is allowed to unload the progress window.
    std::function<void(frmProgressSearchCb&)> stop;
  } cases[] = {
      {"Esc", [](frmProgressSearchCb& progress) { tk::input::KeyPress(progress, kEscape); }},
      {"Cancel", [](frmProgressSearchCb& progress) { progress.cmdDetener.SetValue(true); }},
      {"a close request, refused",
       [](frmProgressSearchCb& progress) { EXPECT_FALSE(tk::Unload(progress, tk::vbFormControlMenu)); }},
      {"the end of the session", [](frmProgressSearchCb& progress) { tk::Unload(progress, tk::vbAppWindows); }},
      {"the end asked, before its unload", [](frmProgressSearchCb&) { platform::RequestEnd(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the stores kept in memory, so that each case reads both files from the start.
    cache::ResetSearchCacheState();
    WriteCache(comics);
    pmtest::WriteFile(Store(manager::kRatingsFileName), CrLf({"0*0", Key(comics[0]) + "*5"}));
    // Stopped once the cache is half read.
    bool stopped = false;
    windowHooks.onDispatch = [&] {
      frmProgressSearchCb& progress = tk::FormOf<frmProgressSearchCb>();
      // The inner bar's width against the outer one's gives the share already read. The form is
      // checked first, because events also arrive while it is not loaded.
      if (stopped || !progress.IsLoaded() || progress.Shape2.Width() < 0.5 * progress.Shape1.Width()) return;
      // Set before the stop is carried out, since stopping may let events run and would otherwise
      // come back in here.
      stopped = true;
      c.stop(progress);
    };
    {
      const pmtest::EndRequestCleared cleared;  // the next opening is a later run's
      // No script is needed: the stopped load closes the manager by itself, so Show returns.
      tk::FormOf<frmSearchCb>().Show(tk::vbModal);
      // Once the end is asked the manager is not shown: the end's unload takes it.
      frmSearchCb& manager = tk::FormOf<frmSearchCb>();
      if (platform::EndRequested() && manager.IsLoaded()) {
        EXPECT_FALSE(manager.Visible());
        tk::Unload(manager, tk::vbAppWindows);
      }
    }
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(tk::FormOf<frmSearchCb>().IsLoaded());
    // The ratings are read before the cache, so they are complete when the stop comes and are
    // kept. The half-read cache is dropped.
    EXPECT_TRUE(cache::RatingsFile.has_value());
    EXPECT_FALSE(cache::SearchCacheFile.has_value());

    // The next opening reads the cache again, but not the ratings file, which changed meanwhile.
    windowHooks.onDispatch = nullptr;
    // The file now says 3 while memory holds 5. The list below still shows 5, which proves that
    // the ratings were not read a second time.
    pmtest::WriteFile(Store(manager::kRatingsFileName), CrLf({"0*0", Key(comics[0]) + "*3"}));
    Open([&](frmSearchCb& window) {
      EXPECT_EQ(window.listVisible.ListCount(), 20);
      EXPECT_EQ(window.listVisible.List(0), cache::GetRatingText(5, false) + "c0.cbz");
      window.cmdCancelar.SetValue(true);
    });
  }
}

TEST_F(ManagerWindowTest, TheEndOfTheSessionDuringASearchEndsItQuietly) {
  for (int i = 0; i < 5; ++i) Put("f" + std::to_string(i) + "/comic" + std::to_string(i) + ".cbz");
  int folders = 0;
  Open([&](frmSearchCb& window) {
    windowHooks.onDispatch = [&] {
      // Unlike a close request, the end of the session is not refused during a search: the window
      // goes at once and the walk has to notice it.
      if (Searching(window) && ++folders == 4) tk::Unload(window, tk::vbAppWindows);
    };
    Search(window, folder);
    windowHooks.onDispatch = nullptr;
    EXPECT_FALSE(window.IsLoaded());
  });
  // Had the walk gone on as a running search, this count would have risen above 4.
  EXPECT_EQ(folders, 4);
  EXPECT_EQ(cache::SearchResults.size(), 2u);
  // An unfiltered search keeps its cache rule however it ends.
  EXPECT_NE(pmtest::ReadFile(Store(manager::kSearchCacheFileName)).find("comic1.cbz"), std::string::npos);
}

TEST_F(ManagerWindowTest, TheOptionItemsStoreTheirSlots) {
  frmSearchCb& window = Loaded();
  struct Case {
    const char* name;
    // Menu items are raised directly, while the full path box is a check box whose value is
    // switched between 0 and 1.
    std::function<void()> click;
    int slot;
  } cases[] = {
      {"ask rating", [&] { window.chkAskRating.Raise(window.chkAskRating.Click); }, cfg::kAskRatingSlot},
      {"open at start", [&] { window.chkStartManage.Raise(window.chkStartManage.Click); }, cfg::kManagerAtStartSlot},
      {"description", [&] { window.chkFileDescription.Raise(window.chkFileDescription.Click); },
       cfg::kManagerDescriptionSlot},
      {"full path", [&] { window.chkFullPath.SetValue(1 - window.chkFullPath.Value()); }, cfg::kManagerFullPathsSlot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two clicks on each option: the first stores "1" and the second goes back to "0".
    for (const char* expected : {"1", "0"}) {
      // Both marks are cleared before each click, so the second click has to set them again by
      // itself.
      modMainStart::AppConfig.ConfigDirty[c.slot] = false;
      modMainStart::AppConfig.ConfigChanged = false;
      c.click();
      EXPECT_EQ(modMainStart::AppConfig.Slot(c.slot), expected);
      EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[c.slot]);
      EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
    }
  }
  tk::Unload(window);
}

TEST_F(ManagerWindowTest, UntickingFullPathsKeepsTheSelectedComicAndACancelledPickerChangesNothing) {
  // With full paths "a/z.cbz" comes first, with names "a.cbz" does.
  const std::string first = Put("a/z.cbz"), second = Put("z/a.cbz");
  WriteCache({first, second});
  modMainStart::AppConfig.Slot(cfg::kManagerFullPathsSlot) = "1";
  // Every character 7 pixels wide: the list scrolls sideways to its widest line and 10 more.
  tk::SetTextMeasurer([](const tk::FontSpec&, const std::string& text, double) {
    return tk::TextExtent{7.0 * tk::CharCount(text), 12};
  });
  Open([&](frmSearchCb& window) {
    EXPECT_EQ(Shown(window), (Lines{"     \ta/z.cbz", "     \tz/a.cbz"}));
    // Five spaces, a tab and the seven characters of a/z.cbz make 13, so the extent is 91 + 10 =
    // 101. With names alone the line has 11 characters and the extent falls to 87.
    EXPECT_EQ(window.listVisible.HorizontalExtent(), 13 * 7 + 10);
    window.listVisible.SetListIndex(1);
    window.chkFullPath.SetValue(tk::vbUnchecked);
    EXPECT_EQ(Shown(window), (Lines{"     \ta.cbz", "     \tz.cbz"}));
    EXPECT_EQ(window.listVisible.HorizontalExtent(), 11 * 7 + 10);
    // The selection follows the comic and not the line: z/a.cbz was at index 1 and, as a.cbz, now
    // comes first.
    EXPECT_EQ(window.listVisible.ListIndex(), 0);
    EXPECT_EQ(cache::SearchResults[window.listVisible.ItemData(0)].FullPath, second);

    // The first value says whether the user confirmed. A cancelled picker's folder must reach
    // neither the path box nor LastSearchFolder.
    host.AnswerFolder({false, "/elsewhere"});
    window.cmdFolder.SetValue(true);
    EXPECT_EQ(window.txtPath.Text(), folder);
    EXPECT_EQ(cache::LastSearchFolder, folder);
    host.AnswerFolder({true, folder + "/a"});
    window.cmdFolder.SetValue(true);
    EXPECT_EQ(window.txtPath.Text(), folder + "/a");
    EXPECT_EQ(cache::LastSearchFolder, folder + "/a");
    // The picker opens at the folder the window is showing.
    EXPECT_EQ(host.FolderRequests().front().initialFolder, folder);
    window.cmdCancelar.SetValue(true);
  });
  // The measurer is shared by the whole program, so it is taken back before other tests measure
  // text.
  tk::SetTextMeasurer(nullptr);
}

TEST_F(ManagerWindowTest, ARightClickSelectsTheLineUnderThePointerAndTicksItsRatingInThePopup) {
  const std::string a = Put("a.cbz"), b = Put("b.cbz");
  WriteCache({a, b});
  ASSERT_TRUE(cache::SetRating(6, b, false));
  // Forgets the rating in memory, so the tick seen below has to come from the stored ratings.
  cache::ResetSearchCacheState();
  Open([&](frmSearchCb& window) {
    const int row = window.listVisible.ItemHeightPixels();
    std::vector<bool> ticks;
    host.OnPopup([&](tk::Menu& menu) -> tk::Menu* {
      EXPECT_EQ(menu.Name(), "mnuChangeRating");
      // An item's index in the popup is the rating it stands for, so the rating of 6 set above
      // ticks the seventh item.
      for (int i = 0; i < 8; ++i) ticks.push_back(window.mnuChangeRating1[i].Checked());
      // Closes the popup without a choice, so the rating stays as it is.
      return nullptr;
    });
    // One and a half row heights down is the middle of the second line. Nothing is selected before
    // the press, so index 1 afterwards comes from the pointer.
    tk::input::MousePress(window.listVisible, tk::vbRightButton, 0, 5, row + row / 2);
    tk::input::MouseRelease(window.listVisible, tk::vbRightButton, 0, 5, row + row / 2);
    EXPECT_EQ(window.listVisible.ListIndex(), 1);
    EXPECT_EQ(ticks, (std::vector<bool>{false, false, false, false, false, false, true, false}));
    // Below the last line: no menu, the selection stays.
    tk::input::MousePress(window.listVisible, tk::vbRightButton, 0, 5, 5 * row);
    EXPECT_EQ(window.listVisible.ListIndex(), 1);
    // With names only, a released button leaves the selected comic's full path as the tooltip;
    // with full paths shown there is none.
    EXPECT_EQ(window.listVisible.ToolTipText(), b);
    window.chkFullPath.SetValue(tk::vbChecked);
    tk::input::MouseRelease(window.listVisible, tk::vbLeftButton, 0, 5, row / 2);
    EXPECT_EQ(window.listVisible.ToolTipText(), "");
    window.cmdCancelar.SetValue(true);
  });
}

TEST_F(ManagerWindowTest, OnlyAnUnfilteredSearchWithResultsBecomesTheCache) {
  Put("man/batman.cbz");
  Put("other/superb.cbz");
  const std::string cachePath = Store(manager::kSearchCacheFileName);
  struct Case {
    const char* name;
    bool filterOn;
    // The text filters only while the box is ticked, and a ticked box without text does not filter
    // either. Both of those cases therefore write the cache.
    std::string text, searched;
    bool stopped;
    bool written;
  } cases[] = {
      {"filtered", true, "man", folder, false, false},
      {"unfiltered", false, "man", folder, false, true},
      {"the box ticked, no text", true, "", folder, false, true},
      {"nothing found", false, "", folder + "/empty", false, false},
      {"stopped with a result", false, "", folder, true, true},
  };
  // This folder serves the case that finds nothing, and it is also a stop on the walk in the last
  // case: the searched folder, empty, man, then other. The fourth event thus comes with batman.cbz
  // already found.
  fs::create_directory(folder + "/empty");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A known text is put back before each case, so any other content afterwards means that the
    // search wrote the cache.
    pmtest::WriteFile(cachePath, "before\r\n");
    Open([&](frmSearchCb& window) {
      window.chkFiltro.SetValue(c.filterOn ? tk::vbChecked : tk::vbUnchecked);
      window.txtfiltro.SetText(c.text);
      int folders = 0;
      windowHooks.onDispatch = [&] {
        // Stopped before the last folder: the first folder's comic is found.
        if (c.stopped && Searching(window) && ++folders == 4) window.cmdStop.SetValue(true);
      };
      Search(window, c.searched);
      windowHooks.onDispatch = nullptr;
      window.cmdCancelar.SetValue(true);
    });
    EXPECT_EQ(pmtest::ReadFile(cachePath) != "before\r\n", c.written);
    // The filter settings are taken over even when the window is closed with Cancel.
    EXPECT_EQ(modMainStart::SearchFilterOn, c.filterOn);
    EXPECT_EQ(modMainStart::SearchFilterText, c.text);
  }
}

// The program's end asked for during a search (a termination signal, the session's end) stops the
// walk as Stop does, before the folders after it.
TEST_F(ManagerWindowTest, TheEndAskedDuringASearchStopsTheWalk) {
  for (int i = 0; i < 6; ++i) Put("f" + std::to_string(i) + "/c" + std::to_string(i) + ".cbz");
  // Clears the request to end for this test's scope, so that the request made below does not stop
  // the tests after it.
  const pmtest::EndRequestCleared cleared;
  int folders = 0;
  size_t found = 0;
  Open([&](frmSearchCb& window) {
    windowHooks.onDispatch = [&] {
      // The third event comes after the searched folder and f0, well before the walk could have
      // seen the six comics.
      if (Searching(window) && ++folders == 3) platform::RequestEnd();
    };
    Search(window, folder);
    windowHooks.onDispatch = nullptr;
    found = cache::SearchResults.size();
    window.cmdCancelar.SetValue(true);
  });
  // No further search event followed the request, so the walk did not go on to another folder.
  EXPECT_EQ(folders, 3);
  EXPECT_LT(found, 6u);
}

TEST_F(ManagerWindowTest, TheDriveScopesWalkTheirKindsOfVolumeInMountPointOrder) {
  std::vector<platform::Volume> volumes;
  const std::pair<const char*, int> drives[] = {{"fixed", platform::kDriveFixed},
                                                {"net", platform::kDriveRemote},
                                                {"proc", platform::kDriveUnknown},
                                                {"ram", platform::kDriveRam},
                                                {"stick", platform::kDriveRemovable}};
  for (const auto& [name, type] : drives) {
    Put(std::string(name) + "/" + name + ".cbz");
    // Each volume holds one comic named after it, so the names found tell which volumes were
    // walked. The last value is true for the drive of unknown kind alone.
    volumes.push_back({folder + "/" + name, "", "", type, type == platform::kDriveUnknown});
  }
  // Replaces the machine's own volumes while the test runs, so no real disk is walked.
  platform::ScopedVolumes fake(volumes);
  struct Case {
    const char* name;
    std::function<void(frmSearchCb&)> select;
    // The number kept for the scope: 2 for local disks and 1 for global. Global adds the RAM and
    // removable drives but leaves out the remote and unknown ones.
    int16_t scope;
    Lines found;
  } cases[] = {
      {"local disks", [](frmSearchCb& w) { w.optLocal.SetValue(true); }, 2, {"fixed.cbz"}},
      {"global", [](frmSearchCb& w) { w.optGlobal.SetValue(true); }, 1, {"fixed.cbz", "ram.cbz", "stick.cbz"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open([&](frmSearchCb& window) {
      c.select(window);
      // The path box is closed, because a drive scope takes its folders from the volumes.
      EXPECT_FALSE(window.txtPath.Enabled());
      window.cmdSearch.SetValue(true);
      window.cmdCancelar.SetValue(true);
    });
    EXPECT_EQ(cache::SearchScope, c.scope);
    Lines found;
    for (const auto& result : cache::SearchResults.Entries()) found.push_back(result.FileName);
    // Compared as a sequence, so the order of the walk counts as well as the names.
    EXPECT_EQ(found, c.found);
  }
}

TEST_F(ManagerWindowTest, ResultsAddedOneByOneInAnyOrderMakeTheListTheRebuildMakes) {
  // Names, sizes, dates and ratings that order differently, and one name twice.
  struct Comic {
    const char* name;
    size_t bytes;
    int secondsAgo;
    int16_t rating;
  } comics[] = {{"Vol 10.cbz", 300, 5, 3}, {"Vol 9.cbz", 200, 1, 1}, {"x/Vol 9.cbz", 200, 1, 1},
                {"b 007.cbz", 100, 3, 0},  {"B 7.cbz", 400, 2, 7},   {"empty.cbz", 12, 4, 2}};
  frmSearchCb& window = Loaded();
  // Taken once, so the files' times differ by exactly the seconds in the table, however long the
  // writing takes.
  const auto now = fs::file_time_type::clock::now();
  for (const Comic& c : comics) {
    const std::string path = Put(c.name, c.bytes);
    fs::last_write_time(path, now - std::chrono::seconds(c.secondsAgo));
    cache::SearchResultEntry entry;
    entry.FullPath = path;
    entry.FileName = fs::path(path).filename().string();
    entry.Rating = c.rating;
    // Goes straight into SearchResults without touching the list, so the same entries can be
    // listed in both ways below.
    cache::SearchResults.Append(entry);
  }
  // A fixed seed, so a failing order comes up again on the next run.
  std::mt19937 shuffle(7);
  for (int order = 0; order < manager::kSortOrders; ++order) {
    SCOPED_TRACE(order);
    window.cmbOrdenar.SetListIndex(order);
    // Builds the whole list anew in the chosen order; this is the pattern the one-by-one way has
    // to match.
    window.WriteListfiles();
    const Lines rebuilt = Shown(window);
    const std::vector<int32_t> rebuiltData = ItemData(window);
    std::vector<int32_t> indexes(cache::SearchResults.size());
    // AddResultToList takes an index into SearchResults. Shuffling the indexes and not the entries
    // keeps the numbers comparable with the rebuilt list.
    for (int32_t i = 0; i < static_cast<int32_t>(indexes.size()); ++i) indexes[i] = i;
    std::shuffle(indexes.begin(), indexes.end(), shuffle);
    window.listVisible.Clear();
    // The second list helps to place new lines, so it is emptied along with the visible one; left
    // full, it would no longer match it.
    window.ListNoVisibleForSorting.Clear();
    for (int32_t index : indexes) window.AddResultToList(index);
    EXPECT_EQ(Shown(window), rebuilt);
    // The two comics called Vol 9.cbz have the same line text, and their indexes alone show
    // whether such ties fall the same way in both lists.
    EXPECT_EQ(ItemData(window), rebuiltData);
  }
  // By name the natural order holds: 9 before 10, 007 before 7 with case alone left.
  window.cmbOrdenar.SetListIndex(manager::kByName);
  // The text before each tab comes from the rating: blank for 0, ">" for 1, "-" for 2, one star
  // for 3 and five stars for 7.
  EXPECT_EQ(Shown(window), (Lines{"     \tb 007.cbz", "* * * * *\tB 7.cbz", "-    \tempty.cbz", ">    \tVol 9.cbz",
                                  ">    \tVol 9.cbz", "*    \tVol 10.cbz"}));
  tk::Unload(window);
}

}  // namespace
}  // namespace storestest
