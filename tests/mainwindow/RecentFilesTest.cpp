// The recent-file list of the main window: additions merged with the settings file and written at
// once, reopening an entry, clearing, and the switch that stops the list from being kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "PictureFixtures.h"
#include "app/MainWindowHooks.h"
#include "app/modMainStartOpen.h"
#include "containers/modManageCompressFiles.h"
#include "core/ConfigSlotNames.h"
#include "core/OpenerHooks.h"
#include "mainwindow/SharedSettingsFixture.h"
#include "mainwindow/commands/RecentFiles.h"
#include "manager/StoreFiles.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/Dialogs.h"

namespace {

using mainwindow::RecentSlot;
using Paths = std::vector<std::string>;

// Drives the recent-file list through the main window and compares the places where it lives: the
// slots in memory, the settings file and the menu items. StoreEntries fills memory and file,
// FileEntries reads the file back, and Shown reads the menu. The window fills its menu from the
// slots as it loads, so entries have to be stored before LoadMain. After that, additions and
// clearing go through the form's own methods.
class RecentFilesTest : public SharedSettingsTest {
 protected:
  // Entries 0, 1, ... in memory and in the file.
  void StoreEntries(const Paths& entries) {
    // Slots are reached through RecentSlot because their numbers are not consecutive: entry 9 is
    // slot 21 and entry 10 is slot 345. Slots past the given entries keep what they held.
    for (size_t k = 0; k < entries.size(); ++k) SetSlot(RecentSlot(static_cast<int>(k)), entries[k]);
    modMainStart::AppConfig.WriteAll();
  }
  // The filled entries of the file, in order.
  Paths FileEntries() const {
    Paths entries;
    for (int k = 0; k < mainwindow::kRecentEntries; ++k) {
      // Empty slots are left out, so a list of two entries compares as two paths and a cleared one
      // as an empty list.
      if (std::string entry = FileSlot(RecentSlot(k)); !entry.empty()) entries.push_back(entry);
    }
    return entries;
  }
  static Paths Shown(frmMain& form) {
    Paths shown;
    for (int k = 0; k < mainwindow::kRecentEntries; ++k) {
      // The menu has an item for each possible entry, used or not; visibility tells which ones are
      // in use.
      if (form.MenuReciente[k].Visible()) shown.push_back(form.MenuReciente[k].Caption());
    }
    return shown;
  }
  static Paths Captions(const Paths& entries) {
    Paths captions;
    for (const std::string& entry : entries) captions.push_back(mainwindow::RecentCaption(entry));
    return captions;
  }
  static Paths Numbered(const std::string& stem, int count) {
    Paths paths;
    for (int k = 0; k < count; ++k) paths.push_back(stem + std::to_string(k));
    return paths;
  }
};

TEST_F(RecentFilesTest, AnAdditionPutsThePathFirstInTheFileAndTheMenu) {
  // The expected list is /new followed by /p0 to /p18. It holds 20 paths, since /p19 was the last
  // entry and falls out.
  Paths twentyOne = Numbered("/p", 20);
  twentyOne.insert(twentyOne.begin(), "/new");
  twentyOne.pop_back();
  struct Case {
    const char* name;
    Paths before;
    Paths added;
    Paths after;
    std::map<int, std::string> lines;  // lines of the file checked besides
  };
  const Case cases[] = {
      {"entry 5 moves to 0, entries 0 to 4 move down",
       {"/a", "/b", "/c", "/d", "/e", "/f", "/g"},
       {"/f"},
       {"/f", "/a", "/b", "/c", "/d", "/e", "/g"}},
      {"a 21st distinct path drops the oldest; entry 9 is line 21, entry 10 line 345",
       Numbered("/p", 20),
       {"/new"},
       twentyOne,
       {{21, "/p8"}, {345, "/p9"}, {354, "/p18"}}},
      {"the same path twice leaves one entry", {"/a"}, {"/b.cbz", "/b.cbz"}, {"/b.cbz", "/a"}},
      {"paths differing only in case are two", {}, {"/c/A.cbz", "/c/a.cbz"}, {"/c/a.cbz", "/c/A.cbz"}},
      {"a folder and the root", {}, {"/", "/home/u/comics/"}, {"/home/u/comics/", "/"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one configuration. Emptying the slots in memory is enough, because
    // StoreEntries then writes them all and the file loses the previous case's entries too.
    for (int k = 0; k < mainwindow::kRecentEntries; ++k) SetSlot(RecentSlot(k), "");
    StoreEntries(c.before);
    frmMain& form = LoadMain();
    for (const std::string& path : c.added) form.AñadirReciente(path);
    EXPECT_EQ(FileEntries(), c.after);
    EXPECT_EQ(Shown(form), Captions(c.after));
    // After the addition each old path sits one entry lower: /p8 is entry 9 in slot 21, /p9 is
    // entry 10 in slot 345, and /p18 is entry 19 in slot 354.
    for (const auto& [line, text] : c.lines) EXPECT_EQ(FileSlot(line), text) << "line " << line;
    EXPECT_TRUE(form.menuBorrarRecientes.Visible());
    EXPECT_TRUE(form.menuBarra1d.Visible());
    EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged) << "written at once";
  }
}

TEST_F(RecentFilesTest, AdditionsAreIgnoredForAnEmptyPathAndWhileRecentFilesAreNotKept) {
  StoreEntries({"/a"});
  frmMain& form = LoadMain();
  ClearDirty();  // the load stores the screen style
  form.AñadirReciente("");
  // The switch is set after the window has loaded, so the addition has to look at the slot when it
  // is called.
  SetSlot(cfg::kDoNotSaveRecentSlot, "1");
  form.AñadirReciente("/b");
  EXPECT_EQ(FileEntries(), (Paths{"/a"}));
  EXPECT_EQ(Shown(form), (Paths{"a"}));
  EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);
}

TEST_F(RecentFilesTest, SwitchingDoNotSaveEitherWayEmptiesTheList) {
  frmMain& form = LoadMain();
  // The command toggles, so the order matters: the first click switches the setting on, the second
  // off. In the second round the setting is still on while the two paths are added, so they are
  // ignored.
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "switched on" : "switched off");
    form.AñadirReciente("/a");
    form.AñadirReciente("/b");
    form.mnuDoNotSaveRecent_Click();
    EXPECT_EQ(form.mnuDoNotSaveRecent.Checked(), on);
    EXPECT_EQ(FileSlot(cfg::kDoNotSaveRecentSlot), on ? "1" : "0");
    EXPECT_EQ(FileEntries(), Paths{});
    EXPECT_EQ(Shown(form), Paths{});
    EXPECT_FALSE(form.menuBorrarRecientes.Visible());
    EXPECT_FALSE(form.menuBarra1d.Visible());
  }
}

