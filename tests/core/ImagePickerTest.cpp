// The image-file picker played through the test host: its folders, the chosen list beside its
// paths, the cap, the keys, the move buttons, OK and Cancel, the preview and its growth.
#include "dialogs/frmSelectFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "PictureFixtures.h"
#include "RecordingHooks.h"
#include "ResourcesFixture.h"
#include "containers/modManageCompressFiles.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "dialogs/SelectFilesGeometry.h"
#include "manager/StoreFiles.h"
#include "manager/modSearchCache.h"
#include "platform/Volumes.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "support/CountingLane.h"
#include "support/PageWindowStandIn.h"
#include "support/TestFolders.h"
#include "support/WatchedPageWindow.h"
#include "viewer/PageWindow.h"
#include "viewer/modViewerState.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;
using Script = std::function<void(frmSelectFiles&)>;

using tk::vk::kBackspace, tk::vk::kDelete, tk::vk::kEnter, tk::vk::kEscape;

Texts Names(const tk::ListControl& list) {
  Texts names;
  for (const tk::ListItem& item : list.Items()) names.push_back(item.text);
  return names;
}

// Only these entries selected, the caret on the last of them.
void Select(tk::ListBox& list, const std::vector<int>& rows) {
  // Deselecting comes first because SetSelected() adds to what is selected. The order of `rows`
  // matters to callers that use the caret: {0, 3} leaves it on 3.
  for (int i = 0; i < list.ListCount(); ++i) list.SetSelected(i, false);
  for (int row : rows) list.SetSelected(row, true);
}

// The main window's size is all the picker needs of it.
class frmMainLike : public tk::Form {
 public:
  frmMainLike() : Form("frmMainLike") {}
};

class ImagePickerTest : public ResourcesTest {
 protected:
  ImagePickerTest() {
    // Three quarters of this is 9000 x 6750 twips. The height is under the 7200 needed to grow, so
    // the dialog keeps its base size unless a test sets a larger window.
    SetMainWindowSize(12000, 9000);
    // Real pictures, so that the pages opened from them are shown.
    const std::string picture = pictest::Png(pictest::Sample(8, 6));
    // The names cover a number order (p2 before p10), a leading dot and a longer upper-case
    // extension; tests below select these files by their row in the list.
    for (const char* name : {"p1.jpg", "p2.png", "p10.jpg", ".dot.jpg", "Q.JPEG"})
      pmtest::WriteFile(a + "/" + name, picture);
    // Not an image, so it must stay out of the file list.
    pmtest::WriteFile(a + "/notes.txt", "x");
    // p1.jpg is in both folders, so that equal names with different paths can be chosen together.
    for (const char* name : {"p1.jpg", "z.bmp"}) pmtest::WriteFile(b + "/" + name, picture);
    fs::create_directory(a + "/sub");
    modMainStart::AppConfig.Slot(3) = a;
    viewer::ResetViewerState();
  }
  // The cache slots bound to this test's stand-in are let go.
  ~ImagePickerTest() override { viewer::ResetViewerState(); }

  // Shows the picker, plays `script` in it, and closes it with Cancel unless the script did.
  void Play(const Script& script) {
    // The script is registered first and runs while Show() is blocking. It is captured by
    // reference, which holds because Show() returns before Play() does.
    host.OnModal<frmSelectFiles>([&script](frmSelectFiles& dialog) {
      script(dialog);
      // A script that pressed OK or Cancel has already unloaded the dialog, and its button must
      // not be pressed again.
      if (dialog.IsLoaded()) dialog.cmdCancelar.SetValue(true);
    });
    tk::FormOf<frmSelectFiles>().Show(tk::vbModal);
  }

  // The chosen list and m_FilePaths, checked to be paired, as the paths.
  static Texts Chosen(const frmSelectFiles& dialog) {
    Texts paths;
    // The pairing is by index: entry i of the list must read as the file name of path i. A
    // mismatch is reported with its entry number and the walk goes on.
    for (int i = 0; i < dialog.FileList.ListCount(); ++i) {
      paths.push_back(dialog.m_FilePaths.GetItem(static_cast<int16_t>(i)));
      EXPECT_EQ(dialog.FileList.List(i), modManageFiles::GetFileName(paths.back())) << "entry " << i;
    }
    return paths;
  }

  // An open list of images, as the page list holds one.
  static void OpenImageList(const Texts& pages, modMainStart::OpenModes mode = modMainStart::OpenModes::Images) {
    // The current page is not set here; a test that depends on it sets it after this call.
    modMainStart::FileList().Clear();
    for (const std::string& page : pages) modMainStart::FileList().AddItem(page, -1);
    modMainStart::OpenMode = mode;
  }

  void SetMainWindowSize(double width, double height) {
    // The size reaches the picker through the window handle in the hooks. A test may call this
    // again, but before Play(), since the dialog is sized for the window it finds when it opens.
    tk::Form& main = tk::FormOf<frmMainLike>();
    main.SetWidth(width);
    main.SetHeight(height);
    coreHooks.mainWindow = main.hWnd();
  }

