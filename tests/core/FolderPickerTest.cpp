// The folder picker through the test host: what it asks the dialog for, and what it makes of the
// answer. The dialog itself is played offscreen in FolderPickerQtTest.cpp.
#include "core/modBrowseFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ResourcesFixture.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "support/TestFolders.h"

namespace {

using FolderPickerTest = ResourcesTest;

// The tick is asked for when the box is wanted and the slot is anything but "0": an empty slot
// gives a ticked box, and without the box the request says unticked even at "1".
TEST_F(FolderPickerTest, TheRequestStartsAtTheStartFolderOrTheCurrentOneAndTicksTheBoxUnlessSlot243IsZero) {
  const std::string start = pmtest::FreshFolder("start");
  const std::string current = std::filesystem::current_path().string();
  struct Case {
    const char* name;
    bool withBox;
    std::string startFolder, slot243;
    std::string initial;
    bool ticked;
  };
  const Case cases[] = {
      {"with the box, off", true, start, "0", start, false},
      {"with the box, on", true, start, "1", start, true},
      {"with the box, any other text is on", true, start, "", start, true},
      {"a missing start folder: the current one", true, start + "/gone", "1", current, true},
      {"no start folder: the current one", false, "", "0", current, false},
      {"without the box", false, start, "1", start, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::AppConfig.Slot(243) = c.slot243;
    // The answer has to be queued before the picker runs. With all fields at their defaults the
    // picker returns an empty text, so this test looks at the request alone.
    host.AnswerFolder({});
    EXPECT_EQ(modBrowseFolder::BrowseForFolder(c.withBox, Resources(), "Pick", c.startFolder), "");
    // Requests pile up over the cases; the newest belongs to this one.
    const tk::FolderDialogRequest& request = host.FolderRequests().back();
    EXPECT_EQ(request.title, "Pick");
    EXPECT_EQ(request.owner, &Resources());
    EXPECT_EQ(request.initialFolder, c.initial);
    EXPECT_EQ(request.checkBoxCaption, c.withBox ? "Open folder and subfolders" : "");
    EXPECT_EQ(request.checkBoxValue, c.ticked);
    EXPECT_EQ(request.showPathBox, c.withBox);
    EXPECT_EQ(modBrowseFolder::BrowseWithCheckBox, c.withBox);
    // The module keeps the start folder as it was passed: for the missing one it still holds the
    // "/gone" path, while the request got the current folder.
    EXPECT_EQ(modBrowseFolder::BrowseStartFolder, c.startFolder);
  }
}

TEST_F(FolderPickerTest, TheAnswerIsThePathBoxWithTheCheckBoxAndTheTreesFolderOtherwise) {
  struct Case {
    const char* name;
    bool withBox;
    tk::FolderDialogResult answer;
    std::string result, kept;  // the picker's answer, and BrowseFolderResult after it
  };
  // The answers list accepted, the tree's folder, the tick and the path box's text. What is kept
  // follows the box alone: the path text with it, the tree's folder without it, even after Cancel.
  // The returned text is empty on Cancel and falls back to the tree when the path text is empty,
  // so the emptied path box returns "/tree" but keeps "".
  const Case cases[] = {
      {"cancelled, with the box", true, {false, "/tree", true, "/typed"}, "", "/typed"},
      {"cancelled, without", false, {false, "/tree", false, ""}, "", "/tree"},
      {"a typed path that does not exist, as typed",
       true,
       {true, "/tree", true, "/no/such folder"},
       "/no/such folder",
       "/no/such folder"},
      {"an emptied path box: the tree's folder", true, {true, "/tree", true, ""}, "/tree", ""},
      {"without the box: the tree's folder", false, {true, "/tree", false, ""}, "/tree", "/tree"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::AppConfig.Slot(243) = "1";
    host.AnswerFolder(c.answer);
    EXPECT_EQ(modBrowseFolder::BrowseForFolder(c.withBox, Resources(), "Pick", ""), c.result);
    EXPECT_EQ(modMainStart::BrowseFolderResult, c.kept);
  }
}

// The box edits the setting itself: what it was left at is stored, even after Cancel; a box left
// as it was changes nothing.
TEST_F(FolderPickerTest, TheBoxStoresSlot243AlsoOnCancel) {
  struct Case {
    const char* name;
    std::string before;
    bool accepted, ticked;
    std::string after;
    bool dirty;
  };
  // In the last case the slot is empty, which already counts as ticked. The box comes back ticked,
  // so the slot stays "" and is not rewritten as "1".
  const Case cases[] = {
      {"unticked, then cancelled", "1", false, false, "0", true},
      {"ticked, then OK", "0", true, true, "1", true},
      {"left as it was", "", false, true, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::AppConfig.Slot(243) = c.before;
    // Both marks are cleared after the slot is set, so a mark found afterwards comes from the
    // picker.
    modMainStart::AppConfig.ConfigDirty[243] = false;
    modMainStart::AppConfig.ConfigChanged = false;
    host.AnswerFolder({c.accepted, "/tree", c.ticked, "/tree"});
    modBrowseFolder::BrowseForFolder(true, Resources(), "Pick", "");
    EXPECT_EQ(modMainStart::AppConfig.Slot(243), c.after);
    EXPECT_EQ(modMainStart::AppConfig.ConfigDirty[243], c.dirty);
    EXPECT_EQ(modMainStart::AppConfig.ConfigChanged, c.dirty);
  }
}

}  // namespace
