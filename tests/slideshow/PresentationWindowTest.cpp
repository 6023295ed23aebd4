// The thumbnails window's page menu over a main window that records its page commands, its
// presentation mode, and the presentation player and time editor it and the video dialog open.
#include <string>
#include <vector>

#include "containers/PresentationPreviewHooks.h"
#include "containers/jobs/modProcessProgress.h"
#include "platform/win32/LocaleInfo.h"
#include "slideshow/PresentationPreview.h"
#include "slideshow/PreviewWindowFixture.h"
#include "slideshow/frmPreviewPres.h"

namespace {

using namespace preview_test;

// The page-list commands as calls in a log; removal takes the page out of the list.
class RecordingMain : public NavigationMain {
 public:
  // Points at the fixture's log and is not owned. It is null until OpenMain sets it, so no command
  // may run before that.
  std::vector<std::string>* calls = nullptr;

  void menuExtraerACarpeta_Click() override { calls->push_back("extract " + Flag()); }
  void menuListFPExtraerDirect_click() override { calls->push_back("quick extract " + Flag()); }
  void menuListFPEliminarSub(bool onlyIndex, bool custom, int16_t page) override {
    Remove("remove", onlyIndex, custom, page);
  }
  void menuListFPBorrarDelDiscoSub(bool onlyIndex, bool custom, int16_t page) override {
    Remove("delete", onlyIndex, custom, page);
  }
  // Renaming from the preview is expected to pass both onlyIndex and custom as true. Other
  // combinations add a suffix to the log entry, which makes the comparison in the test fail.
  void menuListFPRenameImageSub(bool onlyIndex, bool all, bool custom, int16_t page) override {
    calls->push_back(std::string(all ? "rename all " : "rename ") + std::to_string(page) +
                     (onlyIndex && custom ? "" : " (not the preview's)"));
  }

 private:
  // The request is read while the command runs, because the menu test expects fromPreview to be
  // false again once the command has returned.
  static std::string Flag() {
    const modProcessProgress::PreviewExtractRequest& request = modProcessProgress::PreviewExtractPages;
    return request.fromPreview ? "of page " + std::to_string(request.page) : "without the preview's page";
  }
  // Here the preview is expected to pass onlyIndex false and custom true, unlike for renaming. The
  // page really leaves the list, so that the dialog reloads a shorter one; pages count from 1 and
  // list items from 0, hence page - 1.
  void Remove(const std::string& what, bool onlyIndex, bool custom, int16_t page) {
    calls->push_back(what + " " + std::to_string(page) + (!onlyIndex && custom ? "" : " (not the preview's)"));
    modMainStart::FileList().RemoveItem(page - 1);
  }
};

// Runs the dialog over a RecordingMain in place of the plain main window. Tests read what the
// dialog asked for from `calls`, and change the main window's menu through `recording`.
class PageMenuTest : public PreviewWindowTest {
 protected:
  void OpenMain(int pages) override {
    RecordingMain& main = OpenDocumentIn<RecordingMain>(kImages, pages);
    main.calls = &calls;
    recording = &main;
    // The dialog's page menu copies the enabled state of these items, so they have to be enabled
    // for a test to choose them.
    for (tk::Menu* item : {&main.menuListFPExtraer, &main.menuListFPExtraerDirect, &main.menuListFPEliminar,
                           &main.menuListFPBorrarDelDisco, &main.menuListFPRenameImage, &main.menuListFPRenameImageAll,
                           &main.menuExtraerACarpeta})
      item->SetEnabled(true);
  }

  // The page menu at cell k by the right button, choosing `item` of it.
  void ChooseFromMenu(frmPreview& dialog, int k, tk::Menu& item) {
    // The handler is registered before the click, since the popup opens during it. Returning the
    // item stands for the user choosing it.
    host.OnPopup([&item](tk::Menu& menu) {
      EXPECT_EQ(menu.Name(), "mnuPictures");
      return &item;
    });
    clock.Advance(1000);  // not a double click
    ClickOn(dialog.Picture1[k], tk::vbRightButton);
  }