  const std::string a = pmtest::FreshFolder("a"), b = pmtest::FreshFolder("b");
  // Declared before the object that installs it: members are destroyed in reverse order, so the
  // hooks are taken out before they go away.
  RecordingHooks coreHooks;
  core::ScopedCoreHooks coreInstalled{coreHooks};
  platform::ScopedVolumes volumes{{{"/", "ext4", "/dev/a", platform::kDriveFixed}}};
  // The page engine on a stand-in of the main window, the pages it chose recorded; the pages read
  // ahead are counted, never read.
  pmtest::PageWindowStandIn& pageWindow = tk::FormOf<pmtest::PageWindowStandIn>();
  viewer::ScopedPageWindow pageWindowAttached{pageWindow};
  // Declared before `showing`, whose callback writes to it, so it also outlives that callback.
  Texts shown;
  pmtest::WatchedPageWindow showing{[this](const viewer::PagesNotice& notice) {
    if (notice.stage == viewer::PagesNotice::Stage::Chosen) shown.push_back("ShowPage " + std::to_string(notice.first));
  }};
  pmtest::CountingLane readAhead;
};

TEST_F(ImagePickerTest, ItOpensAtTheImagesFolderElseTheFoldersElseTheCurrentOne) {
  const std::string current = fs::current_path().string();
  struct Case {
    const char* name;
    std::string slot3, slot2, start;
  };
  // Each case takes away one more choice: slot 3 names an existing folder, then slot 3 is gone and
  // slot 2 is used, then neither can be opened.
  const Case cases[] = {{"the images' folder", a, b, a},
                        {"that gone: the folder last opened", a + "/gone", b, b},
                        {"neither: the current folder", a + "/gone", "", current}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::AppConfig.Slot(3) = c.slot3;
    modMainStart::AppConfig.Slot(2) = c.slot2;
    Play([&](frmSelectFiles& d) {
      EXPECT_EQ(d.Caption(), "Add files you want to view");
      EXPECT_EQ(d.Dir1.Path(), c.start);
      EXPECT_EQ(d.txtBrowseInfo.Text(), c.start);
      EXPECT_EQ(d.Drive1.Drive(), "/");
      EXPECT_EQ(d.FileSource_Aux.Path(), c.start);
      EXPECT_EQ(d.FileList.ListCount(), 0);
      // With nothing chosen there is nothing to move.
      EXPECT_FALSE(d.cmdSubir.Enabled());
      EXPECT_FALSE(d.cmdBajar.Enabled());
      EXPECT_EQ(d.chkPreview.Value(), tk::vbChecked);
      EXPECT_FALSE(d.chkPreview.Visible());
      // The two lists must end at the same height.
      EXPECT_EQ(d.FileSource.Top() + d.FileSource.Height(), d.FileList.Top() + d.FileList.Height());
    });
  }
  // The cases above left slot 3 on other folders.
  modMainStart::AppConfig.Slot(3) = a;
  Play([](frmSelectFiles& d) {
    // notes.txt is left out. The order ignores case, since a plain byte order would put Q before
    // p, and it compares numbers by value, so p2 comes before p10.
    EXPECT_EQ(Names(d.FileSource), (Texts{".dot.jpg", "p1.jpg", "p2.png", "p10.jpg", "Q.JPEG"}));
  });
}

// A click, a key or the path box opens a folder; slot 3 follows the folder list.
TEST_F(ImagePickerTest, FoldersOpenByAClickAKeyOrThePathBox) {
  Play([&](frmSelectFiles& d) {
    // The folder list shows the open folder's subfolders right after it, and sub is the only one
    // in a.
    const int sub = d.Dir1.PathIndex() + 1;
    ASSERT_EQ(d.Dir1.List(sub), a + "/sub");
    d.Dir1.UserClickedItem(sub, 0);
    EXPECT_EQ(d.Dir1.Path(), a + "/sub");
    EXPECT_EQ(d.txtBrowseInfo.Text(), a + "/sub");
    // The folder sub was made empty, so the file list must have been refilled and not kept from a.
    EXPECT_EQ(d.FileSource.ListCount(), 0);
    EXPECT_EQ(modMainStart::AppConfig.Slot(3), a + "/sub");

    d.txtBrowseInfo.SetText(b);
    EXPECT_EQ(d.Dir1.Path(), b);
    EXPECT_EQ(Names(d.FileSource), (Texts{"p1.jpg", "z.bmp"}));
    EXPECT_EQ(d.txtBrowseInfo.Text(), b);
    d.txtBrowseInfo.SetText(b + "/z.bmp");  // a file: nothing changes
    d.txtBrowseInfo.SetText(b + "/no such");
    EXPECT_EQ(d.Dir1.Path(), b);
    EXPECT_EQ(d.FileSource.ListCount(), 2);

    // Emptied so that the check below proves the key press itself stores the folder.
    modMainStart::AppConfig.Slot(3) = "";
    tk::input::KeyDown(d.Dir1, 'A', 0);
    EXPECT_EQ(d.txtBrowseInfo.Text(), b);
    EXPECT_EQ(modMainStart::AppConfig.Slot(3), b);
  });
}

