// Editing the page list on the hidden main window with the real page list, page cache and page
// engine (pages decoded by the fake decoders): removals, deletions, renames, moves and additions
// keep the list, the panel's lines, the cache and the pages on screen in step.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MainWindowHooks.h"
#include "app/modMainStartOpen.h"
#include "core/OpenerHooks.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/PageListFixture.h"
#include "mainwindow/RecordingMain.h"
#include "manager/ManagerHooks.h"
#include "manager/frmRenameFile.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "slideshow/frmPreview.h"
#include "support/KeptAsks.h"
#include "support/ModeOverride.h"
#include "support/ScopedPathOpener.h"
#include "support/TestFolders.h"
#include "support/WatchedPageWindow.h"
#include "ui/frmResources.h"
#include "ui/modEnqueueFromExplorer.h"
#include "viewer/modPageCache.h"

namespace {

namespace fs = std::filesystem;
using Pages = std::array<int16_t, 2>;

// The pages each show of a command chose, as the engine told the window, and the page each cache
// slot held at that moment.
class PageListEditTest : public PageListEngineTest {
 protected:
  // The page on screen by the number it had when the list was made.
  static int ShownOriginal() { return CachedOriginal(modMainStart::CurrentPage[0]); }
  static std::vector<int> DropModes(frmMain& form) {
    std::vector<int> modes;
    for (tk::Control* target : form.DropTargets()) modes.push_back(target->OLEDropMode());
    return modes;
  }
  // The page list, the panel's lines, the cache and the marks of the pages on screen agree.
  void ExpectInStep() {
    const std::vector<int> order = Order();
    ASSERT_EQ(main.List_FP.ListCount(), static_cast<int>(order.size()));
    for (size_t i = 0; i < order.size(); ++i)
      EXPECT_EQ(main.List_FP.List(static_cast<int>(i)), std::to_string(i + 1) + ": p" + std::to_string(order[i]));
    ExpectCacheFollowsTheList();
    std::vector<int> shown = {modMainStart::CurrentPage[0] - 1};
    if (modMainStart::CurrentPage[1] != -1) shown.push_back(modMainStart::CurrentPage[1] - 1);
    EXPECT_EQ(MarkedRows(main), shown);
  }

  // Only the pages on screen and `page` stay cached, so that a read-ahead after a command has
  // pages to read.
  static void DropCachedPagesBut(int page) {
    for (PictureCache& slot : viewer::PageCacheSlots) {
      const int held = slot.mPagNumber;
      if (held != page && held != modMainStart::CurrentPage[0] && held != modMainStart::CurrentPage[1]) slot.Reset();
    }
  }

