// The open commands, drops and the next comic through the real path and folder openers and the
// page engine, on files made for the test (pages decoded by the fake decoders).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/MainWindowHooks.h"
#include "app/modMainStartOpen.h"
#include "containers/ZipProgramMessages.h"
#include "containers/modManageCompressFiles.h"
#include "core/ConfigSlotNames.h"
#include "core/CoreHooks.h"
#include "core/OpenerHooks.h"
#include "core/modMainStartState.h"
#include "core/modShortcutKeys.h"
#include "imaging/PictureCache.h"
#include "mainwindow/MainWindowEngineFixture.h"
#include "manager/ManagerHooks.h"
#include "manager/StoreFiles.h"
#include "manager/frmFileInfoOutput.h"
#include "manager/frmRenameFile.h"
#include "manager/frmSearchCb.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "support/EachTurn.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"
#include "viewer/modPageCache.h"
#include "viewer/modShowPage.h"
#include "viewer/modViewerState.h"

namespace {

class OpenForRealTest : public pagetest::RealOpenersTest {
 protected:
  ~OpenForRealTest() override { modSearchCache::ResetSearchCacheState(); }

  // The comic manager's stores (ratings, reading positions) in the test's folder.
  void UseOwnStores() const {
    modMainStart::AppConfig.ConfigFile.b_SetPath(folder + "/pelmorad.cfg", false, true);
    modSearchCache::ResetSearchCacheState();
  }
  // The asks kept, the read-ahead and what waits for the top of the event loop, done.
  void Settle() {
    RunOut();
    tk::DoEvents();
    RunOut();
  }
  // Runs `during` at a turn of events inside the next show, whose page's decode waits for it.
  void DuringNextShow(std::function<void()> during) {
    decoders.Hold();
    RunInShow(std::move(during), 0);
  }
  // The show not yet under way is waited for, a turn of events at a time.
  void RunInShow(std::function<void()> during, int turns) {
    tk::PostDeferred([this, during = std::move(during), turns]() mutable {
      if (!viewer::ShowingPage && turns < 10000) return RunInShow(std::move(during), turns + 1);
      EXPECT_TRUE(viewer::ShowingPage);
      during();
      decoders.Release();
    });
  }
  // The prompts of the boxes shown since the `before`-th.
  std::vector<std::string> BoxesSince(size_t before) const {
    std::vector<std::string> prompts;
    for (size_t i = before; i < host.MsgBoxes().size(); ++i) prompts.push_back(host.MsgBoxes()[i].prompt);
    return prompts;
  }

  // The page list's full paths.
  static std::vector<std::string> Pages() {
    std::vector<std::string> pages;
    for (int32_t i = 0; i < modMainStart::FileList().ListCount(); ++i)
      pages.push_back(modMainStart::FileList().List(i));
    return pages;
  }

  // A folder's pages are being listed: the first has been found.
  static bool Listing() { return tk::FormOf<frmResources>().ListInputAux.ListCount() > 0; }
  // A picture page the fake decoders read, at a path below the test's folder.
  std::string Picture(const std::string& name, int height = 20) const {
    const std::string path = folder + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(pmtest::WriteFile(path, pagetest::PageBytes(10, height, name)));
    return path;
  }
  // A comic archive made afresh by the zip program with `pages` picture pages, named `prefix` and
  // their number.
  std::string Comic(const std::string& name, int pages, const std::string& prefix = "0") const {
    std::filesystem::remove(folder + "/" + name);
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 1; i <= pages; ++i) {
      const std::string page = prefix + std::to_string(i) + ".jpg";
      entries.emplace_back(page, pagetest::PageBytes(10, 10 + i, name + page));
    }
    return ZipArchive(folder + "/" + name, entries);
  }
};