  std::vector<std::string> calls;
  RecordingMain* recording = nullptr;
};

// The dialog opens on page 3 and the menu is opened at cell 4. Cells count from 0, so the commands
// must name page 5, which shows that the right click moves the selection before the command runs.
TEST_F(PageMenuTest, ItsItemsMirrorTheMainWindowsAndActOnTheSelectedPage) {
  Open(25, 3, [&](frmPreview& dialog) {
    recording->menuListFPEliminar.SetEnabled(false);
    recording->menuListFPRenameImage.SetCaption("Rename it\tF2");
    // The main window's items were changed while the dialog was already open; this call copies
    // their captions and enabled states again.
    dialog.Uploadlanguage();
    EXPECT_EQ(dialog.menuListFPRenameImage.Caption(), "Rename it\tF2");
    EXPECT_EQ(dialog.menuListFPExtraer.Caption(), recording->menuListFPExtraer.Caption());
    EXPECT_FALSE(dialog.menuListFPEliminar.Enabled());
    EXPECT_TRUE(dialog.menuListFPRenameImageAll.Enabled());

    ChooseFromMenu(dialog, 4, dialog.menuListFPExtraer);
    // The request must not stay set after the command, or a later extraction could be taken for
    // one from the preview.
    EXPECT_FALSE(modProcessProgress::PreviewExtractPages.fromPreview);
    ChooseFromMenu(dialog, 4, dialog.menuListFPExtraerDirect);
    ChooseFromMenu(dialog, 4, dialog.menuListFPRenameImage);
    ChooseFromMenu(dialog, 4, dialog.menuListFPRenameImageAll);
    ChooseFromMenu(dialog, 4, dialog.menuListFPEliminar);  // disabled in the main window: nothing
    EXPECT_EQ(MarkedLabel(dialog), 4);
    Press(dialog, kEscape);
  });
  // Five items were chosen but only four calls are expected, because the disabled removal must not
  // reach the main window.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"extract of page 5", "quick extract of page 5", "rename 5", "rename all 5"}));
}

// A screen holds 20 pages, and the marked cell counts from 0. Removing page 4 of 25 leaves cell 3
// marked on a full first screen. Removing page 25 moves the mark back to cell 3, now page 24.
// Removing page 21 of 21 leaves the second screen open but empty, so its range reads "21 - 20" and
// no cell is marked.
TEST_F(PageMenuTest, ARemovalReloadsTheScreenAndSelectsTheSamePlace) {
  struct Case {
    const char* name;
    int pages;
    int16_t selected;
    const char* range;
    int marked;
    int cells;
  } cases[] = {
      {"a page in the middle: the next one moves up", 25, 4, "01 - 20", 3, 20},
      {"the last page: the new last page", 25, 25, "21 - 24", 3, 4},
      {"the only page of the last screen: that screen empty", 21, 21, "21 - 20", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    calls.clear();
    Open(c.pages, c.selected, [&](frmPreview& dialog) {
      // Turns the page number into a cell of its own screen: page 25 is cell 4 of the second
      // screen.
      const int k = slideshow::PositionInScreen(c.selected);
      ChooseFromMenu(dialog, k, dialog.menuListFPEliminar);
      EXPECT_EQ(dialog.txtPagina.Caption(), c.range);
      EXPECT_EQ(MarkedLabel(dialog), c.marked);
      EXPECT_EQ(VisibleCells(dialog), c.cells);
      // On the second screen the button back must stay enabled, even when that screen has become
      // empty; on the first screen its state is not checked.
      EXPECT_TRUE(dialog.cmdAnt.Enabled() || c.selected <= 20);
      Press(dialog, kEscape);
    });
    // One removal must give exactly one call, with the page's number in the whole document and not
    // its cell.
    EXPECT_EQ(calls, std::vector<std::string>{"remove " + std::to_string(c.selected)});
  }
}

// No menu is opened here: the key alone must run the command on page 3, the one selected at
// opening. Rows 31 and 32 both lead to the same rename command.
TEST_F(PageMenuTest, EveryShortcutRowRunsItsCommand) {
  struct Case {
    int row;
    const char* call;
  } cases[] = {{31, "rename 3"}, {32, "rename 3"}, {7, "extract of page 3"}, {47, "quick extract of page 3"},
               {33, "delete 3"}, {34, "remove 3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // The tested rows are unbound first, so that the binding left by the previous case cannot
    // answer the same key.
    for (const Case& other : cases) SetSlot(modShortcutKeys::KeySlot(other.row), "0");
    // The key is pressed without a modifier, so the row must not ask for one.
    SetSlot(modShortcutKeys::ModifierSlot(c.row), "0");
    SetSlot(modShortcutKeys::KeySlot(c.row), "59");  // Right
    calls.clear();
    // Should the command ask for confirmation, the answer is Yes.
    host.AnswerMsgBox(tk::vbYes);
    Open(25, 3, [&](frmPreview& dialog) {
      Press(dialog, kRight);
      Press(dialog, kEscape);
    });
    // Stops here when no command ran, since calls[0] would otherwise read from an empty list.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], c.call);
  }
}

// The mode, loop, flags and times are globals, so they are set in the constructor, before a test
// opens the window. The destructor clears the mode, or later tests would open the thumbnails
// window as a presentation.
class PresentationTest : public PreviewWindowTest {
 protected:
  PresentationTest() {
    modMainStart::PresentationMode = true;
    modMainStart::PresentationLoop = false;
    modMainStart::PresentationFlags = {false, false};
    // One time short: the last page takes page 1's.
    modMainStart::PageShowTimes = {0, 2.5};
    // Entry 0 is unused, page 1 has 2.5 and each page from 2 to 24 has its own number as its time.
    // That makes 25 entries for a document of 25 pages, one fewer than needed.
    for (int page = 2; page < 25; ++page) modMainStart::PageShowTimes.push_back(page);
  }
  ~PresentationTest() override { modMainStart::PresentationMode = false; }

  // Selecting the old text first makes the typed text replace it, and an empty `typed` leaves the
  // old text selected. Enter then applies the box. Boxes 0 to 19 belong to the cells of the
  // screen, box 20 is the common one.
  void Apply(frmPreview& dialog, int box, const std::string& typed) {
    tk::TextBox& time = dialog.txtTime[box];
    time.SetFocus();
    time.SetSelStart(0);
    time.SetSelLength(static_cast<int>(time.Text().size()));
    Type(time, typed);
    Press(dialog, kEnter);
  }
};

TEST_F(PresentationTest, ItStartsFromTheDocumentsTimesAndAppliesWhatIsTyped) {
  modMainStart::PresentationFlags = {true, false};
  Open(25, 7, [&](frmPreview& dialog) {
    // One entry per page plus the unused entry 0; the missing time of page 25 is filled in from
    // page 1.
    EXPECT_EQ(modMainStart::PresentationIntervals.size(), 26u);
    EXPECT_EQ(modMainStart::PresentationIntervals[25], 2.5);
    // The first of the two flags ticks the loop box and sets PresentationLoop, which the fixture
    // had left false.
    EXPECT_TRUE(dialog.chkInfiniteLoop.Value() == tk::vbChecked);
    EXPECT_TRUE(modMainStart::PresentationLoop);
    EXPECT_EQ(dialog.txtTime[20].Text(), "2.5");
    EXPECT_EQ(dialog.txtTime[3].Text(), "4");
    EXPECT_EQ(dialog.txtTime[3].Left(), dialog.Label1[3].Left() + dialog.Label1[3].Width() - 100);
    struct Case {
      const char* typed;
      const char* shown;
      double stored;
    } cases[] = {{"0", "0.1", 0.1}, {"999", "999", 999}, {"07", "7", 7}, {".", "7", 7}, {"", "7", 7}};
    // The cases run in order on one box: "." and an empty text keep 7 only because "07" was
    // applied just before. Enter inside a time box must not accept the dialog, so it is still
    // loaded after each case.
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      Apply(dialog, 1, c.typed);
      EXPECT_TRUE(dialog.IsLoaded());
      EXPECT_EQ(dialog.txtTime[1].Text(), c.shown);
      EXPECT_EQ(modMainStart::PresentationIntervals[2], c.stored);
    }
    // The common box with the value it shows changes no page; a new one changes all.
    Apply(dialog, 20, "2.5");
    EXPECT_EQ(modMainStart::PresentationIntervals[2], 7);
    Press(dialog, kPageDown);
    // Box 20 is used from the second screen, yet pages 1 to 20 must change as well.
    Apply(dialog, 21 - 1, "3");
    for (size_t page = 1; page <= 25; ++page) EXPECT_EQ(modMainStart::PresentationIntervals[page], 3) << page;
    for (int box = 0; box <= 20; ++box) EXPECT_EQ(dialog.txtTime[box].Text(), "3") << box;
    Apply(dialog, 0, "9");
    // Typed and not applied: paging keeps it for its own page.
    dialog.txtTime[1].SetFocus();
    // No Enter follows, so paging has to store the 8. Box 1 of the second screen is page 22, and
    // it must not end up with page 2, whose box takes its place after Page Up.
    Type(dialog.txtTime[1], "8");
    Press(dialog, kPageUp);
    Press(dialog, kPageDown);
    EXPECT_EQ(dialog.txtTime[0].Text(), "9");
    EXPECT_EQ(modMainStart::PresentationIntervals[21], 9);
    EXPECT_EQ(modMainStart::PresentationIntervals[22], 8);
    Press(dialog, kEscape);
  });
  // Escape only leaves the dialog unaccepted. Times and loop already applied are not rolled back.
  EXPECT_FALSE(modMainStart::PresentationAccepted);
  EXPECT_EQ(modMainStart::PresentationIntervals[21], 9);
  EXPECT_TRUE(modMainStart::PresentationLoop);
}

// Before any document has set a time, the boxes start from the slideshow's default, never 0.
TEST_F(PresentationTest, WithNoTimeYetEveryBoxStartsFromTheSlideshowDefault) {
  // Only the unused entry 0 is present, so there is not even a time of page 1 to fall back to.
  modMainStart::PageShowTimes = {0};
  Open(3, 1, [&](frmPreview& dialog) {
    EXPECT_EQ(dialog.txtTime[20].Text(), "2");
    EXPECT_EQ(dialog.txtTime[2].Text(), "2");
    EXPECT_EQ(modMainStart::PresentationIntervals, (std::vector<double>{0, 2, 2, 2}));
    Press(dialog, kEscape);
  });
}

TEST_F(PresentationTest, ThePreviewButtonPlaysTheIntervalsAsEdited) {
  std::vector<std::string> shown;
  Open(3, 1, [&](frmPreview& dialog) {
    EXPECT_TRUE(dialog.cmdPreview.Visible());
    // Set after opening, because opening the dialog fills the intervals from the document's times
    // and would overwrite these.
    modMainStart::PresentationIntervals = {0, 2, 0.5, 1};
    // The script runs when the player is shown modally, so it is registered before the click that
    // opens it.
    host.OnModal<frmPreviewPres>([&](frmPreviewPres& player) {
      EXPECT_EQ(player.Caption(), "Preview");
      EXPECT_TRUE(player.txtTime.Locked());
      shown.push_back(player.Label1.Caption() + " " + player.txtTime.Text());
      EXPECT_FALSE(player.cmdAnt.Enabled());
      // Each 100 ms step is followed by DoEvents so that the player's timer can run. After 20
      // steps exactly 2 seconds have passed and page 1 must still be shown; the next step turns
      // it.
      for (int tick = 1; tick <= 20; ++tick) {
        clock.Advance(100);
        tk::DoEvents();
      }
      EXPECT_EQ(player.PlayerPage(), 1);
      clock.Advance(100);
      tk::DoEvents();
      shown.push_back(player.Label1.Caption() + " " + player.txtTime.Text());
      // Page 2 needs 6 of these ticks for its half second. The rest far exceed the one second of
      // page 3, so a wrap to page 1 would show.
      for (int tick = 1; tick <= 60; ++tick) {
        clock.Advance(100);
        tk::DoEvents();
      }
      // The last page without the loop stays.
      EXPECT_EQ(player.PlayerPage(), 3);
      EXPECT_FALSE(player.cmdSig.Enabled());
      // Escape closes only the player. The dialog is still open for the Enter below, which accepts
      // it.
      Press(player, kEscape);
    });
    Click(dialog.cmdPreview);
    Press(dialog, kEnter);
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"1 2", "2 0.5"}));
  // Each page in a slot, loaded at the display area's larger side.
  ASSERT_FALSE(loader.requests.empty());
  EXPECT_EQ(loader.requests.back().size, 2295 / 15);
  EXPECT_TRUE(modMainStart::PresentationAccepted);
}

// The creation options dialog's seam shows the window over its owner and reads its outcome.
TEST_F(PresentationTest, TheCreationDialogsSeamShowsItAndReadsItsOutcome) {
  slideshow::InstallPresentationPreview();
  containers::PresentationPreviewHooks& hooks = containers::CurrentPresentationPreviewHooks();
  EXPECT_TRUE(hooks.Available());
  OpenMain(3);
  modMainStart::FileList().SetTag("/doc");
  // Accepting comes first, so the second round also proves that Escape clears an outcome left true
  // by an earlier showing.
  for (const bool accept : {true, false}) {
    SCOPED_TRACE(accept);
    host.OnModal<frmPreview>([&](frmPreview& dialog) {
      EXPECT_EQ(dialog.Owner(), window);
      EXPECT_TRUE(dialog.cmdPreview.Visible());
      Press(dialog, accept ? kEnter : kEscape);
    });
    hooks.ShowPreview(*window);
    EXPECT_EQ(modMainStart::PresentationAccepted, accept);
  }
  // The hook slot is global, so it is emptied for the tests that follow.
  core::HookSlot<containers::PresentationPreviewHooks>::Install(nullptr);
}

// In the stored durations entry 0 is unused and -1 means the default, here 2 seconds. Page 1 thus
// follows the default, page 2 has its own 3, and later pages have no entry yet.
class TimeEditorTest : public PreviewWindowTest {
 protected:
  TimeEditorTest() {
    modMainStart::VideoTimeSetMode = true;
    modMainStart::VideoDefaultDuration = 2;
    modMainStart::VideoPageDurations = {-1, -1, 3};  // shorter than the list
  }
  // The locale is put back here and not in the test, so that it is restored even when an assertion
  // ends the test early.
  ~TimeEditorTest() override {
    modMainStart::VideoTimeSetMode = false;
    platform::SetNumberLocale("");
  }