  std::vector<Pages> chosen;
  std::vector<int> slotsAtShow;
  bool showThrows = false;
  pmtest::WatchedPageWindow choices{[this](const viewer::PagesNotice& notice) {
    if (notice.stage != viewer::PagesNotice::Stage::Chosen) return;
    chosen.push_back({notice.first, notice.second});
    slotsAtShow = SlotPages();
    if (showThrows) throw std::runtime_error("the show failed");
  }};
};

TEST_F(PageListEditTest, ARemovalShowsThePageInTheRemovedPlaceAndFromThePreviewKeepsThePicture) {
  struct Case {
    const char* name;
    int count;
    int16_t shown;
    bool doublePage;
    bool onlyCurrentRow, custom;
    int16_t customPage;
    std::vector<int> order;
    Pages current;
    int picture;  // the page shown afterwards by its first number; -1: nothing was shown again
  };
  const Case cases[] = {
      {"page 5 of 5 removed shows page 4", 5, 5, false, false, false, 0, {1, 2, 3, 4}, {4, -1}, 4},
      {"page 2 removed shows the former page 3", 5, 2, false, false, false, 0, {1, 3, 4, 5}, {2, -1}, 3},
      {"the panel's current row", 5, 3, false, true, false, 0, {1, 2, 4, 5}, {3, -1}, 4},
      {"one page of two leaves one", 2, 2, false, false, false, 0, {1}, {1, -1}, 1},
      {"a pair in a two-page list stays", 2, 1, true, false, false, 0, {1, 2}, {1, 2}, -1},
      {"a pair: the next pair takes its place", 8, 3, true, false, false, 0, {1, 2, 5, 6, 7, 8}, {3, 4}, 5},
      {"the last pair: the pair before shows", 6, 5, true, false, false, 0, {1, 2, 3, 4}, {3, 4}, 3},
      {"preview: page 3 while page 5 shows", 9, 5, false, false, true, 3, {1, 2, 4, 5, 6, 7, 8, 9}, {4, -1}, 5},
      {"preview: page 7 while page 5 shows", 9, 5, false, false, true, 7, {1, 2, 3, 4, 5, 6, 8, 9}, {5, -1}, 5},
      // Showing the same page number again would ask for a page past the list's end.
      {"preview: the shown last page itself", 5, 5, false, false, true, 5, {1, 2, 3, 4}, {4, -1}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.count, c.shown, c.doublePage);
    DropCachedPagesBut(c.picture);
    const std::vector<int> slotsBefore = SlotPages();
    chosen.clear();
    shows.clear();
    TakeDecoded();
    main.menuListFPEliminarSub(c.onlyCurrentRow, c.custom, c.customPage);
    if (c.custom) {
      EXPECT_EQ(TakeDecoded(), std::vector<std::string>{});  // the view kept its picture
    }
    const bool readAhead = lane.Queued() > 0;
    FinishReadAhead();
    EXPECT_EQ(Order(), c.order);
    EXPECT_EQ(modMainStart::CurrentPage, c.current);
    EXPECT_FALSE(main.bListBusy);
    EXPECT_TRUE(main.bListReleaseDone);
    ExpectInStep();
    if (c.picture == -1) {
      EXPECT_TRUE(chosen.empty());
      continue;
    }
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], c.current);
    // Put on screen anew, though the number shown may be the same; read ahead unless previewed.
    EXPECT_EQ(shows.size(), 1u);
    EXPECT_EQ(readAhead, !c.custom && c.order.size() > 1);
    EXPECT_EQ(ShownOriginal(), c.picture);
    // When the show begins, the removed pages' slots are empty and later pages are renumbered.
    std::set<int> removed;
    for (int page = 1; page <= c.count; ++page) {
      if (std::find(c.order.begin(), c.order.end(), page) == c.order.end()) removed.insert(page);
    }
    std::vector<int> expected;
    for (int page : slotsBefore) {
      const auto below = std::distance(removed.begin(), removed.lower_bound(page));
      expected.push_back(page == -1 || removed.contains(page) ? -1 : page - static_cast<int>(below));
    }
    EXPECT_EQ(slotsAtShow, expected);
  }
}

TEST_F(PageListEditTest, ASecondRemovalWhileTheFirstShowsItsPageDoesNothingAndAFailedShowLeavesTheListFree) {
  Open(5, 2, false);
  duringShow = [this] { main.menuListFPEliminarSub(false, false, 0); };
  main.menuListFPEliminarSub(false, false, 0);
  duringShow = nullptr;
  EXPECT_EQ(Order(), (std::vector<int>{1, 3, 4, 5}));

  showThrows = true;
  main.menuListFPBajar_Click();
  main.menuListFPEliminarSub(false, false, 0);
  showThrows = false;
  EXPECT_FALSE(main.bListBusy);
  EXPECT_TRUE(main.bListReleaseDone);
  // The list had followed the moved page chosen before the show failed, so that page went.
  EXPECT_EQ(Order(), (std::vector<int>{1, 4, 5}));
  main.menuListFPEliminarSub(false, true, 1);
  EXPECT_EQ(Order(), (std::vector<int>{4, 5}));
}