TEST_F(OpenForRealTest, ThreeImagesChosenWhileImagesAreOpenJoinTheListAndTheFirstShows) {
  MakeImageList(2);
  opener.StartViewingList(1, false);
  ASSERT_EQ(modMainStart::CurrentPage[0], 1);
  const std::vector<std::string> chosen = {Picture("c.jpg"), Picture("d.jpg"), Picture("e.jpg")};
  host.AnswerOpenFile({true, chosen, 1});
  main.MenuUnaImagen_Click();
  EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Images);
  EXPECT_EQ(Pages(), (std::vector<std::string>{PagePath(1), PagePath(2), chosen[0], chosen[1], chosen[2]}));
  EXPECT_EQ(modMainStart::CurrentPage[0], 3);
}

// Escape stops a folder being listed at once, though the document being opened holds the reader's
// other input back until it is shown.
TEST_F(OpenForRealTest, EscapeStopsAFolderBeingListed) {
  const std::string top = Picture("listed/1.jpg");
  Picture("listed/sub/2.jpg");
  bool pressed = false;
  const pmtest::EachTurn escape([&] {
    if (pressed || !Listing()) return;
    pressed = true;
    int key = tk::vk::kEscape, shift = 0;
    main.Form_KeyDown(key, shift);
  });
  app::OpenPath(folder + "/listed", true, false, modMainStart::kLastPath, 1, false);
  EXPECT_TRUE(pressed);
  EXPECT_EQ(Pages(), std::vector<std::string>{top});
}

// The window closed while a folder is listed stops the listing and goes once the opening has
// ended, showing nothing more: its closing steps never run inside the opening.
TEST_F(OpenForRealTest, TheWindowClosedWhileAFolderIsListedGoesOnceTheListingHasStopped) {
  struct Road {
    const char* name;
    std::function<void(frmMain&)> act;
  };
  const Road roads[] = {
      {"the window's close", [](frmMain& m) { tk::Unload(m, tk::vbFormControlMenu); }},
      {"File > Exit", [](frmMain& m) { tk::input::Command(m.MenuSalir); }},
  };
  std::string listed;
  const Road opens[] = {
      {"opened as a path",
       [&listed](frmMain&) { app::OpenPath(listed, true, false, modMainStart::kLastPath, 1, false); }},
      {"opened as a folder", [&](frmMain&) { paths.OpenFolder(listed, "", true, false, modMainStart::kLastPath); }},
  };
  int round = 0;
  for (const Road& open : opens) {
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(road.name) + ", " + open.name);
      // A folder of its own, so that nothing of the round before passes for this one's list.
      const std::string name = "listed" + std::to_string(++round);
      listed = folder + "/" + name;
      const std::string top = Picture(name + "/1.jpg");
      Picture(name + "/sub/2.jpg");
      tk::Load(main);
      tk::FormOf<frmResources>().ListInputAux.Clear();
      size_t showsBefore = 0;
      bool closed = false;
      const pmtest::EachTurn close([&] {
        if (closed || !Listing()) return;
        closed = true;
        showsBefore = shows.size();
        road.act(main);
        EXPECT_TRUE(main.IsLoaded());
      });
      open.act(main);
      EXPECT_TRUE(closed);
      EXPECT_EQ(Pages(), std::vector<std::string>{top});
      EXPECT_EQ(shows.size(), showsBefore);
      RunOut();
      EXPECT_FALSE(main.IsLoaded());
    }
  }
}

TEST_F(OpenForRealTest, ADroppedFolderIsReadWithItsSubfolders) {
  const std::string top = Picture("dropped/a.jpg"), below = Picture("dropped/inner/b.jpg");
  tk::input::Drop(main.pctImageVisible, {folder + "/dropped"}, tk::vbLeftButton, 0, 1, 1);
  EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Images);
  EXPECT_EQ(Pages(), (std::vector<std::string>{top, below}));
  EXPECT_EQ(modMainStart::CurrentPage[0], 1);
}

