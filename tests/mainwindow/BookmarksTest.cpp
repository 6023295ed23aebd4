// The main window's bookmarks: setting one on the shown page, opening one, clearing them, and the
// two menus, over a settings file that another copy of the program shares.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/modMainStartOpen.h"
#include "core/modMainStartState.h"
#include "mainwindow/SharedSettingsFixture.h"
#include "mainwindow/commands/Bookmarks.h"
#include "manager/frmDeleteBookmark.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace {

using mainwindow::BookmarkDocumentSlot;
using mainwindow::BookmarkPageSlot;

// Bookmark k, counted from 0, takes two settings: its document in slots 44 to 52 and its page in
// slots 53 to 61. Index 3 is therefore slots 47 and 56, and the menus show it as number 4.
class BookmarksTest : public SharedSettingsTest {
 protected:
  // What the page engine shows: a document of a kind, and its first (and second) page.
  static void Showing(modMainStart::OpenModes openMode, const std::string& tag, std::array<int16_t, 2> pages,
                      const std::string& source = "") {
    modMainStart::OpenMode = openMode;
    modMainStart::FileList().SetTag(tag);
    modMainStart::SourceDocumentPath = source;
    modMainStart::CurrentPage = pages;
  }
  // Another copy sets bookmark k in the file.
  void OtherCopySets(int k, const std::string& document, const std::string& page) {
    // The change goes through a separate ConfigStore, so AppConfig keeps its older values until
    // something here reads the file again.
    ConfigStore other = OtherCopy();
    other.ChangeSetting(BookmarkDocumentSlot(k), document);
    other.ChangeSetting(BookmarkPageSlot(k), page);
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(other.MergeChanges());
  }
  // The visible items' captions of a bookmark menu.
  static std::vector<std::string> Shown(tk::ControlArray<tk::Menu>& items) {
    std::vector<std::string> shown;
    // Hidden items are skipped, so a place in the result says nothing about the bookmark's index;
    // the number in the caption does.
    for (int k = 0; k < mainwindow::kBookmarks; ++k) {
      if (items[k].Visible()) shown.push_back(items[k].Caption());
    }
    return shown;
  }
  // Bookmark 1, set by another copy on page 3 of old.cbz, is to be set here on page 9 of new.cbz:
  // the question is answered No.
  frmMain& DeclineOverwrite() {
    OtherCopySets(0, "/books/old.cbz", "3");
    frmMain& form = LoadMain();
    Showing(modMainStart::OpenModes::Archive, "/books/new.cbz", {9, -1});
    // The answer has to be queued before the click, because the question is asked and answered
    // inside it.
    host.AnswerMsgBox(tk::vbNo);
    form.MenuSetBookmark_Click(0);
    return form;
  }
  static void ExpectNothingMarked() {
    // One loop covers both kinds of slot because the pages follow the documents directly: 44 to
    // 61, 18 slots in all.
    for (int slot = BookmarkDocumentSlot(0); slot <= BookmarkPageSlot(8); ++slot)
      EXPECT_FALSE(modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(slot)]) << "line " << slot;
  }
};