TEST_F(ImagePickerTest, AddingRemovingAndMovingKeepNamesAndPathsPaired) {
  // The source is a's: .dot.jpg, p1.jpg, p2.png, p10.jpg, Q.JPEG.
  const auto add = [](std::vector<int> rows) {
    // The rows are copied into the step because this helper has returned by the time the dialog
    // opens.
    return [rows](frmSelectFiles& d) {
      Select(d.FileSource, rows);
      d.cmdAdd.SetValue(true);
    };
  };
  const auto in = [](const std::string& folder) {
    return [folder](frmSelectFiles& d) { d.txtBrowseInfo.SetText(folder); };
  };
  const auto chosen = [](std::vector<int> rows) { return [rows](frmSelectFiles& d) { Select(d.FileList, rows); }; };
  // A member pointer names the button before any dialog exists; the step applies it to the dialog
  // it is given.
  const auto press = [](tk::CommandButton frmSelectFiles::*button) {
    return [button](frmSelectFiles& d) { (d.*button).SetValue(true); };
  };
  struct Case {
    const char* name;
    std::vector<Script> steps;
    Texts expected;
  };
  // Rows {3, 1} are added as p1, p10, since the list's order counts and not the order of
  // selecting. Duplicates are judged by whole path, so b's p1.jpg joins a's. In "up and down"
  // .dot, p1, p2 becomes .dot, p2, p1 and then p2, .dot, p1; row 1 is then .dot, and moving it
  // down gives p2, p1, .dot. The second Up needs no new selection because the moved entry stays
  // selected.
  const Case cases[] = {
      {"added in list order, a second time refused", {add({3, 1}), add({1})}, {a + "/p1.jpg", a + "/p10.jpg"}},
      {"the same name from another folder is added", {add({1}), in(b), add({0})}, {a + "/p1.jpg", b + "/p1.jpg"}},
      {"add all, then add all again",
       {press(&frmSelectFiles::cmdAddAll), press(&frmSelectFiles::cmdAddAll)},
       {a + "/.dot.jpg", a + "/p1.jpg", a + "/p2.png", a + "/p10.jpg", a + "/Q.JPEG"}},
      {"remove the selected ones",
       {press(&frmSelectFiles::cmdAddAll), chosen({1, 3}), press(&frmSelectFiles::cmdRemove)},
       {a + "/.dot.jpg", a + "/p2.png", a + "/Q.JPEG"}},
      {"remove all", {add({0, 2}), press(&frmSelectFiles::cmdRemoveAll)}, {}},
      {"the icons click their buttons",
       {[](frmSelectFiles& d) { d.ImageAddAll.Click(); }, chosen({0}),
        [](frmSelectFiles& d) { d.ImageRemove.Click(); }},
       {a + "/p1.jpg", a + "/p2.png", a + "/p10.jpg", a + "/Q.JPEG"}},
      {"up and down",
       {add({0, 1, 2}), chosen({2}), press(&frmSelectFiles::cmdSubir), press(&frmSelectFiles::cmdSubir), chosen({1}),
        press(&frmSelectFiles::cmdBajar)},
       {a + "/p2.png", a + "/p1.jpg", a + "/.dot.jpg"}},
      {"a double click adds the caret entry",
       {[](frmSelectFiles& d) {
         // The double click acts on the caret entry, so the selection is made first to put the
         // caret on Q.JPEG.
         Select(d.FileSource, {4});
         d.FileSource.DblClick();
       }},
       {a + "/Q.JPEG"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case opens a new dialog but slot 3 is not set again, so the cases rely on the path box
    // leaving that slot alone: the one that opens b is followed by one that starts in a.
    Play([&](frmSelectFiles& d) {
      for (const Script& step : c.steps) step(d);
      EXPECT_EQ(Chosen(d), c.expected);
    });
  }
}

// After a move the moved entry alone is selected and holds the caret; Add leaves no source entry
// selected, Add all and Enter leave the selection as it was.
TEST_F(ImagePickerTest, SelectionsAfterAddingAndMoving) {
  Play([](frmSelectFiles& d) {
    Select(d.FileSource, {0, 2});
    // All five files are chosen from here on, so the Enter and the Add that follow find nothing
    // new to add and show what they do to the selection alone.
    d.cmdAddAll.SetValue(true);
    EXPECT_TRUE(d.FileSource.Selected(0) && d.FileSource.Selected(2));
    tk::input::KeyDown(d.FileSource, kEnter, 0);
    EXPECT_TRUE(d.FileSource.Selected(0) && d.FileSource.Selected(2));
    // Nothing is added, as both files are already chosen, yet the selection is cleared all the
    // same.
    d.cmdAdd.SetValue(true);
    EXPECT_EQ(d.FileSource.SelCount(), 0);

    // The caret is on 3, so that entry alone moves, to 2. Entry 0 was selected as well and loses
    // its selection.
    Select(d.FileList, {0, 3});
    d.cmdSubir.SetValue(true);
    EXPECT_EQ(d.FileList.ListIndex(), 2);
    EXPECT_EQ(d.FileList.SelCount(), 1);
    EXPECT_TRUE(d.FileList.Selected(2));
  });
}

TEST_F(ImagePickerTest, TheMoveButtonsFollowTheCaretEntry) {
  struct Case {
    const char* name;
    int entries;
    std::vector<int> selected;  // the caret on the last
    bool caretDeselected;
    bool up, down;
  };
  // A move needs the caret entry to be selected and to have a neighbour on that side. A lone entry
  // is both first and last, so both buttons are off.
  const Case cases[] = {
      {"the first", 3, {0}, false, false, true},
      {"the last", 3, {2}, false, true, false},
      {"between", 3, {1}, false, true, true},
      {"a lone entry", 1, {0}, false, false, false},
      {"the caret not selected", 3, {0, 1}, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play([&](frmSelectFiles& d) {
      // Rows 0 to entries - 1 of the source, so the chosen list gets exactly as many entries as
      // the case asks for.
      std::vector<int> rows(static_cast<size_t>(c.entries));
      std::iota(rows.begin(), rows.end(), 0);
      Select(d.FileSource, rows);
      d.cmdAdd.SetValue(true);
      Select(d.FileList, c.selected);
      // A Ctrl click toggles the entry and leaves the caret on it: from {0, 1}, row 0 stays
      // selected and the caret stands on the unselected row 1.
      if (c.caretDeselected) d.FileList.UserClickedItem(c.selected.back(), tk::vbCtrlMask);
      // Click() runs the handler outright, so the buttons are set for the selection just made.
      d.FileList.Click();
      EXPECT_EQ(d.cmdSubir.Enabled(), c.up);
      EXPECT_EQ(d.cmdBajar.Enabled(), c.down);
      const Texts before = Chosen(d);
      // A disabled move does nothing when it is called all the same.
      if (!c.up) d.cmdSubir.Click();
      if (!c.down) d.cmdBajar.Click();
      EXPECT_EQ(Chosen(d), before);
    });
  }
}

TEST_F(ImagePickerTest, EveryWayToAddStopsAt9999) {
  struct Case {
    const char* name;
    Script add;
  };
  const Case cases[] = {
      {"Add",
       [](frmSelectFiles& d) {
         // Two files are offered for the one place left, so the first goes in and the second must
         // be refused.
         Select(d.FileSource, {0, 1});
         d.cmdAdd.SetValue(true);
       }},
      {"Add all", [](frmSelectFiles& d) { d.cmdAddAll.SetValue(true); }},
      {"Enter",
       [](frmSelectFiles& d) {
         Select(d.FileSource, {0, 1});
         tk::input::KeyDown(d.FileSource, kEnter, 0);
       }},
      {"a double click",
       [](frmSelectFiles& d) {
         // One file is enough here, as a double click adds a single entry; the add all further
         // down then checks the full list.
         Select(d.FileSource, {0});
         d.FileSource.DblClick();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play([&](frmSelectFiles& d) {
      // Both lists are filled by hand, in step, to one below the cap, which leaves a single place
      // without making thousands of files. The folder is a different one, so no path can match a
      // file of a and have it refused as a duplicate.
      for (int i = 0; i < frmSelectFiles::kMaxChosen - 1; ++i) {
        d.FileList.AddItem(std::to_string(i) + ".jpg");
        d.m_FilePaths.PushBack("/elsewhere/" + std::to_string(i) + ".jpg");
      }
      c.add(d);
      ASSERT_EQ(d.FileList.ListCount(), frmSelectFiles::kMaxChosen);
      // The last index is 9998 for 9999 entries. It holds the first source file, so the last place
      // went to the first file offered.
      EXPECT_EQ(d.m_FilePaths.GetItem(frmSelectFiles::kMaxChosen - 1), a + "/.dot.jpg");
      d.cmdAddAll.SetValue(true);
      EXPECT_EQ(d.FileList.ListCount(), frmSelectFiles::kMaxChosen);
      // GetSize() gives the last index and not the count: 9998 here, although the path at index
      // 9998 was read just above. Code that loops over the paths must include that index.
      EXPECT_EQ(d.m_FilePaths.GetSize(), frmSelectFiles::kMaxChosen - 1);
    });
  }
}

TEST_F(ImagePickerTest, KeysRemoveAcceptAndCancel) {
  struct Case {
    const char* name;
    Script keys;
    // The pages shown by the time the dialog has closed; it stays empty when the dialog ends
    // without opening anything.
    Texts calls;
    std::string slot9;
  };
  const Case cases[] = {
      {"Delete and Backspace remove the selected chosen entries",
       [](frmSelectFiles& d) {
         // The five files less row 0 leave p1, p2, p10, Q. Rows 1 and 2 of those are p2 and p10,
         // so p1 and Q remain.
         d.cmdAddAll.SetValue(true);
         Select(d.FileList, {0});
         tk::input::KeyDown(d.FileList, kDelete, 0);
         Select(d.FileList, {1, 2});
         tk::input::KeyDown(d.FileList, kBackspace, 0);
         EXPECT_EQ(Names(d.FileList), (Texts{"p1.jpg", "Q.JPEG"}));
         tk::input::KeyDown(d.FileList, kEscape, 0);
       },
       {},
       "1"},
      {"Ctrl+Enter accepts, anywhere",
       [](frmSelectFiles& d) {
         // A file has to be chosen first, since OK with an empty list shows a message instead.
         // With Ctrl the key accepts even in the source list, where Enter alone adds files.
         Select(d.FileSource, {1});
         d.cmdAdd.SetValue(true);
         tk::input::KeyDown(d.FileSource, kEnter, tk::vbCtrlMask);
       },
       {"ShowPage 1"},
       "1"},
      {"Enter with Shift too is no OK",
       [](frmSelectFiles& d) {
         // The modifiers must be Ctrl and nothing else. The dialog is still open after this, and
         // Play() closes it with Cancel.
         tk::input::KeyDown(d.txtBrowseInfo, kEnter, tk::vbCtrlMask | tk::vbShiftMask);
         EXPECT_TRUE(d.IsLoaded());
       },
       {},
       "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The record belongs to the whole test, so pages shown in an earlier case would count here
    // too.
    shown.clear();
    // Starts at "0" so that the "1" expected afterwards must have been stored by the dialog; it is
    // expected on every way out, not just on OK.
    modMainStart::AppConfig.Slot(9) = "0";
    Play(c.keys);
    EXPECT_EQ(shown, c.calls);
    EXPECT_EQ(modMainStart::AppConfig.Slot(9), c.slot9);
  }
}

// The images of an open list come back to be edited; OK opens those still there at page 1.
TEST_F(ImagePickerTest, OkOpensTheChosenFilesThatStillExistAsAnImageList) {
  // gone.jpg never existed, so it is dropped when the dialog opens; the others keep their order in
  // the page list.
  OpenImageList({b + "/z.bmp", a + "/gone.jpg", a + "/p1.jpg"});
  modMainStart::AppConfig.Slot(9) = "0";
  modMainStart::AppConfig.ConfigChanged = false;
  Play([&](frmSelectFiles& d) {
    EXPECT_EQ(Chosen(d), (Texts{b + "/z.bmp", a + "/p1.jpg"}));
    // Row 2 of a is p2.png, so z.bmp, p1.jpg and p2.png are chosen at this point.
    Select(d.FileSource, {2});
    d.cmdAdd.SetValue(true);
    // Deleted after it was chosen, so the dialog has to look again at OK: z.bmp drops out and
    // p1.jpg becomes page 1.
    fs::remove(b + "/z.bmp");
    d.cmdAceptar.SetValue(true);
    EXPECT_FALSE(d.IsLoaded());
  });
  // A missing file is passed over without a message as long as another one can be opened.
  EXPECT_TRUE(host.MsgBoxes().empty());
  Texts pages;
  for (int i = 0; i < modMainStart::FileList().ListCount(); ++i) pages.push_back(modMainStart::FileList().List(i));
  EXPECT_EQ(pages, (Texts{a + "/p1.jpg", a + "/p2.png"}));
  EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Images);
  // Page 1 is on screen and page 2 is read ahead.
  EXPECT_EQ(shown, (Texts{"ShowPage 1"}));
  // The -1 is the second page of a spread, which is not shown here.
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{1, -1}));
  EXPECT_EQ(readAhead.posted, 1u);
  EXPECT_EQ(modMainStart::AppConfig.Slot(3), a);
  EXPECT_EQ(modMainStart::AppConfig.Slot(9), "1");
  EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[3] && modMainStart::AppConfig.ConfigDirty[9]);

  // An archive's pages are no files to take over.
  OpenImageList({a + "/p1.jpg"}, modMainStart::OpenModes::Archive);
  // The page is the path of an existing file, so it is the open mode that keeps it out and not a
  // failed check for the file.
  Play([](frmSelectFiles& d) { EXPECT_EQ(d.FileList.ListCount(), 0); });
}

// A comic left for the chosen files has its reading position stored and is marked started, from
// its own page list; with nothing that exists to open it stays as it was.
TEST_F(ImagePickerTest, LeavingAComicForTheChosenFilesStoresItsPosition) {
  struct Case {
    const char* name;
    bool chooseOne;
    bool stored;
  };
  const Case cases[] = {{"a file chosen", true, true}, {"nothing chosen", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so the position stored by the first case cannot be found by the
    // second.
    const std::string stores = pmtest::FreshFolder("stores");
    // The stores are kept beside the configuration file, so its path decides where the positions
    // file checked below is written.
    modMainStart::AppConfig.ConfigFile.b_SetPath(stores + "/pelmorad.cfg", false, true);
    // Drops what the cache holds from the earlier case, whose stores are in another folder.
    modSearchCache::ResetSearchCacheState();
    modMainStart::AppConfig.Slot(cfg::kRememberPositionsSlot) = "1";
    const std::string comic = stores + "/story.cbz";
    // A real archive is needed, because the id that marks its stored position and rating is worked
    // out from the file.
    fs::copy_file(PELMORAD_SAMPLE, comic);
    OpenImageList({"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg"}, modMainStart::OpenModes::Archive);
    // The list's tag carries the path of the open comic, and the page list itself has just the
    // page names.
    modMainStart::FileList().SetTag(comic);
    // Page 4 differs from page 1, which is shown once the chosen files open, so storing too late
    // would give another number.
    modMainStart::CurrentPage = {4, -1};
    // With nothing chosen, OK shows a message that needs an answer; with a file chosen there is
    // none, so no answer is queued.
    if (!c.chooseOne) host.AnswerMsgBox(tk::vbOK);
    Play([&](frmSelectFiles& d) {
      d.cmdRemoveAll.SetValue(true);
      if (c.chooseOne) {
        Select(d.FileSource, {1});
        d.cmdAdd.SetValue(true);
      }
      d.cmdAceptar.SetValue(true);
    });
    const std::string key = modManageCompressFiles::GetFileQuickIdText(comic);
    // One line for the comic: its id, a space, the page, and CR LF. When nothing was stored the
    // text is empty.
    EXPECT_EQ(pmtest::ReadFile(stores + "/" + manager::kPagePositionsFileName), c.stored ? key + " 4\r\n" : "");
    modSearchCache::LoadRatings();
    // An id that could not be worked out becomes -1, so the lookup still runs and the check fails
    // on the rating instead of on an empty optional.
    EXPECT_EQ(modSearchCache::GetRating(modManageCompressFiles::GetFileQuickId(comic).value_or(-1)),
              c.stored ? modSearchCache::kRatingStarted : modSearchCache::kRatingNotSeen);
    EXPECT_EQ(modMainStart::OpenMode, c.stored ? modMainStart::OpenModes::Images : modMainStart::OpenModes::Archive);
  }
  // Ratings read from this test's folder must not reach the tests that follow.
  modSearchCache::ResetSearchCacheState();
}

// Nothing to open: the user is told, the dialog stays, and the open document is left as it was.
TEST_F(ImagePickerTest, OkWithNothingThatExistsTellsSoAndTouchesNothing) {
  struct Case {
    const char* name;
    bool chooseOne;
  };
  const Case cases[] = {{"nothing chosen", false}, {"every chosen file gone", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The name sorts between .dot.jpg and p1.jpg, which makes it row 1 of the source. Its content
    // is no picture, which does not matter: files are listed by name, and OK asks whether they
    // exist.
    const std::string doomed = a + "/doomed.jpg";
    pmtest::WriteFile(doomed, "x");
    OpenImageList({b + "/z.bmp"}, modMainStart::OpenModes::Archive);
    modMainStart::AppConfig.Slot(3) = a;
    shown.clear();
    host.AnswerMsgBox(tk::vbOK);
    // Messages add up over the cases, so the check further down is for one more than before.
    const size_t boxes = host.MsgBoxes().size();
    Play([&](frmSelectFiles& d) {
      d.cmdRemoveAll.SetValue(true);
      if (c.chooseOne) {
        Select(d.FileSource, {1});
        d.cmdAdd.SetValue(true);
        // Deleted once it is chosen, so the list is not empty at OK but none of its files can be
        // opened.
        fs::remove(doomed);
      }
      d.cmdAceptar.SetValue(true);
      // Checked inside the script, because Play() closes a dialog that is still open as soon as
      // the script returns.
      EXPECT_TRUE(d.IsLoaded());
    });
    ASSERT_EQ(host.MsgBoxes().size(), boxes + 1);
    EXPECT_EQ(host.MsgBoxes().back().prompt, "You have not added any file");
    EXPECT_EQ(host.MsgBoxes().back().title, "Error");
    EXPECT_EQ(modMainStart::FileList().ListCount(), 1);
    EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Archive);
    EXPECT_EQ(shown, Texts{});
    // A refused OK must not store another folder either.
    EXPECT_EQ(modMainStart::AppConfig.Slot(3), a);
  }
}

TEST_F(ImagePickerTest, AUnitThatCannotBeListedSaysSoAndTheDriveListGoesBack) {
  const std::string unit = pmtest::FreshFolder("unit"), lost = pmtest::FreshFolder("lost");
  // Takes the place of the fixture's single volume until this test ends. It is in force before the
  // dialog opens, so the drive list is filled from it.
  platform::ScopedVolumes mounted({{"/", "ext4", "/dev/a", platform::kDriveFixed},
                                   {lost, "ext4", "/dev/b", platform::kDriveRemovable},
                                   {unit, "ext4", "/dev/c", platform::kDriveRemovable}});
  // One answer is queued, for the one message expected.
  host.AnswerMsgBox(tk::vbOK);
  Play([&](frmSelectFiles& d) {
    ASSERT_EQ(Names(d.Drive1), (Texts{"/", lost, unit}));
    // Removed after the drive list was filled, so the unit can still be picked although its folder
    // is gone.
    fs::remove(lost);
    d.Drive1.SetListIndex(1);
    // The drive list goes back to the last drive that worked and the folder list never leaves a,
    // so the two agree again.
    EXPECT_EQ(d.Drive1.Drive(), "/");
    EXPECT_EQ(d.Dir1.Path(), a);
    d.Drive1.SetListIndex(2);
    EXPECT_EQ(d.Dir1.Path(), unit);
    EXPECT_EQ(d.txtBrowseInfo.Text(), unit);
  });
  // Going back to the old drive must not raise a second message, and neither does the good unit
  // chosen afterwards.
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "Unit not available");
  // Slot 3 follows a change of drive as well, and Cancel does not undo it.
  EXPECT_EQ(modMainStart::AppConfig.Slot(3), unit);
}

TEST_F(ImagePickerTest, PreviewsShrinkButNeverGrowAndStandCentred) {
  struct Case {
    const char* name;
    std::string bytes;
    bool shown;
    int width, height;  // pixels of the preview box
  };
  // The area is 179 x 225 pixels and one scale serves both sides. 358 x 100 is halved by its width
  // to 179 x 50, 90 x 450 is halved by its height to 45 x 225, and 40 x 30 fits and keeps its
  // size. The file that is no picture comes last, so that there is an earlier preview to clear.
  const Case cases[] = {
      {"a small picture at its own size", pictest::Jpeg(pictest::Sample(40, 30)), true, 40, 30},
      {"a wide one shrunk to the area's width", pictest::Png(pictest::Sample(358, 100)), true, 179, 50},
      {"a tall one to its height", pictest::Png(pictest::Sample(90, 450)), true, 45, 225},
      {"no picture: the preview is cleared", "not a picture", false, 0, 0},
  };
  Play([&](frmSelectFiles& d) {
    // Asserted because the sizes and positions below are worked out from these numbers. At 15
    // twips to the pixel, 2680 x 3375 twips is about 178.7 x 225 pixels.
    ASSERT_EQ(d.PicturePreview.ClientWidthPixels(), 179);
    ASSERT_EQ(d.PicturePreview.ClientHeightPixels(), 225);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // The same path serves every case, so the file must be read again on each call. Its
      // extension is .png even where the bytes are a JPEG, so the content has to decide the
      // format.
      const std::string path = a + "/shown.png";
      pmtest::WriteFile(path, c.bytes);
      d.ShowPreview(path);
      if (!c.shown) {
        const std::vector<uint32_t> pixels = d.ImagePreview.Image().Pixels();
        // Cleared means one flat colour, whatever it is: all pixels equal the first.
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), pixels.front()), static_cast<long>(pixels.size()));
        continue;
      }
      EXPECT_TRUE(d.ImagePreview.Visible());
      EXPECT_EQ(d.ImagePreview.ClientWidthPixels(), c.width);
      EXPECT_EQ(d.ImagePreview.ClientHeightPixels(), c.height);
      // Positions are in twips and may fall on half a pixel: for 40 pixels, (179 - 40) / 2 is
      // 69.5, which gives 1042.5 twips.
      EXPECT_DOUBLE_EQ(d.ImagePreview.Left(), (179 - c.width) / 2.0 * 15);
      EXPECT_DOUBLE_EQ(d.ImagePreview.Top(), (225 - c.height) / 2.0 * 15);
      // The helper picture must be let go after a preview and not held until the next one.
      EXPECT_EQ(d.PicturePreviewAux.Picture(), nullptr);
    }
  });
}

