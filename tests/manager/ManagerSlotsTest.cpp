// The comic manager's bookmarks and favourite folders over a settings file another copy of the
// program shares: reading the slots again, the favourite menus, the two clean-up dialogs, setting
// and searching a favourite, and opening a bookmark.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ManagerFixture.h"
#include "core/ConfigStore.h"
#include "core/modMainStartState.h"
#include "manager/ManagerSlots.h"
#include "manager/frmDeleteBookmark.h"
#include "manager/frmDeleteFavorite.h"
#include "manager/modSearchCache.h"
#include "support/TestFolders.h"

namespace storestest {
namespace {

namespace fs = std::filesystem;
namespace cache = modSearchCache;
using manager::BookmarkPageEntry;
using manager::BookmarkPathEntry;
using manager::FavoriteEntry;
using Texts = std::vector<std::string>;

// The clean-up dialog's height as drawn for one row, and the distance between two rows. With two
// rows the expected height is 1185 + 306 = 1491.
constexpr double kDesignClientHeight = 1185, kRowStep = 306;

// Plays two copies of the program on one settings file. modMainStart::AppConfig is the running
// copy's memory, while OtherCopySets and FileSlot work through stores of their own, so a test can
// tell what lies on disk from what is held in memory.
class ManagerSlotsTest : public ManagerTest {
 protected:
  // The tests move this file away to make the running copy's reading fail, so the path has to be
  // the one AppConfig itself works on.
  ManagerSlotsTest() : settings(folder + "/pelmorad.cfg") {
    // The file must exist before a test starts, because OtherCopySets and FileSlot read it in full
    // first. The marks are cleared after this write, so a test begins with none.
    EXPECT_TRUE(modMainStart::AppConfig.WriteAll());
    ClearMarks();
  }
  // Resets the mark of each slot and the overall flag together, so that what Marked and
  // ConfigChanged report later comes from the step under test alone.
  static void ClearMarks() {
    auto& dirty = modMainStart::AppConfig.ConfigDirty;
    std::fill(dirty.begin(), dirty.end(), false);
    modMainStart::AppConfig.ConfigChanged = false;
  }
  // Collects the marked slot numbers in rising order, which lets a test compare them directly with
  // Range.
  static std::vector<int> Marked() {
    std::vector<int> marked;
    for (int entry = 0; entry < kConfigSlots; ++entry) {
      if (modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(entry)]) marked.push_back(entry);
    }
    return marked;
  }
  // Both ends are included: Range(3, 5) gives 3, 4, 5. A last below first gives an empty list.
  static std::vector<int> Range(int first, int last) {
    std::vector<int> entries;
    for (int entry = first; entry <= last; ++entry) entries.push_back(entry);
    return entries;
  }
  // Another running copy writes these entries into the file.
  void OtherCopySets(const std::vector<std::pair<int, std::string>>& entries) const {
    // The store is a separate one, so AppConfig learns nothing of the change and stays out of date
    // until the code under test reads the file again.
    ConfigStore other;
    other.ConfigFile.b_SetPath(settings, true, false);
    // A failed assertion here leaves this helper alone; the calling test goes on.
    ASSERT_TRUE(other.ReadAll());
    for (const auto& [entry, text] : entries) other.ChangeSetting(entry, text);
    ASSERT_TRUE(other.MergeChanges());
  }
  // Reads the file afresh on each call, so it shows what has really been written even when
  // AppConfig holds another value. The text is returned by value because the store ends with the
  // call.
  std::string FileSlot(int entry) const {
    ConfigStore other;
    other.ConfigFile.b_SetPath(settings, true, false);
    EXPECT_TRUE(other.ReadAll());
    return other.Slot(entry);
  }
  // Gives a reference into memory. Assigning through it sets no mark and writes nothing to the
  // file, unlike the ChangeSetting and MergeChanges pair above.
  static std::string& Slot(int entry) { return modMainStart::AppConfig.Slot(entry); }