TEST_F(OpenForRealTest, OfTwoDroppedComicsTheSecondStaysOpen) {
  const std::string first = Comic("first.cbz", 2), second = Comic("second.cbz", 3);
  tk::input::Drop(main, {first, second}, tk::vbLeftButton, 0, 1, 1);
  EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Archive);
  EXPECT_EQ(modMainStart::FileList().Tag(), second);
  EXPECT_EQ(modMainStart::FileList().ListCount(), 3);
  EXPECT_EQ(modMainStart::CurrentPage[0], 1);
  EXPECT_FALSE(modMainStart::DropInProgress);
}

// The neighbour that cannot be opened is told by the opener; the comic open until then stays.
TEST_F(OpenForRealTest, TheNextComicOpensAndOneThatCannotBeReadLeavesTheOpenOne) {
  const std::string vol1 = Comic("Vol 1.cbz", 2), vol2 = Comic("Vol 2.cbz", 3);
  app::OpenPath(vol1, true, false, modMainStart::kLastPath, 1, false);
  ASSERT_EQ(modMainStart::FileList().Tag(), vol1);
  main.mnuNextCBFile_Click();
  EXPECT_EQ(modMainStart::FileList().Tag(), vol2);
  EXPECT_EQ(modMainStart::FileList().ListCount(), 3);

  pmtest::WriteFile(folder + "/Vol 3.cbz", "not an archive");
  host.AnswerMsgBox(tk::vbOK);
  main.mnuNextCBFile_Click();
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_NE(host.MsgBoxes()[0].prompt.find("Vol 3.cbz"), std::string::npos) << host.MsgBoxes()[0].prompt;
  EXPECT_EQ(modMainStart::FileList().Tag(), vol2);
  EXPECT_EQ(modMainStart::FileList().ListCount(), 3);
  EXPECT_FALSE(modMainStart::OpenedByNextPrevFile);
}

// The viewer reads the open archive's pages by its path: a rename in the comic manager hands it
// the new one.
TEST_F(OpenForRealTest, AComicRenamedInTheManagerWhileOpenKeepsShowingItsPages) {
  UseOwnStores();
  const std::string comic = Comic("story.cbz", 4), renamed = folder + "/renamed.cbz";
  app::OpenPath(comic, true, false, modMainStart::kLastPath, 1, false);
  ASSERT_EQ(modMainStart::FileList().Tag(), comic);
  pmtest::WriteFile(
      folder + "/" + manager::kSearchCacheFileName,
      "3\r\n" + folder + "\r\n" + comic + "*" + modManageCompressFiles::GetFileQuickIdText(comic) + "\r\n");
  app::MainWindowManagerHooks managerHooks;
  manager::ScopedManagerHooks useManager{managerHooks};
  frmSearchCb& window = tk::FormOf<frmSearchCb>();
  tk::Load(window);
  window.listVisible.SetListIndex(0);
  host.OnModal<frmRenameFile>([](frmRenameFile& dialog) {
    dialog.txtNewName.SetText("renamed");
    dialog.cmdAceptar.SetValue(true);
  });
  window.mnuRename.Raise(window.mnuRename.Click);
  tk::Unload(window);

  EXPECT_FALSE(std::filesystem::exists(comic));
  EXPECT_EQ(modMainStart::FileList().Tag(), renamed);
  TakeDecoded();
  EXPECT_TRUE(viewer::ShowPage(3));
  EXPECT_EQ(modMainStart::CurrentPage[0], 3);
  EXPECT_EQ(TakeDecoded().size(), 1u);
  EXPECT_EQ(modMainStart::FileList().ListCount(), 4);
  EXPECT_TRUE(host.MsgBoxes().empty());
}