// A preview asked for while an earlier one lets events run takes over; the earlier one then
// draws nothing, so the last request is what shows.
TEST_F(ImagePickerTest, TwoQuickPreviewsDrawOnlyTheLast) {
  const std::string first = a + "/wide.jpg", second = a + "/tall.jpg";
  // The two pictures have their sides swapped, so the size of the preview box alone tells which
  // one was drawn.
  pmtest::WriteFile(first, pictest::Jpeg(pictest::Sample(60, 20)));
  pmtest::WriteFile(second, pictest::Jpeg(pictest::Sample(20, 60)));
  Play([&](frmSelectFiles& d) {
    // Queued before the first preview starts, so it runs nested inside that call, when it lets
    // events through. The second preview is then complete before the first call goes on, finds
    // another path in m_sPreviewPath and stops.
    tk::PostDeferred([&] { d.ShowPreview(second); });
    d.ShowPreview(first);
    EXPECT_EQ(d.m_sPreviewPath, second);
    EXPECT_EQ(d.ImagePreview.ClientWidthPixels(), 20);
    EXPECT_EQ(d.ImagePreview.ClientHeightPixels(), 60);
    const std::vector<uint32_t> drawn = d.ImagePreview.Image().Pixels();
    // Drawing the second picture again, alone, must give the same pixels; a difference would mean
    // that the first had left something behind.
    d.ShowPreview(second);
    EXPECT_EQ(drawn, d.ImagePreview.Image().Pixels());
  });
}