TEST_F(BookmarksTest, SettingStoresTheShownDocumentAndItsFirstPage) {
  struct Case {
    const char* name;
    modMainStart::OpenModes openMode;
    std::array<int16_t, 2> pages;
    std::string tag, source, document, page;
  };
  // For the PDF the tag and the source differ on purpose: taking the document from the tag would
  // store the folder of converted pages instead of the PDF.
  const Case cases[] = {
      {"page 12 of a comic archive",
       modMainStart::OpenModes::Archive,
       {12, -1},
       "/books/name.cbz",
       "",
       "/books/name.cbz",
       "12"},
      {"a PDF: the PDF, not its converted pages",
       modMainStart::OpenModes::Pdf,
       {5, -1},
       "/tmp/PMTEMPPDF1/",
       "/books/paper.pdf",
       "/books/paper.pdf",
       "5"},
      {"double page: the pair's first page",
       modMainStart::OpenModes::Archive,
       {6, 7},
       "/books/pair.cbr",
       "",
       "/books/pair.cbr",
       "6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(BookmarkDocumentSlot(3), "");  // each case starts with the bookmark free
    // The emptied slot must reach the file too. Otherwise the next case would find the previous
    // case's document there and be asked whether to overwrite it, with no answer queued.
    modMainStart::AppConfig.WriteAll();
    frmMain& form = LoadMain();
    Showing(c.openMode, c.tag, c.pages, c.source);
    form.MenuSetBookmark_Click(3);
    EXPECT_EQ(FileSlot(47), c.document);
    EXPECT_EQ(FileSlot(56), c.page);
    EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged) << "written at once";
    // For "/books/name.cbz" the last slash is at 6, so the name starts at 7 and the caption is "4:
    // name.cbz (12)".
    const std::string caption = "4: " + c.document.substr(c.document.rfind('/') + 1) + " (" + c.page + ")";
    EXPECT_EQ(Shown(form.menuGetBookmark), std::vector<std::string>{caption});
    // The menu for opening hides free bookmarks, while the one for setting keeps all nine, a free
    // one showing just its number, so that it can still be picked.
    EXPECT_EQ(Shown(form.MenuSetBookmark),
              (std::vector<std::string>{"1: ", "2: ", "3: ", caption, "5: ", "6: ", "7: ", "8: ", "9: "}));
    EXPECT_TRUE(form.menuBorrarBookmarks.Visible());
  }
}

TEST_F(BookmarksTest, AnOccupiedBookmarkIsReplacedOnlyAfterYes) {
  frmMain& form = DeclineOverwrite();
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "Overwrite bookmark old.cbz?");
  EXPECT_EQ(host.MsgBoxes()[0].title, "Overwrite bookmark ?");
  // The second button is the default, so pressing Enter without reading answers No.
  EXPECT_EQ(host.MsgBoxes()[0].buttons, tk::vbYesNo | tk::vbQuestion | tk::vbDefaultButton2);
  EXPECT_EQ(FileSlot(44), "/books/old.cbz");
  EXPECT_EQ(Slot(53), "3");

  host.AnswerMsgBox(tk::vbYes);
  form.MenuSetBookmark_Click(0);
  EXPECT_EQ(FileSlot(44), "/books/new.cbz");
  EXPECT_EQ(FileSlot(53), "9");
  EXPECT_EQ(form.menuGetBookmark[0].Caption(), "1: new.cbz (9)");
}

// What this copy only read is never written: a later write of its settings keeps the bookmark
// another copy set meanwhile.
TEST_F(BookmarksTest, ADeclinedOrEmptyCommandLeavesAnotherCopysLaterBookmarks) {
  frmMain& form = DeclineOverwrite();
  // The window for clearing does open here, since the file holds old.cbz, but it is left through
  // its cancel button.
  host.OnModal<frmDeleteBookmark>([](frmDeleteBookmark& dialog) { dialog.cmdCancelar.SetValue(true); });
  form.menuBorrarBookmarks_Click();
  ExpectNothingMarked();

  OtherCopySets(1, "/books/theirs.cbz", "7");
  // The other copy frees bookmark 1 by emptying its document; the page "3" stays behind. Had this
  // copy marked slot 44 as changed, the write below would bring old.cbz back.
  OtherCopySets(0, "", "3");
  form.AñadirReciente("/books/new.cbz");
  EXPECT_EQ(FileSlot(44), "");
  EXPECT_EQ(FileSlot(45), "/books/theirs.cbz");
  EXPECT_EQ(FileSlot(54), "7");
}