// A shorter comic renamed over the open one: the page it lacks says that the comic changed, which
// is listed again once the show has ended (never inside it, where double pages weigh the pages of a
// pair before the show begins) and shows its last page, the nearest to the one asked for, its
// caption settled.
TEST_F(OpenForRealTest, AComicRenamedOverByAShorterOneIsListedAgain) {
  modShortcutKeys::BuildShortcutTables();
  // The next round leaves the comic at its last page: it is marked finished, unasked.
  UseOwnStores();
  SetSlot(cfg::kAskRatingSlot, "0");
  for (const bool doublePages : {false, true}) {
    SCOPED_TRACE(doublePages ? "double pages, spreads looked for" : "single pages");
    SetSlot(cfg::kSpreadDetectionSlot, doublePages ? "1" : "0");
    if (main.menuDoublePage.Checked() != doublePages) main.menuDoublePage_Click();
    // Pages far from the first, whose shapes double pages have not weighed yet.
    const std::string comic = Comic("comic.cbz", 30);
    app::OpenPath(comic, true, false, modMainStart::kLastPath, 1, false);
    RunOut();
    ASSERT_EQ(modMainStart::FileList().ListCount(), 30);
    std::filesystem::rename(Comic("shorter.cbz", 3), comic);
    const size_t boxes = host.MsgBoxes().size();
    host.AnswerMsgBox(tk::vbOK);
    viewer::ShowPage(15);
    EXPECT_EQ(modMainStart::FileList().ListCount(), 30) << "listed again inside the show";
    // The listing waits for the show's end.
    Settle();
    ASSERT_EQ(host.MsgBoxes().size(), boxes + 1);
    EXPECT_EQ(host.MsgBoxes().back().prompt, "comic.cbz has changed on disk: its pages are listed again.");
    EXPECT_EQ(modMainStart::FileList().Tag(), comic);
    EXPECT_EQ(modMainStart::FileList().ListCount(), 3);
    EXPECT_EQ(std::max(modMainStart::CurrentPage[0], modMainStart::CurrentPage[1]), 3);
    EXPECT_NE(main.Caption().find("3/3 "), std::string::npos) << main.Caption();
    EXPECT_EQ(main.Caption().find("LOADING"), std::string::npos) << main.Caption();
  }
}

// The comic renamed over by one with the same pages under other names while the reader turns on:
// after the one box it is listed again at the page his keys asked for, by its number, the turns
// asked meanwhile (while a page decodes, or while the listing waits) going on from there.
TEST_F(OpenForRealTest, AComicRenamedOverIsListedAgainAtThePageTheKeysAskedFor) {
  modShortcutKeys::BuildShortcutTables();
  const auto fourPageDowns = [this] {
    for (int i = 0; i < 4; ++i) tk::input::KeyDown(main, tk::vk::kPageDown, 0);
  };
  for (const bool duringFirstPage : {true, false}) {
    SCOPED_TRACE(duringFirstPage ? "the keys while page 1 decodes, the comic renamed over meanwhile"
                                 : "the keys one after another, the comic renamed over before them");
    const std::string comic = Comic("c.cbz", 12), other = Comic("other.cbz", 12, "q");
    const size_t boxes = host.MsgBoxes().size();
    host.AnswerMsgBox(tk::vbOK);
    if (duringFirstPage) {
      DuringNextShow([&] {
        std::filesystem::rename(other, comic);
        fourPageDowns();
      });
      app::OpenPath(comic, true, false, modMainStart::kLastPath, 1, false);
    } else {
      app::OpenPath(comic, true, false, modMainStart::kLastPath, 1, false);
      RunOut();
      std::filesystem::rename(other, comic);
      fourPageDowns();
    }
    Settle();
    ASSERT_EQ(host.MsgBoxes().size(), boxes + 1);
    EXPECT_EQ(host.MsgBoxes().back().prompt, "c.cbz has changed on disk: its pages are listed again.");
    EXPECT_EQ(modMainStart::FileList().Tag(), comic);
    EXPECT_EQ(ListNames().front(), "q1.jpg");
    EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{5, -1}));
    EXPECT_EQ(ShownHeight(), 15);
    EXPECT_NE(main.Caption().find("q5.jpg  5/12 "), std::string::npos) << main.Caption();
  }
}