// The screen is 28800 x 16200 twips: three quarters of this main window are the room.
TEST_F(ImagePickerTest, ALargeMainWindowGrowsTheDialogAroundThePreview) {
  // The room is 12000 x 9000 twips, which is over 7200 high, so the dialog grows. The width sets
  // the limit: 12000 - 11235 gives 765 more, and the preview becomes 3445 wide and, in proportion,
  // 4338 high.
  SetMainWindowSize(16000, 12000);
  Play([](frmSelectFiles& d) {
    // What the preview gains over its base size of 2680 x 3375. The same two amounts move or
    // stretch the controls around it, so each check below is a base value plus dx or dy.
    const double dx = 3445 - 2680, dy = 4338 - 3375;
    EXPECT_DOUBLE_EQ(d.PicturePreview.Width(), 3445);
    EXPECT_DOUBLE_EQ(d.PicturePreview.Height(), 4338);
    EXPECT_DOUBLE_EQ(d.Width(), 11145 + d.FrameWidth() + dx);
    EXPECT_DOUBLE_EQ(d.Height(), 6615 + d.FrameHeight() + dy);
    EXPECT_DOUBLE_EQ(d.cmdAceptar.Left(), 8520 + dx);
    EXPECT_DOUBLE_EQ(d.cmdCancelar.Top(), 6125 + dy);
    EXPECT_DOUBLE_EQ(d.FileList.Height(), 5085 + dy);
    EXPECT_DOUBLE_EQ(d.Frame1.Height(), 6345 + dy);
    EXPECT_DOUBLE_EQ(d.cmdSubir.Top(), 4200 + dy);
    EXPECT_DOUBLE_EQ(d.cmdAddAll.Top(), 5880 + dy);
    // The icons hang from the button's new top: this one ends 80 twips above it and the next one
    // 28 higher still, so both move with dy.
    EXPECT_DOUBLE_EQ(d.ImageAddAll.Top(), 5880 + dy - 80 - d.ImageAddAll.Height());
    EXPECT_DOUBLE_EQ(d.ImageRemove.Top(), 5880 + dy - 80 - 28 - d.ImageRemove.Height());
  });
}