TEST_F(BookmarksTest, ABookmarkSetByAnotherCopySurvivesASetHere) {
  frmMain& form = LoadMain();
  // Set after the form loaded, so only the command's own reading of the file can bring it into the
  // menus checked at the end.
  OtherCopySets(2, "/books/theirs.cbz", "7");
  Showing(modMainStart::OpenModes::Archive, "/books/mine.cbz", {4, -1});
  form.MenuSetBookmark_Click(0);
  EXPECT_EQ(FileSlot(44), "/books/mine.cbz");
  EXPECT_EQ(FileSlot(46), "/books/theirs.cbz");
  EXPECT_EQ(FileSlot(55), "7");
  EXPECT_EQ(Shown(form.menuGetBookmark), (std::vector<std::string>{"1: mine.cbz (4)", "3: theirs.cbz (7)"}));
}

TEST_F(BookmarksTest, OpeningGoesToTheStoredPageOrSaysTheDocumentIsMissing) {
  pmtest::ScopedPathOpener calls{RecordOpenings()};
  const std::string comic = folder + "/story.cbz", missing = folder + "/gone.cbz";
  // Just story.cbz is created; gone.cbz never exists, which is what the second click runs into.
  ASSERT_TRUE(pmtest::WriteFile(comic, "pages"));
  OtherCopySets(0, comic, "12");
  OtherCopySets(1, missing, "2");
  modMainStart::AppConfig.ReadAll();
  frmMain& form = LoadMain();

  form.menuGetBookmark_Click(0);
  EXPECT_EQ(opened, std::vector<std::string>{comic + ", recursive, not from outside, source 2, page 12, not appended"});

  host.AnswerMsgBox(tk::vbOK);
  form.menuGetBookmark_Click(1);
  // Still one opening: the missing document was not handed to the opener. Its bookmark also stays
  // in the menu and in the file.
  EXPECT_EQ(opened.size(), 1u);
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, missing + " not found");
  EXPECT_EQ(host.MsgBoxes()[0].title, "Error");
  EXPECT_EQ(host.MsgBoxes()[0].buttons, tk::vbExclamation);
  EXPECT_TRUE(form.menuGetBookmark[1].Visible());
  EXPECT_EQ(FileSlot(45), missing);
}

TEST_F(BookmarksTest, TheClearWindowShowsOnlyWhenTheFileHoldsABookmark) {
  frmMain& form = LoadMain();
  form.menuBorrarBookmarks_Click();
  EXPECT_TRUE(host.ModalsShown().empty());
  EXPECT_FALSE(form.menuBorrarBookmarks.Visible());

  // Set by another copy after this one started, with a slideshow running here.
  OtherCopySets(5, "/books/theirs.cbz", "2");
  frmResources& resources = tk::FormOf<frmResources>();
  resources.TimerAutoShow.SetEnabled(true);
  resources.TimerCursorNull.SetEnabled(true);
  // Starts as true so that the check below fails if the window never shows and the handler never
  // runs.
  bool slideshowRanDuringIt = true;
  host.OnModal<frmDeleteBookmark>([&](frmDeleteBookmark& dialog) {
    EXPECT_EQ(dialog.Owner(), &form);
    slideshowRanDuringIt = resources.TimerAutoShow.Enabled();
    tk::Unload(dialog);
  });
  form.menuBorrarBookmarks_Click();
  EXPECT_EQ(host.ModalsShown(), std::vector<std::string>{"frmDeleteBookmark"});
  EXPECT_FALSE(slideshowRanDuringIt);
  // The slideshow timer is paused for the window and started again after it, whereas the cursor
  // timer stays off and the pointer is left as an arrow.
  EXPECT_TRUE(resources.TimerAutoShow.Enabled());
  EXPECT_FALSE(resources.TimerCursorNull.Enabled());
  EXPECT_EQ(form.ImageVisible.MousePointer(), tk::vbArrow);
  EXPECT_EQ(Shown(form.menuGetBookmark), std::vector<std::string>{"6: theirs.cbz (2)"});
  EXPECT_TRUE(form.menuBorrarBookmarks.Visible());
}

}  // namespace