  const std::string settings;
};

TEST_F(ManagerSlotsTest, ReadingAgainTakesAnotherCopysSlotsAndMarksThemOrKeepsMemory) {
  const struct Case {
    const char* name;
    manager::SlotKind kind;
    int changed;
    // A successful reading marks the whole range of its kind, not just the one slot that changed.
    // For bookmarks this is a single run from the first path to the last page.
    std::vector<int> marked;
  } cases[] = {
      {"bookmarks, paths and pages", manager::SlotKind::Bookmarks, BookmarkPageEntry(3),
       Range(BookmarkPathEntry(1), BookmarkPageEntry(9))},
      {"favourites", manager::SlotKind::Favorites, FavoriteEntry(9), Range(FavoriteEntry(1), FavoriteEntry(9))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMarks();
    // The slot just below the first favourite belongs to neither range. It changes in the file
    // too, and the check below proves that the reading leaves it alone in memory.
    OtherCopySets({{c.changed, "theirs"}, {FavoriteEntry(1) - 1, "not a slot"}});
    ASSERT_TRUE(manager::ReadSlotsAgain(c.kind));
    EXPECT_EQ(Slot(c.changed), "theirs");
    EXPECT_NE(Slot(FavoriteEntry(1) - 1), "not a slot");
    EXPECT_EQ(Marked(), c.marked);
    EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);

    ClearMarks();
    Slot(c.changed) = "mine";
    // With the file gone the reading must fail and leave both the value and the marks as they
    // were. The file is moved back before the checks, so the next case finds it in place.
    fs::rename(settings, settings + ".away");
    EXPECT_FALSE(manager::ReadSlotsAgain(c.kind));
    fs::rename(settings + ".away", settings);
    EXPECT_EQ(Slot(c.changed), "mine");
    EXPECT_TRUE(Marked().empty());
  }
}

TEST_F(ManagerSlotsTest, FavouriteMenusShowSetFoldersShortAndTheSetMenuEverySlot) {
  // One slash and 130 letters make 131 characters, more than the 128 the menu keeps. The expected
  // caption is the slash, 127 letters and two dots.
  const std::string longFolder = "/" + std::string(130, 'f');
  Slot(FavoriteEntry(1)) = "/";
  Slot(FavoriteEntry(2)) = "/data/Comics/";
  Slot(FavoriteEntry(3)) = longFolder;
  Slot(FavoriteEntry(5)) = "/data/Tom & Jerry";
  // The slots are filled before the load, since it is the load that builds the menu captions from
  // them.
  frmSearchCb& window = Loaded();
  const struct Case {
    int slot;
    std::string caption;
    // An empty slot, such as 4, still has its line in the set menu but is hidden in the search
    // menu. A closing slash is dropped, except for the root, which is nothing but a slash.
    bool searchable;
  } cases[] = {
      {1, "1: /", true}, {2, "2: /data/Comics", true},      {3, "3: " + longFolder.substr(0, 128) + "..", true},
      {4, "4: ", false}, {5, "5: /data/Tom & Jerry", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    const tk::Menu& set = window.mnuSetFavorites[c.slot - 1];
    const tk::Menu& search = window.mnuGetFavorites[c.slot - 1];
    EXPECT_EQ(set.Caption(), c.caption);
    EXPECT_TRUE(set.Visible());
    EXPECT_EQ(search.Visible(), c.searchable);
    if (c.searchable) {
      EXPECT_EQ(search.Caption(), c.caption);
    }
    // Folder names may hold an ampersand, as slot 5 does, so the caption has to be shown as plain
    // text.
    EXPECT_TRUE(set.LiteralCaption());
  }
  EXPECT_TRUE(window.mnuGetFavoritesClean.Visible());
  tk::Unload(window);

  for (int slot = 1; slot <= manager::kSlots; ++slot) Slot(FavoriteEntry(slot)).clear();
  frmSearchCb& empty = Loaded();
  EXPECT_FALSE(empty.mnuGetFavoritesClean.Visible());
  tk::Unload(empty);
}

// Bookmarks 2 and 7, set by another copy: two rows, one row taller than drawn; OK follows the
// boxes and clears the path of the second alone, written at once.
TEST_F(ManagerSlotsTest, TheBookmarkCleanUpListsTheSetSlotsAndClearsOnlyTheCheckedPath) {
  // The running copy's memory has none of these, so the rows can appear only if the slots are read
  // from the file again.
  OtherCopySets({{BookmarkPathEntry(2), "/books/two.cbz"},
                 {BookmarkPageEntry(2), "5"},
                 {BookmarkPathEntry(7), "/books/R&D.cbz"},
                 {BookmarkPageEntry(7), "12"}});
  // These items count from 0, so slot 2 is at index 1 and slot 7 at index 6. The dialog's rows are
  // expected to carry the same text.
  windowHooks.bookmarkItems[1] = {"2: two.cbz (5)", true};
  windowHooks.bookmarkItems[6] = {"7: R&D.cbz (12)", true};
  frmSearchCb& window = Loaded();
  windowHooks.calls.clear();
  // The script has to be in place before the click, because the click shows the dialog modally and
  // the script runs inside it.
  host.OnModal<frmDeleteBookmark>([](frmDeleteBookmark& dialog) {
    EXPECT_EQ(dialog.Caption(), "Delete bookmark");
    ASSERT_EQ(dialog.Check1.Indexes(), (std::vector<int>{0, 1}));
    EXPECT_EQ(dialog.Check1[0].Caption(), "2: two.cbz (5)");
    EXPECT_EQ(dialog.Check1[1].Caption(), "7: R&D.cbz (12)");
    EXPECT_TRUE(dialog.Check1[1].LiteralCaption());
    // Rows are numbered without gaps, 0 and 1, so the Tag is what leads from a row back to its
    // slot, here 2 and 7.
    EXPECT_EQ(dialog.Check1[0].Tag(), "2");
    EXPECT_EQ(dialog.Check1[1].Tag(), "7");
    EXPECT_TRUE(dialog.Check1[1].Visible());
    EXPECT_DOUBLE_EQ(dialog.Check1[1].Top() - dialog.Check1[0].Top(), kRowStep);
    EXPECT_DOUBLE_EQ(dialog.ScaleHeight(), kDesignClientHeight + kRowStep);
    // The buttons move down with the extra row, from 720 to 1026.
    EXPECT_DOUBLE_EQ(dialog.cmdAceptar.Top(), 720 + kRowStep);
    EXPECT_DOUBLE_EQ(dialog.cmdCancelar.Top(), dialog.cmdAceptar.Top());
    // OK is open just while a box is checked. Checking, unchecking and checking again shows that
    // it follows the boxes both ways.
    EXPECT_FALSE(dialog.cmdAceptar.Enabled());
    dialog.Check1[1].SetValue(tk::vbChecked);
    EXPECT_TRUE(dialog.cmdAceptar.Enabled());
    dialog.Check1[1].SetValue(tk::vbUnchecked);
    EXPECT_FALSE(dialog.cmdAceptar.Enabled());
    dialog.Check1[1].SetValue(tk::vbChecked);
    dialog.cmdAceptar.SetValue(true);
  });
  window.menuGetBookmarkClean.Raise(window.menuGetBookmarkClean.Click);

  EXPECT_EQ(FileSlot(BookmarkPathEntry(7)), "");
  // The page entry stays behind: an empty path alone is enough to free the slot.
  EXPECT_EQ(FileSlot(BookmarkPageEntry(7)), "12");
  EXPECT_EQ(FileSlot(BookmarkPathEntry(2)), "/books/two.cbz");
  EXPECT_EQ(Slot(BookmarkPathEntry(7)), "");
  EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged) << "written at once";
  // The calls were cleared after the load, so both belong to this one clean-up.
  EXPECT_EQ(windowHooks.calls, (Texts{"bookmark menus", "bookmark menus"}));
  tk::Unload(window);
}

TEST_F(ManagerSlotsTest, NoSetSlotShowsNoCleanUpDialog) {
  frmSearchCb& window = Loaded();
  // Raise runs the handler directly, even for a menu item that is hidden while no slot is set, so
  // the handler itself must find that there is nothing to list.
  window.menuGetBookmarkClean.Raise(window.menuGetBookmarkClean.Click);
  window.mnuGetFavoritesClean.Raise(window.mnuGetFavoritesClean.Click);
  EXPECT_TRUE(host.ModalsShown().empty());
  tk::Unload(window);
}

TEST_F(ManagerSlotsTest, TheFavouriteCleanUpClearsTheCheckedFolder) {
  OtherCopySets({{FavoriteEntry(3), "/data/a"}, {FavoriteEntry(8), "/data/b"}});
  frmSearchCb& window = Loaded();
  host.OnModal<frmDeleteFavorite>([](frmDeleteFavorite& dialog) {
    EXPECT_EQ(dialog.Caption(), "Delete favorite folder");
    ASSERT_EQ(dialog.Check1.Indexes(), (std::vector<int>{0, 1}));
    EXPECT_EQ(dialog.Check1[0].Caption(), "3: /data/a");
    dialog.Check1[0].SetValue(tk::vbChecked);
    dialog.cmdAceptar.SetValue(true);
  });
  window.mnuGetFavoritesClean.Raise(window.mnuGetFavoritesClean.Click);
  EXPECT_EQ(FileSlot(FavoriteEntry(3)), "");
  EXPECT_EQ(FileSlot(FavoriteEntry(8)), "/data/b");
  // The open window's menus follow the clean-up without a new load: index 2 is slot 3, now empty,
  // and index 7 is slot 8.
  EXPECT_FALSE(window.mnuGetFavorites[2].Visible());
  EXPECT_TRUE(window.mnuGetFavorites[7].Visible());
  tk::Unload(window);
}

TEST_F(ManagerSlotsTest, SettingAnOccupiedFavouriteAsksAndNoKeepsIt) {
  const std::string chosen = folder + "/New";
  fs::create_directories(chosen);
  // The old folder is known to the file alone, so the question below also proves that the slots
  // are read again before the click decides whether slot 5 is free.
  OtherCopySets({{FavoriteEntry(5), "/data/Comics/Old"}});
  frmSearchCb& window = Loaded();
  window.txtPath.SetText(chosen);
  host.AnswerMsgBox(tk::vbNo);
  window.mnuSetFavorites[4].Raise(window.mnuSetFavorites[4].Click);
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  // The question names the last part of the stored path, Old, and not the whole folder.
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "Overwrite favorite folderOld?");
  EXPECT_EQ(host.MsgBoxes()[0].title, "Overwrite favorite folder?");
  // The second button is No, so pressing Enter without reading keeps the old folder.
  EXPECT_EQ(host.MsgBoxes()[0].buttons, tk::vbYesNo | tk::vbQuestion | tk::vbDefaultButton2);
  EXPECT_EQ(FileSlot(FavoriteEntry(5)), "/data/Comics/Old");