// At the last page, a change on disk met by Page Up: the comic, listed again, shows the page asked
// for, and none of the steps of leaving it runs: no rating question, nothing counted as opened.
TEST_F(OpenForRealTest, AComicListedAgainAtItsLastPageIsNotLeft) {
  modShortcutKeys::BuildShortcutTables();
  UseOwnStores();
  SetSlot(cfg::kAskRatingSlot, "1");
  const std::string comic = Comic("d.cbz", 10), other = Comic("other.cbz", 10, "q");
  app::OpenPath(comic, true, false, modMainStart::kLastPath, 1, false);
  RunOut();
  tk::input::KeyDown(main, tk::vk::kEnd, 0);
  RunOut();
  ASSERT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{10, -1}));
  // Page 9, read behind, leaves the cache: Page Up reads it from the archive.
  for (PictureCache& slot : viewer::PageCacheSlots) {
    if (slot.mPagNumber == 9) slot.Reset();
  }
  std::filesystem::rename(other, comic);
  const int32_t comicsOpened = modMainStart::SessionComicsOpened;
  const size_t boxes = host.MsgBoxes().size();
  host.AnswerMsgBox(tk::vbOK);
  tk::input::KeyDown(main, tk::vk::kPageUp, 0);
  Settle();
  ASSERT_EQ(host.MsgBoxes().size(), boxes + 1);
  EXPECT_EQ(host.MsgBoxes().back().prompt, "d.cbz has changed on disk: its pages are listed again.");
  EXPECT_EQ(std::count(host.ModalsShown().begin(), host.ModalsShown().end(), "frmAskRating"), 0);
  EXPECT_EQ(modMainStart::SessionComicsOpened, comicsOpened);
  EXPECT_EQ(ListNames().back(), "q10.jpg");
  EXPECT_EQ(modMainStart::CurrentPage, (std::array<int16_t, 2>{9, -1}));
  EXPECT_NE(main.Caption().find("q9.jpg  9/10 "), std::string::npos) << main.Caption();
}

// The open comic's file removed while pages are asked of it: its going is told once, however many
// shows meet it (each turn kept in double pages is shown); back and gone again, it is told again.
TEST_F(OpenForRealTest, AComicRemovedWhilePagesAreAskedOfItIsToldGoneOnce) {
  modShortcutKeys::BuildShortcutTables();
  SetSlot(cfg::kSpreadDetectionSlot, "0");
  const std::string gone = "s.cbz not found";
  for (const bool doublePages : {false, true}) {
    SCOPED_TRACE(doublePages ? "double pages" : "single pages");
    if (main.menuDoublePage.Checked() != doublePages) main.menuDoublePage_Click();
    const std::string comic = Comic("s.cbz", 8);
    const std::string bytes = pmtest::ReadFile(comic);
    const size_t boxes = host.MsgBoxes().size();
    host.AnswerMsgBox(tk::vbOK);
    host.AnswerMsgBox(tk::vbOK);
    app::OpenPath(comic, true, false, modMainStart::kLastPath, 1, false);
    RunOut();
    // Page Up x3 while the last page decodes, then the file goes; later a key more.
    DuringNextShow([&] {
      for (int i = 0; i < 3; ++i) tk::input::KeyDown(main, tk::vk::kPageUp, 0);
      std::filesystem::remove(comic);
    });
    tk::input::KeyDown(main, tk::vk::kEnd, 0);
    RunOut();
    tk::input::KeyDown(main, tk::vk::kPageUp, 0);
    RunOut();
    EXPECT_EQ(BoxesSince(boxes), std::vector<std::string>{gone});
    // Back, and gone again.
    ASSERT_TRUE(pmtest::WriteFile(comic, bytes));
    tk::input::KeyDown(main, tk::vk::kHome, 0);
    RunOut();
    std::filesystem::remove(comic);
    tk::input::KeyDown(main, tk::vk::kPageDown, 0);
    RunOut();
    EXPECT_EQ(BoxesSince(boxes), (std::vector<std::string>{gone, gone}));
  }
}