  // The script is registered before Show, which returns only once the editor has closed.
  void Edit(int pages, const std::function<void(frmPreviewPres&)>& script) {
    OpenMain(pages);
    modMainStart::FileList().SetTag("/doc");
    host.OnModal<frmPreviewPres>(script);
    tk::FormOf<frmPreviewPres>().Show(tk::vbModal, window);
  }

  // Replaces the text without Enter, so the value stays pending until the editor stores or drops
  // it.
  static void Retype(frmPreviewPres& editor, const std::string& typed) {
    editor.txtTime.SetFocus();
    editor.txtTime.SetSelStart(0);
    editor.txtTime.SetSelLength(static_cast<int>(editor.txtTime.Text().size()));
    Type(editor.txtTime, typed);
  }
};

TEST_F(TimeEditorTest, TypedTimesAreStoredByPagingButNotByEscape) {
  platform::SetNumberLocale("de_DE");
  Edit(4, [&](frmPreviewPres& editor) {
    EXPECT_EQ(editor.Caption(), "Change times");
    EXPECT_EQ(editor.cmdClose.Caption(), "OK");
    EXPECT_FALSE(editor.txtTime.Locked());
    EXPECT_EQ(editor.txtTime.Text(), "2,00");
    // Bold marks a page with a time of its own: page 1 shows the default and is plain, page 2
    // shows its stored 3 and is bold.
    EXPECT_FALSE(editor.txtTime.Font().Bold);
    EXPECT_FALSE(editor.cmdAnt.Enabled());
    Retype(editor, "1.5");
    Press(editor, kPageDown);
    EXPECT_EQ(modMainStart::VideoPageDurations[1], 1.5);
    EXPECT_EQ(editor.PlayerPage(), 2);
    EXPECT_EQ(editor.txtTime.Text(), "3,00");
    EXPECT_TRUE(editor.txtTime.Font().Bold);
    Press(editor, kPageUp);
    // The time was typed with a point, but it is shown with the comma of the German locale and two
    // decimals.
    EXPECT_EQ(editor.txtTime.Text(), "1,50");
    Press(editor, kPageDown);
    Press(editor, kPageDown);
    Retype(editor, "0");
    Press(editor, kPageDown);  // page 4, read as the default
    EXPECT_EQ(modMainStart::VideoPageDurations[3], 0);
    EXPECT_FALSE(editor.cmdSig.Enabled());
    Retype(editor, "9");
    Press(editor, kEscape);
  });
  // Paging past page 2 without typing left its 3 alone, and storing page 3 lengthened the list by
  // one entry. Page 4 has none, because its 9 was dropped by Escape.
  EXPECT_EQ(modMainStart::VideoPageDurations, (std::vector<double>{-1, 1.5, 3, 0}));
}

}  // namespace