  host.AnswerMsgBox(tk::vbYes);
  window.mnuSetFavorites[4].Raise(window.mnuSetFavorites[4].Click);
  EXPECT_EQ(FileSlot(FavoriteEntry(5)), chosen);
  EXPECT_EQ(window.mnuGetFavorites[4].Caption(), "5: " + chosen);

  // A free slot is set without a question; a folder that is not there is told.
  window.mnuSetFavorites[0].Raise(window.mnuSetFavorites[0].Click);
  EXPECT_EQ(FileSlot(FavoriteEntry(1)), chosen);
  host.AnswerMsgBox(tk::vbOK);
  window.txtPath.SetText(folder + "/gone");
  window.mnuSetFavorites[1].Raise(window.mnuSetFavorites[1].Click);
  EXPECT_EQ(host.MsgBoxes().back().prompt, "\"" + folder + "/gone\" not found");
  EXPECT_EQ(FileSlot(FavoriteEntry(2)), "");
  // Two questions and one message about the missing folder; setting the free slot 1 added none.
  EXPECT_EQ(host.MsgBoxes().size(), 3u);
  tk::Unload(window);
}

TEST_F(ManagerSlotsTest, AFavouriteFolderIsSearchedAloneOrToldMissing) {
  const std::string shelf = folder + "/shelf";
  // Both files start with an archive signature, without which the search would not admit them. The
  // second lies outside the shelf and must stay out of the list.
  Put("shelf/found.cbz", std::string("PK\x03\x04", 4) + std::string(100, 'z'));
  Put("elsewhere/other.cbz", std::string("PK\x03\x04", 4) + std::string(120, 'z'));
  Slot(FavoriteEntry(2)) = shelf;
  Slot(FavoriteEntry(3)) = folder + "/gone";
  frmSearchCb& window = Loaded();
  // Starts from another scope, so the check below shows that the favourite itself switches to the
  // folder search.
  window.optGlobal.SetValue(true);
  window.mnuGetFavorites[1].Raise(window.mnuGetFavorites[1].Click);
  EXPECT_EQ(window.txtPath.Text(), shelf);
  EXPECT_TRUE(window.optNoGlobal.Value());
  ASSERT_EQ(window.listVisible.ListCount(), 1);
  // A list line's ItemData is the index of its comic in SearchResults.
  EXPECT_EQ(cache::SearchResults[static_cast<size_t>(window.listVisible.ItemData(0))].FileName, "found.cbz");

  host.AnswerMsgBox(tk::vbOK);
  window.mnuGetFavorites[2].Raise(window.mnuGetFavorites[2].Click);
  EXPECT_EQ(host.MsgBoxes().back().prompt, "\"" + folder + "/gone\" not found");
  // A missing folder leaves the path box at the folder searched before.
  EXPECT_EQ(window.txtPath.Text(), shelf);
  tk::Unload(window);
}

