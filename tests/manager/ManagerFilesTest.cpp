// The comic manager's file commands: renaming the selected comic through the rename dialog (its
// line, its entry, the open archive and the bookmarks follow) and deleting its file for good after
// the question.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ManagerFixture.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "manager/ManagerSlots.h"
#include "manager/StoreFiles.h"
#include "manager/frmRenameFile.h"
#include "manager/modSearchCache.h"
#include "support/TestFolders.h"

namespace storestest {
namespace {

namespace fs = std::filesystem;
namespace cache = modSearchCache;
using Texts = std::vector<std::string>;

class ManagerFilesTest : public ManagerTest {
 protected:
  // Comics of their own quick ids (the lengths differ), found by the last search.
  std::vector<std::string> Comics(const Texts& names) const {
    std::vector<std::string> paths;
    for (size_t i = 0; i < names.size(); ++i) paths.push_back(Put(names[i], std::string(100 + i, 'c')));
    WriteCache(paths);
    return paths;
  }
  static const cache::SearchResultEntry& ResultOfLine(const frmSearchCb& window, int line) {
    return cache::SearchResults[static_cast<size_t>(window.listVisible.ItemData(line))];
  }
  static Texts ItemData(const frmSearchCb& window) {
    Texts data;
    for (int line = 0; line < window.listVisible.ListCount(); ++line)
      data.push_back(std::to_string(window.listVisible.ItemData(line)));
    return data;
  }
  // The rename dialog, opened from the manager, takes this text and OK (or Cancel when null).
  void Typing(const char* typed) {
    host.OnModal<frmRenameFile>([typed](frmRenameFile& dialog) {
      if (typed == nullptr) {
        dialog.cmdCancelar.SetValue(true);
        return;
      }
      dialog.txtNewName.SetText(typed);
      dialog.cmdAceptar.SetValue(true);
    });
  }
  // Bookmark `slot` on `path`, in memory and in the settings file.
  static void Bookmark(int slot, const std::string& path) {
    modMainStart::AppConfig.Slot(manager::BookmarkPathEntry(slot)) = path;
    modMainStart::AppConfig.Slot(manager::BookmarkPageEntry(slot)) = "4";
    ASSERT_TRUE(modMainStart::AppConfig.WriteAll());
  }
  std::string FileSlot(int entry) const {
    ConfigStore other;
    other.ConfigFile.b_SetPath(folder + "/pelmorad.cfg", true, false);
    EXPECT_TRUE(other.ReadAll());
    return other.Slot(entry);
  }
};

TEST_F(ManagerFilesTest, RenamingChangesTheLineAndTheEntryOnlyForANewNameThatIsFree) {
  const struct Case {
    const char* name;
    const char* typed;  // null: Cancel
    const char* now;    // the comic's name afterwards
    const char* message;
  } cases[] = {
      {"a new name, the extension added", "story", "story.cbz", ""},
      {"the old name with its extension", "a.cbz", "a.cbz", ""},
      {"a new name typed with the extension", "story.cbz", "story.cbz.cbz", ""},
      {"a taken name", "b", "a.cbz", "New file name already exists"},
      {"an empty name", "", "a.cbz", ""},
      {"Cancel", nullptr, "a.cbz", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cache::ResetSearchCacheState();
    const std::vector<std::string> paths = Comics({"a.cbz", "b.cbz"});
    pmtest::WriteFile(Store(manager::kRatingsFileName), CrLf({"0*0", Key(paths[0]) + "*4"}));
    frmSearchCb& window = Loaded();
    window.listVisible.SetListIndex(0);
    if (*c.message) host.AnswerMsgBox(tk::vbOK);
    Typing(c.typed);
    const size_t boxes = host.MsgBoxes().size();
    window.cmdRename.SetValue(true);

    const cache::SearchResultEntry& entry = ResultOfLine(window, 0);
    EXPECT_EQ(entry.FileName, c.now);
    EXPECT_EQ(entry.FullPath, folder + "/" + c.now);
    EXPECT_EQ(window.listVisible.List(0), cache::GetRatingText(4, false) + c.now);
    EXPECT_EQ(window.listVisible.ListIndex(), 0);
    EXPECT_EQ(pmtest::ReadFile(folder + "/" + c.now), std::string(100, 'c'));
    EXPECT_EQ(pmtest::ReadFile(paths[1]), std::string(101, 'c'));
    EXPECT_EQ(cache::SearchResults.FindFirst(folder + "/" + c.now), window.listVisible.ItemData(0));
    ASSERT_EQ(host.MsgBoxes().size(), boxes + (*c.message ? 1 : 0));
    if (*c.message) {
      EXPECT_EQ(host.MsgBoxes().back().prompt, c.message);
    }
    EXPECT_FALSE(modMainStart::RenameFromManager);
    tk::Unload(window);
    fs::remove_all(folder + "/" + c.now);
    fs::remove_all(paths[1]);
  }
}

// The viewer reads the open archive's pages by its path, and a bookmark opens by its path.
TEST_F(ManagerFilesTest, TheOpenArchiveAndItsBookmarksFollowARename) {
  const std::vector<std::string> paths = Comics({"a.cbz", "b.cbz", "c.cbz"});
  OpenComic(paths[0], 10, 3);
  Bookmark(2, paths[0]);
  Bookmark(5, paths[1]);
  frmSearchCb& window = Loaded();
  window.listVisible.SetListIndex(0);
  windowHooks.calls.clear();
  Typing("renamed");
  window.mnuRename.Raise(window.mnuRename.Click);

  const std::string renamed = folder + "/renamed.cbz";
  EXPECT_EQ(modMainStart::FileList().Tag(), renamed);
  EXPECT_EQ(modMainStart::FileList().ListCount(), 10);
  EXPECT_EQ(windowHooks.calls, (Texts{"caption", "bookmark menus"}));
  EXPECT_EQ(modMainStart::AppConfig.Slot(manager::BookmarkPathEntry(2)), renamed);
  EXPECT_EQ(FileSlot(manager::BookmarkPathEntry(2)), renamed);
  EXPECT_EQ(FileSlot(manager::BookmarkPageEntry(2)), "4");
  EXPECT_EQ(FileSlot(manager::BookmarkPathEntry(5)), paths[1]);

  // Renaming a comic that is neither open nor bookmarked touches neither.
  window.listVisible.SetListIndex(2);
  windowHooks.calls.clear();
  Typing("other");
  window.mnuRename.Raise(window.mnuRename.Click);
  EXPECT_EQ(modMainStart::FileList().Tag(), renamed);
  EXPECT_TRUE(windowHooks.calls.empty()) << testing::PrintToString(windowHooks.calls);
  for (int entry = manager::BookmarkPathEntry(1); entry <= manager::BookmarkPageEntry(9); ++entry)
    EXPECT_FALSE(modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(entry)]) << "nothing to write: " << entry;
  tk::Unload(window);
}

// Three comics a, b, c; one of them deleted after Yes. The selection stays on the same place, or
// goes to the line before for the last one, and the preview takes the comic now selected.
TEST_F(ManagerFilesTest, DeletingAfterYesClosesTheGapAndSelectsTheNextComic) {
  const struct Case {
    const char* name;
    Texts comics;
    int line;
    Texts left;
    Texts itemData;
    int selected;
  } cases[] = {
      {"the middle line", {"a.cbz", "b.cbz", "c.cbz"}, 1, {"a.cbz", "c.cbz"}, {"0", "1"}, 1},
      {"the last line", {"a.cbz", "b.cbz", "c.cbz"}, 2, {"a.cbz", "b.cbz"}, {"0", "1"}, 1},
      {"the first line", {"a.cbz", "b.cbz", "c.cbz"}, 0, {"b.cbz", "c.cbz"}, {"0", "1"}, 0},
      {"the only line", {"a.cbz"}, 0, {}, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cache::ResetSearchCacheState();
    const std::vector<std::string> paths = Comics(c.comics);
    frmSearchCb& window = Loaded();
    window.listVisible.SetListIndex(c.line);
    const std::string gone = paths[static_cast<size_t>(c.line)];
    host.AnswerMsgBox(tk::vbYes);
    window.cmdRemove.SetValue(true);

    const tk::TestHost::MsgBoxCall& question = host.MsgBoxes().back();
    EXPECT_NE(question.prompt.find("permanently delete \"" + c.comics[static_cast<size_t>(c.line)] + "\""),
              std::string::npos);
    EXPECT_EQ(question.buttons, tk::vbYesNo | tk::vbQuestion | tk::vbDefaultButton2);
    EXPECT_FALSE(fs::exists(gone));
    Texts shown;
    for (int line = 0; line < window.listVisible.ListCount(); ++line)
      shown.push_back(ResultOfLine(window, line).FileName);
    EXPECT_EQ(shown, c.left);
    EXPECT_EQ(ItemData(window), c.itemData);
    EXPECT_EQ(cache::SearchResults.size(), c.left.size());
    EXPECT_EQ(cache::HasSearchResults(), !c.left.empty());
    EXPECT_EQ(cache::SearchResults.FindFirst(gone), -1);
    EXPECT_EQ(window.listVisible.ListIndex(), c.selected);
    EXPECT_EQ(window.last_selected_index, c.selected) << "the preview ran for the new selection";
    tk::Unload(window);
    for (const std::string& path : paths) fs::remove_all(path);
  }
}

TEST_F(ManagerFilesTest, NoOrAFolderInTheComicsPlaceDeletesNothing) {
  const std::vector<std::string> paths = Comics({"a.cbz", "b.cbz"});
  frmSearchCb& window = Loaded();
  window.listVisible.SetListIndex(0);
  host.AnswerMsgBox(tk::vbNo);
  window.mnuDelete.Raise(window.mnuDelete.Click);
  EXPECT_EQ(pmtest::ReadFile(paths[0]), std::string(100, 'c'));
  EXPECT_EQ(window.listVisible.ListCount(), 2);
  EXPECT_EQ(cache::SearchResults.size(), 2u);

  // A folder of the comic's name since the search: not even asked about.
  fs::remove(paths[1]);
  fs::create_directories(paths[1] + "/pages");
  pmtest::WriteFile(paths[1] + "/pages/1.jpg", "page");
  window.listVisible.SetListIndex(1);
  window.mnuDelete.Raise(window.mnuDelete.Click);
  EXPECT_EQ(pmtest::ReadFile(paths[1] + "/pages/1.jpg"), "page");
  EXPECT_EQ(window.listVisible.ListCount(), 2);
  EXPECT_EQ(host.MsgBoxes().size(), 1u);
  tk::Unload(window);
}

}  // namespace
}  // namespace storestest