// In double page the show of the pressed page marks its pair; the pop-up's remove still takes the
// page it was opened on.
TEST_F(PageListEditTest, ThePopupsRemoveTakesTheRowItOpenedOn) {
  Open(6, 1, true);
  host.OnPopup([this](tk::Menu&) { return &main.menuListFPEliminar; });
  tk::input::Reset();
  tk::input::MousePress(main.List_FP, tk::vbRightButton, 0, 5, 2 * main.List_FP.ItemHeightPixels() + 1);
  pmtest::DoKeptAsks();  // what is chosen in a pop-up is done once its press has been handled
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 4, 5, 6}));
  EXPECT_EQ(modMainStart::CurrentPage, (Pages{3, 4}));
  ExpectInStep();
}

// The question is the core's own Yes/No box, answered by the test host.
class PageListDeleteTest : public PageListEditTest {};

TEST_F(PageListDeleteTest, YesDeletesTheFileAndRemovesItsLineAndNoLeavesBoth) {
  Open(4, 2, false);
  ASSERT_EQ(main.List_FP.ListIndex(), 1);
  chosen.clear();  // the opening's own show
  host.AnswerMsgBox(tk::vbNo);
  main.menuListFPBorrarDelDisco_Click();
  EXPECT_TRUE(fs::exists(PagePath(2)));
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(main.ImageVisible.MousePointer(), tk::vbArrow);

  host.AnswerMsgBox(tk::vbYes);
  main.menuListFPBorrarDelDisco_Click();
  EXPECT_FALSE(fs::exists(PagePath(2)));
  EXPECT_EQ(Order(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(modMainStart::CurrentPage, (Pages{2, -1}));
  EXPECT_NE(main.ImageVisible.MousePointer(), tk::vbHourglass);
  ExpectInStep();
  ASSERT_EQ(host.MsgBoxes().size(), 2u);
  EXPECT_NE(host.MsgBoxes()[1].prompt.find(PagePath(2)), std::string::npos);
}

// As root the modes are set aside for the test, so a read-only folder refuses as it does a user.
TEST_F(PageListDeleteTest, AFileTheSystemRefusesToDeleteKeepsItsLineAndIsToldWithItsReason) {
  struct Case {
    const char* name;
    int locked;  // the page whose file lies in a read-only folder
    std::vector<int> order;
    size_t questions;
    std::vector<int> gone;
  };
  pmtest::ModesEnforced modes;
  if (!modes.Active()) GTEST_SKIP() << "the folder modes do not bind this process";
  const Case cases[] = {
      // The panel's caret stands on the pair's second row, whose file stays: the line that goes
      // is the one of the file that went.
      {"the pair's second file: only the first page's line goes", 4, {1, 2, 4, 5, 6}, 2, {3}},
      {"the first file: nothing goes and the second is not asked", 3, {1, 2, 3, 4, 5, 6}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(6, 3, true);
    EXPECT_EQ(main.List_FP.ListIndex(), 3);
    const std::string folder = fs::path(PagePath(1)).parent_path().string() + "/locked";
    const std::string lockedPath = folder + "/p" + std::to_string(c.locked) + ".jpg";
    fs::create_directory(folder);
    fs::rename(PagePath(c.locked), lockedPath);
    modMainStart::IFileList& list = modMainStart::FileList();
    list.RemoveItem(c.locked - 1);
    list.AddItem(lockedPath, c.locked - 1);
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    const size_t boxes = host.MsgBoxes().size();
    for (size_t i = 0; i < c.questions; ++i) host.AnswerMsgBox(tk::vbYes);
    host.AnswerMsgBox(tk::vbOK);
    main.menuListFPBorrarDelDiscoSub(false, false, 0);
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(Order(), c.order);
    EXPECT_TRUE(fs::exists(lockedPath));
    for (int page : c.gone) EXPECT_FALSE(fs::exists(PagePath(page)));
    ASSERT_EQ(host.MsgBoxes().size(), boxes + c.questions + 1);
    const tk::TestHost::MsgBoxCall& told = host.MsgBoxes().back();
    EXPECT_EQ(told.prompt, "The file " + lockedPath + " could not be deleted: Permission denied");
    EXPECT_EQ(told.title, AppLanguage.GetString("ERROR"));
    EXPECT_EQ(main.List_FP.ListCount(), static_cast<int>(c.order.size()));
    ExpectCacheFollowsTheList();
  }
}

TEST_F(PageListEditTest, TheRenameDialogGetsTheShownPageThenItsPartnerOrThePreviewsPageOrAll) {
  struct Case {
    const char* name;
    bool doublePage;
    modMainStart::OpenModes openMode;
    std::function<void(frmMain&)> command;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"the panel's item: the shown page",
       false,
       modMainStart::OpenModes::Images,
       [](frmMain& m) { m.menuListFPRenameImage_Click(); },
       {"2 over frmMain"}},
      {"the shortcut on a shown pair: its first page, then its second",
       true,
       modMainStart::OpenModes::Images,
       [](frmMain& m) { m.menuListFPRenameImageSub(false, false); },
       {"2 over frmMain", "3 over frmMain"}},
      {"the panel's item on a pair: one page",
       true,
       modMainStart::OpenModes::Images,
       [](frmMain& m) { m.menuListFPRenameImage_Click(); },
       {"2 over frmMain"}},
      {"rename all, once",
       true,
       modMainStart::OpenModes::Images,
       [](frmMain& m) { m.menuListFPRenameImageAll_Click(); },
       {"all 2 over frmMain"}},
      {"the preview's page",
       true,
       modMainStart::OpenModes::Images,
       [](frmMain& m) { m.menuListFPRenameImageSub(true, false, true, 6); },
       {"5 over frmMain"}},
      {"in an archive nothing is renamed",
       false,
       modMainStart::OpenModes::Archive,
       [](frmMain& m) { m.menuListFPRenameImageSub(false, false); },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(6, 3, c.doublePage);
    modMainStart::OpenMode = c.openMode;
    // The rename dialog notes the page and the rename-all flag it is given, and is cancelled.
    std::vector<std::string> shown;
    for (size_t i = 0; i < c.shown.size(); ++i) {
      host.OnModal<frmRenameFile>([&shown](frmRenameFile& dialog) {
        shown.push_back(std::string(modMainStart::RenameAllRequested ? "all " : "") +
                        std::to_string(modMainStart::RenameTarget) + " over " + dialog.Owner()->Name());
        dialog.cmdCancelar.SetValue(true);
      });
    }
    c.command(main);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(DropModes(main), (std::vector<int>{1, 1, 1, 1}));  // the pause was resumed
  }
}

TEST_F(PageListEditTest, APageMovesOnePlaceAndAPairByAWholePairWhileThereIsRoomAndShowsAgain) {
  struct Case {
    const char* name;
    int count;
    int16_t shown;
    bool doublePage, later;
    std::vector<int> order;
    Pages current;
    int picture;  // the page shown afterwards by its first number
  };
  const Case cases[] = {
      {"a pair at lines 0-1 does not move earlier", 6, 1, true, false, {1, 2, 3, 4, 5, 6}, {1, 2}, 1},
      // Page 1 of pairs that start at even pages shows alone.
      {"a pair at lines 1-2 moves to 0-1", 6, 2, true, false, {2, 3, 1, 4, 5, 6}, {1, -1}, 2},
      {"a pair whose second line is the last does not move later", 6, 5, true, true, {1, 2, 3, 4, 5, 6}, {5, 6}, 5},
      // The pair is asked for at page 5; with pairs starting at even pages 4 and 5 show.
      {"a pair with exactly one line after it moves one place", 6, 4, true, true, {1, 2, 3, 6, 4, 5}, {4, 5}, 6},
      {"a pair with room moves by a whole pair", 8, 3, true, true, {1, 2, 5, 6, 3, 4, 7, 8}, {5, 6}, 3},
      {"a page moves one place earlier", 5, 3, false, false, {1, 3, 2, 4, 5}, {2, -1}, 3},
      {"a page moves one place later", 5, 3, false, true, {1, 2, 4, 3, 5}, {4, -1}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.count, c.shown, c.doublePage);
    const std::vector<int> before = Order();
    chosen.clear();
    shows.clear();
    if (c.later)
      main.menuListFPBajar_Click();
    else
      main.menuListFPSubir_Click();
    FinishReadAhead();
    EXPECT_EQ(Order(), c.order);
    EXPECT_EQ(modMainStart::CurrentPage, c.current);
    EXPECT_FALSE(main.bListBusy);
    ExpectInStep();
    if (c.order == before) {
      EXPECT_TRUE(chosen.empty());
      continue;
    }
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], c.current);
    EXPECT_EQ(shows.size(), 1u);
    EXPECT_EQ(ShownOriginal(), c.picture);
  }
}

// The path opener, its hooks and the image queue's timer for real.
class PageListAddTest : public PageListEditTest {
 protected:
  // A page file written into the pages' folder; its picture is page `number`'s.
  std::string PageFile(int number) const {
    const std::string path = fs::path(PagePath(1)).replace_filename("p" + std::to_string(number) + ".jpg");
    EXPECT_TRUE(pmtest::WriteFile(path, pagetest::PageBytes(10, 10 + number, "p" + std::to_string(number))));
    return path;
  }
  app::MainWindowOpenerHooks opener;
  core::ScopedOpenerHooks openerInstalled{opener};
  app::ProgramPathOpener paths;
  core::ScopedPathOpenerHooks pathsInstalled{paths};
};

TEST_F(PageListAddTest, ChosenImagesGoInAfterTheShownPageAndNothingIsLeftAdding) {
  Open(4, 3, false);
  const std::string added = PageFile(40);
  host.AnswerOpenFile({true, {added}, 1});
  main.menuListFPAddImage_Click();
  FinishReadAhead();
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 40, 4}));
  EXPECT_FALSE(modMainStart::AddingToList);
  EXPECT_TRUE(modMainStart::QueuedOpenPath.empty());
  ExpectCacheFollowsTheList();

  // Cancelled, and an opener that fails: later images are appended again.
  modMainStart::QueuedOpenPath = added;
  host.AnswerOpenFile({});
  main.menuListFPAddImage_Click();
  EXPECT_FALSE(modMainStart::AddingToList);
  EXPECT_TRUE(modMainStart::QueuedOpenPath.empty());
  {
    pmtest::ScopedPathOpener failing{
        [](const std::string&, bool, bool, int32_t, int16_t, bool) { throw std::runtime_error("no"); }};
    host.AnswerOpenFile({true, {added}, 1});
    main.menuListFPAddImage_Click();
  }
  EXPECT_FALSE(modMainStart::AddingToList);
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 40, 4}));
}