// A comic emptied in place while open keeps its pages: the read-ahead passes over them quietly, the
// page asked for says why the file cannot be read and stays in the list, and once the file is
// filled again every page reads.
TEST_F(OpenForRealTest, AComicEmptiedWhileOpenKeepsItsPagesAndReadsThemOnceFilledAgain) {
  const std::string comic = Comic("t.cbz", 4);
  const std::string bytes = pmtest::ReadFile(comic);
  app::OpenPath(comic, true, false, modMainStart::kLastPath, 1, false);
  RunOut();
  ASSERT_EQ(modMainStart::CurrentPage[0], 1);
  ASSERT_TRUE(HeldPages().count(2));
  std::filesystem::resize_file(comic, 0);
  // Page 2 was read ahead; the read-ahead goes on to page 3.
  EXPECT_TRUE(viewer::ShowPage(2));
  RunOut();
  EXPECT_TRUE(host.MsgBoxes().empty());
  EXPECT_EQ(modMainStart::FileList().ListCount(), 4);
  host.AnswerMsgBox(tk::vbOK);
  EXPECT_FALSE(viewer::ShowPage(3));
  RunOut();
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, comic + ": Unknown file format");
  EXPECT_EQ(modMainStart::FileList().ListCount(), 4);
  EXPECT_EQ(modMainStart::CurrentPage[0], 2);

  ASSERT_TRUE(pmtest::WriteFile(comic, bytes));
  for (const int16_t page : {3, 4, 1}) {
    EXPECT_TRUE(viewer::ShowPage(page));
    RunOut();
    EXPECT_EQ(modMainStart::CurrentPage[0], page);
  }
  EXPECT_EQ(modMainStart::FileList().ListCount(), 4);
  EXPECT_EQ(host.MsgBoxes().size(), 1u);
}

// With "show file info" ticked, a comic whose ComicInfo.xml says something opens its information
// window over the main window; the main window's drops are off only while it is open.
TEST_F(OpenForRealTest, AComicWithItsInfoShowsTheInformationWindowWhenAsked) {
  app::MainWindowCoreHooks core;
  core::ScopedCoreHooks coreInstalled(core);
  app::MainWindowManagerHooks manager;
  manager::ScopedManagerHooks managerInstalled(manager);
  main.mnuShowFileInfo.SetChecked(true);
  const std::string comic =
      ZipArchive(folder + "/Noir.cbz",
                 {{"01.jpg", pagetest::PageBytes(10, 11, "a")},
                  {"ComicInfo.xml",
                   "<?xml version=\"1.0\"?>\n<ComicInfo><Writer>Ann Writer</Writer><Year>1999</Year><Month>4</Month>"
                   "<Genre>Noir</Genre></ComicInfo>\n"}});
  host.OnModal<frmFileInfoOutput>([this](frmFileInfoOutput& window) {
    EXPECT_EQ(window.Owner(), &main);
    EXPECT_EQ(window.lblFilename.Caption(), "Noir.cbz");
    EXPECT_EQ(window.lblAuthorInput.Caption(), "Ann Writer");
    EXPECT_EQ(window.lblDateInput.Caption(), "1999-4");
    EXPECT_EQ(window.lblTypeInput.Caption(), "Noir");
    EXPECT_EQ(main.OLEDropMode(), 0);
    window.cmdAceptar.SetValue(true);
  });
  app::OpenPath(comic, false, false, modMainStart::kLastPath, 1, false);
  EXPECT_EQ(host.ModalsShown(), std::vector<std::string>{"frmFileInfoOutput"});
  EXPECT_EQ(main.OLEDropMode(), 1);
  EXPECT_EQ(modMainStart::FileList().ListCount(), 1);
}

}  // namespace