TEST_F(RecentFilesTest, TheClearCommandEmptiesTheFileAndTheMenu) {
  StoreEntries(Numbered("/p", 20));
  frmMain& form = LoadMain();
  form.menuBorrarRecientes_Click();
  EXPECT_EQ(FileEntries(), Paths{});
  EXPECT_EQ(Shown(form), Paths{});
  // Shown sees visible items only, so the caption of the last, hidden item is checked directly.
  EXPECT_EQ(form.MenuReciente[19].Caption(), "");
  EXPECT_FALSE(form.menuBorrarRecientes.Visible());
  EXPECT_FALSE(form.menuBarra1d.Visible());
}

// Copy A adds a, then copy B, which still holds the list it read at its start, adds b.
TEST_F(RecentFilesTest, AnotherCopysAdditionStaysInTheFile) {
  // Taken before the first addition, this copy holds an empty list. Making it the current
  // configuration further down plays the second program against a file that has moved on.
  ConfigStore copyB = OtherCopy();
  LoadMain().AñadirReciente("/a.cbz");
  modMainStart::AppConfig = copyB;
  frmMain& form = LoadMain();
  ASSERT_EQ(Shown(form), Paths{});
  // The addition has to start from the file's list, not from memory: memory is empty here, and
  // writing it out alone would drop /a.cbz.
  form.AñadirReciente("/b.cbz");
  EXPECT_EQ(FileEntries(), (Paths{"/b.cbz", "/a.cbz"}));
  EXPECT_EQ(Shown(form), (Paths{"b.cbz", "a.cbz"}));
}