// Inside the preview's own pause a command's pause and resume only count: the preview's drops
// stay refused, and its end gives back the slideshow and the hand-off receiver it took.
TEST_F(PageListDeleteTest, ACommandFromThePreviewLeavesThePreviewsPauseInForce) {
  app::MainWindowOpenerHooks opener;
  core::ScopedOpenerHooks openerInstalled{opener};
  Open(5, 2, false);
  modEnqueueFromExplorer::StoreActiveWindowHandleIfNone(main.hWnd());
  main.menuAutoShow.SetChecked(false);
  main.menuAutoShow_Click();
  tk::TimerControl& slideshow = tk::FormOf<frmResources>().TimerAutoShow;
  ASSERT_TRUE(slideshow.Enabled());

  std::vector<int> dropsInside;
  bool slideshowInside = true;
  std::intptr_t receiverInside = -1;
  host.OnModal<frmPreview>([&](frmPreview& preview) {
    host.AnswerMsgBox(tk::vbYes);
    main.menuListFPBorrarDelDiscoSub(false, true, 4);
    host.OnModal<frmRenameFile>([](frmRenameFile& dialog) { dialog.cmdCancelar.SetValue(true); });
    main.menuListFPRenameImageSub(true, false, true, 2);
    dropsInside = DropModes(main);
    slideshowInside = slideshow.Enabled();
    receiverInside = modEnqueueFromExplorer::ReadActiveWindowHandle();
    tk::Unload(preview);
  });
  main.mnuPreviews_Click();
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(modMainStart::CurrentPage, (Pages{2, -1}));
  EXPECT_EQ(dropsInside, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_FALSE(slideshowInside);
  EXPECT_EQ(receiverInside, 0);
  EXPECT_EQ(DropModes(main), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_TRUE(slideshow.Enabled());
  EXPECT_TRUE(main.menuAutoShow.Checked());
  EXPECT_EQ(modEnqueueFromExplorer::ReadActiveWindowHandle(), main.hWnd());
}

// The real rename dialog over the main window: the panel's lines and the caption take the names.
TEST_F(PageListEditTest, RenamingAllPagesShowsTheNewNamesInThePanelAndTheCaption) {
  app::MainWindowManagerHooks managerHooks;
  manager::ScopedManagerHooks useManager{managerHooks};
  Open(3, 2, false);
  host.OnModal<frmRenameFile>([](frmRenameFile& dialog) {
    dialog.txtNewName.SetText("n");
    dialog.cmdAceptar.SetValue(true);
  });
  main.menuListFPRenameImageAll_Click();
  std::vector<std::string> lines;
  for (int row = 0; row < main.List_FP.ListCount(); ++row) lines.push_back(main.List_FP.List(row));
  EXPECT_EQ(lines, (std::vector<std::string>{"1: n1", "2: n2", "3: n3"}));
  EXPECT_TRUE(fs::exists(fs::path(modMainStart::FileList().List(1)).parent_path() / "n2.jpg"));
  EXPECT_NE(main.Caption().find("n2.jpg"), std::string::npos) << main.Caption();
}

// The pop-up's items with the caller table's arguments; the extract items only while extracting is
// enabled.
TEST_F(MainWindowTest, TheListsPopupItemsReachTheirCommands) {
  tk::DestroyAllForms();
  RecordingMain& form = tk::FormOf<RecordingMain>();
  tk::Load(form);
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  struct Case {
    const char* name;
    std::function<void()> choose;
    bool extractEnabled;
    const char* calls;
  };
  const auto click = [](tk::Menu& item) { return [&item] { item.Click(); }; };
  const Case cases[] = {
      {"remove", click(form.menuListFPEliminar), true, "menuListFPEliminarSub T F 0"},
      {"delete", click(form.menuListFPBorrarDelDisco), true, "menuListFPBorrarDelDiscoSub T F 0"},
      {"rename", click(form.menuListFPRenameImage), true, "menuListFPRenameImageSub T F F 0"},
      {"rename all", click(form.menuListFPRenameImageAll), true, "menuListFPRenameImageSub F T F 0"},
      {"add images", click(form.menuListFPAddImage), true, "MenuUnaImagen_Click"},
      {"extract", click(form.menuListFPExtraer), true, "menuExtraerACarpeta_Click"},
      {"extract while extracting is disabled", click(form.menuListFPExtraer), false, ""},
      {"quick extraction", [&form] { form.frmMain::menuListFPExtraerDirect_click(); }, true, "RunExtractCommand T"},
      {"quick extraction while extracting is disabled", [&form] { form.frmMain::menuListFPExtraerDirect_click(); },
       false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.calls.clear();
    form.menuExtraerACarpeta.SetEnabled(c.extractEnabled);
    c.choose();
    EXPECT_EQ(form.Calls(), c.calls);
  }
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;  // adding images needs a list of images
  form.calls.clear();
  form.menuListFPAddImage_Click();
  EXPECT_EQ(form.Calls(), "");
}

}  // namespace