TEST(ImagePickerGrowth, TheDialogGrowsWithThePreviewOnlyBeyond7200Twips) {
  using SelectFilesGeometry::GrowthFor;
  struct Case {
    const char* name;
    double width, height;
    bool grows;
    double previewWidth, previewHeight, dialogWidth, dialogHeight;
  };
  // Height beyond 7200 goes to the preview, and its width follows in the proportion 2680 to 3375,
  // rounded to whole twips. At 8200 the preview is 3375 + 1000 = 4375 high and 3474 wide, so the
  // dialog gains 794 and 1000. At 12000 x 10200 the full 3000 would make it wider than the room,
  // so the width is held to 765 more and the height follows from it. At 11000 the base width of
  // 11235 does not fit, and nothing grows.
  const Case cases[] = {
      {"7200 is not enough", 20000, 7200, false, 2680, 3375, 11235, 7060},
      {"a twip more", 20000, 7201, true, 2681, 3376, 11236, 7061},
      {"taller: the height goes to the preview", 20000, 8200, true, 3474, 4375, 12029, 8060},
      {"no wider than the room", 12000, 10200, true, 3445, 4338, 12000, 8023},
      {"too narrow to grow", 11000, 10200, false, 2680, 3375, 11235, 7060},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SelectFilesGeometry::Growth growth = GrowthFor({c.width, c.height});
    EXPECT_EQ(growth.grows, c.grows);
    EXPECT_DOUBLE_EQ(growth.previewWidth, c.previewWidth);
    EXPECT_DOUBLE_EQ(growth.previewHeight, c.previewHeight);
    EXPECT_DOUBLE_EQ(growth.dialogWidth, c.dialogWidth);
    EXPECT_DOUBLE_EQ(growth.dialogHeight, c.dialogHeight);
    // Without growth both differences are 0, so a caller can add them to its layout in either
    // case.
    EXPECT_DOUBLE_EQ(growth.dx, c.previewWidth - 2680);
    EXPECT_DOUBLE_EQ(growth.dy, c.previewHeight - 3375);
  }
  // Three quarters of the main window, unless the screen is smaller.
  const SelectFilesGeometry::Room room = SelectFilesGeometry::AvailableRoom(28800, 9000, 16000, 16000);
  EXPECT_DOUBLE_EQ(room.width, 12000);
  EXPECT_DOUBLE_EQ(room.height, 9000);
}

}  // namespace