TEST_F(RecentFilesTest, AFileThatCannotBeReadLeavesTheEntriesInMemoryAsTheBase) {
  StoreEntries({"/x", "/y"});
  frmMain& form = LoadMain();
  std::filesystem::remove(path);
  // A directory under the settings file's name makes reading fail whatever the user's permissions.
  // The merge then falls back on memory, where /n goes first and /y moves from entry 1 to entry 2.
  std::filesystem::create_directory(path);
  form.AñadirReciente("/n");
  EXPECT_EQ(Shown(form), (Paths{"n", "x", "y"}));
  EXPECT_EQ(Slot(RecentSlot(2)), "/y");
}

TEST_F(RecentFilesTest, AnEntryOpensAtItsRememberedPageOrSaysItIsMissing) {
  // Openings are recorded as text and not carried out, so the comic can be a file of plain filler
  // bytes.
  pmtest::ScopedPathOpener calls{RecordOpenings()};
  const std::string comic = folder + "/story.cbz";
  ASSERT_TRUE(pmtest::WriteFile(comic, std::string(5000, 'z')));
  SetSlot(287, "1");  // reading positions kept
  // A line holds the comic's identifier, a space and the page. The comic has to exist before its
  // identifier is taken, and this file before the positions are loaded; the 4 comes back as "page
  // 4" in the recorded opening.
  ASSERT_TRUE(pmtest::WriteFile(folder + "/" + manager::kPagePositionsFileName,
                                modManageCompressFiles::GetFileQuickIdText(comic) + " 4\r\n"));
  modSearchCache::LoadPagePositions();
  const std::string missing = folder + "/gone.cbz";
  StoreEntries({comic, missing});
  frmMain& form = LoadMain();

  form.MenuReciente_Click(0);
  EXPECT_EQ(opened, Paths{comic + ", recursive, not from outside, source 2, page 4, not appended"});

  host.AnswerMsgBox(tk::vbOK);
  form.MenuReciente_Click(1);
  // The count is still 1: the missing path never got to the opener. Its entry stays in the file
  // and in the menu.
  EXPECT_EQ(opened.size(), 1u);
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "\"" + missing + "\" not found");
  EXPECT_EQ(host.MsgBoxes()[0].title, "Error");
  EXPECT_EQ(host.MsgBoxes()[0].buttons, tk::vbExclamation);
  EXPECT_EQ(FileEntries(), (Paths{comic, missing}));
  EXPECT_TRUE(form.MenuReciente[1].Visible());
}

// The path opener reaches the window's list through its seam: a folder, then a picture in it.
TEST_F(RecentFilesTest, WhatThePathOpenerOpensComesFirst) {
  // This opener really opens the paths, so the pages are genuine PNG files and a work folder is
  // set. The hooks are what carry each opened path into the window's list.
  app::MainWindowOpenerHooks opener;
  core::ScopedOpenerHooks useOpener{opener};
  modMainStart::TempFolder = pmtest::FreshFolder("work") + "/";
  const std::string pages = pmtest::FreshFolder("pages");
  for (const char* name : {"/a.png", "/b.png"})
    ASSERT_TRUE(pmtest::WriteFile(pages + name, pictest::Png(pictest::Sample(8, 8))));
  frmMain& form = LoadMain();
  app::OpenPath(pages, false, false, modMainStart::kLastPath, 1, false);
  // The picture lies in the folder just opened but gets an entry of its own, ahead of the
  // folder's.
  app::OpenPath(pages + "/b.png", false, false, modMainStart::kLastPath, 1, false);
  EXPECT_EQ(FileEntries(), (Paths{pages + "/b.png", pages}));
  EXPECT_EQ(Shown(form), Captions({pages + "/b.png", pages}));
}

}  // namespace