TEST_F(ManagerSlotsTest, ABookmarkOpensAtItsPageAndClosesTheManagerOrIsToldMissing) {
  const std::string comic = Put("story.cbz", "pages");
  const struct Case {
    const char* name;
    std::string path, page;
    bool previewBusy;
    const char* opened;  // "" when nothing opens
  } cases[] = {
      {"its page", comic, "12", false, "page 12"},
      {"an empty page entry", comic, "", false, "page 1"},
      {"a page that is no number", comic, "x7", false, "page 1"},
      {"while a preview runs", comic, "3", true, "page 3"},
      {"a missing file", folder + "/gone.cbz", "2", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Slot(BookmarkPathEntry(4)) = c.path;
    Slot(BookmarkPageEntry(4)) = c.page;
    frmSearchCb& window = Loaded();
    // A nonzero value stands for a preview still running. The comic opens all the same, but the
    // window stays loaded and notes in waiting_unload that it has to close later.
    window.preview_busy = c.previewBusy ? 1 : 0;
    windowHooks.calls.clear();
    if (!*c.opened) host.AnswerMsgBox(tk::vbOK);
    window.menuGetBookmark[3].Raise(window.menuGetBookmark[3].Click);
    if (*c.opened) {
      EXPECT_EQ(windowHooks.calls, Texts{"open " + c.path + ", recursive, source 2, " + c.opened});
      EXPECT_EQ(window.IsLoaded(), c.previewBusy);
      EXPECT_EQ(window.waiting_unload, c.previewBusy);
      // A bookmark goes through the open call and is not handed over as the comic chosen in the
      // list.
      EXPECT_EQ(windowHooks.chosen, "");
    } else {
      EXPECT_TRUE(windowHooks.calls.empty());
      EXPECT_TRUE(window.IsLoaded());
      EXPECT_EQ(host.MsgBoxes().back().prompt, c.path + " not found");
      EXPECT_EQ(host.MsgBoxes().back().title, "Error");
    }
    // Ends the pretended preview, so that the window can be unloaded and the next case loads it
    // anew with its own slot values.
    window.preview_busy = 0;
    tk::Unload(window);
  }
}

}  // namespace
}  // namespace storestest
