// The rating step when a comic is left, and the rating dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "StoresFixture.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "manager/StoreFiles.h"
#include "manager/frmAskRating.h"
#include "manager/modRatingOnLeave.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"

namespace storestest {
namespace {

namespace fs = std::filesystem;
namespace cache = modSearchCache;
using Calls = std::vector<std::string>;

// Sets and reads ratings through the ratings file, so a check sees what was really stored and not
// what the dialog or the leaving step still holds in memory.
class AskRatingTest : public StoresTest {
 protected:
  // The comic's rating as the ratings file holds it now.
  int16_t StoredRating(const std::string& comic) {
    // Loaded again on each call: without it GetRating could answer from the ratings already in
    // memory, and a rating that was not written would go unnoticed.
    cache::LoadRatings();
    return cache::GetRating(Id(comic));
  }
  // Starts from no ratings file at all, so a rating of 0 means the comic has no entry. A failed
  // ASSERT_TRUE ends this helper only, not the test that called it.
  void SetStored(const std::string& comic, int16_t rating) {
    fs::remove(Store(manager::kRatingsFileName));
    if (rating != 0) {
      ASSERT_TRUE(cache::SetRating(rating, comic, false));
    }
  }
};

// Each row opens a comic at the given pages with a stored rating, runs the step once and checks
// the dialog, the asked flag and the rating in the file. In the rows of 10 pages, page 3 changes
// nothing, page 4 turns 0 into 1 (started), and page 10 turns 0 or 1 into 2 (finished), while a
// rating of 4 or 5 stays.
TEST_F(AskRatingTest, CheckAskRatingDecisionTable) {
  // kMarked means the end was handled without the dialog. It does not promise a new rating: a
  // comic rated 4 is kMarked and still has 4 afterwards.
  enum Action { kNothing, kMarked, kDialog };
  struct Case {
    const char* name;
    const char* file;
    int pages;
    // The pages on screen; second is -1 when a single page is shown. The end counts as reached
    // when either one is the last page, as with 3 and 4 of 4.
    int16_t first, second;
    bool ask;  // slot 98
    int16_t stored;
    bool askedBefore;
    Action action;
    int16_t after;
  } cases[] = {
      {"2 pages, on the last: never", "a.cbz", 2, 2, -1, false, 0, false, kNothing, 0},
      {"2 pages, both shown: never", "a.cbz", 2, 1, 2, true, 0, false, kNothing, 0},
      {"3 pages, on the third: finished", "a.cbz", 3, 3, -1, false, 0, false, kMarked, 2},
      {"3 pages, on the second", "a.cbz", 3, 2, -1, false, 0, false, kNothing, 0},
      {"4 pages, on page 3", "a.cbz", 4, 3, -1, false, 0, false, kNothing, 0},
      {"4 pages, pages 3 and 4: the end", "a.cbz", 4, 3, 4, false, 0, false, kMarked, 2},
      {"page 3 of 10: nothing", "a.cbz", 10, 3, -1, false, 0, false, kNothing, 0},
      {"page 4 of 10, not seen: started", "a.cbz", 10, 4, -1, false, 0, false, kNothing, 1},
      {"page 4 of 10, rated 4: kept", "a.cbz", 10, 4, -1, false, 4, false, kNothing, 4},
      {"page 9 of 10, started: kept", "a.cbz", 10, 9, -1, false, 1, false, kNothing, 1},
      {"the end, not seen: finished", "a.cbz", 10, 10, -1, false, 0, false, kMarked, 2},
      {"the end, started: finished", "a.cbz", 10, 10, -1, false, 1, false, kMarked, 2},
      {"the end, rated 4: kept", "a.cbz", 10, 10, -1, false, 4, false, kMarked, 4},
      {"the end, rated 5: kept", "a.cbz", 10, 10, -1, false, 5, false, kMarked, 5},
      {"the double-page end", "a.cbz", 10, 9, 10, false, 0, false, kMarked, 2},
      {"the end, asking on: the dialog", "a.cbz", 10, 10, -1, true, 0, false, kDialog, 2},
      {"the end, asking on, rated 5: the dialog", "a.cbz", 10, 10, -1, true, 5, false, kDialog, 5},
      {"the second arrival at the end", "a.cbz", 10, 10, -1, true, 0, true, kNothing, 0},
      {"a .zip at its end: never", "a.zip", 10, 10, -1, false, 0, false, kNothing, 0},
      {"a .zip on page 5: never", "a.zip", 10, 5, -1, false, 0, false, kNothing, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string comic = Comic(c.file, 5000);
    SetStored(comic, c.stored);
    OpenComic(comic, c.pages, c.first, c.second);
    modMainStart::AppConfig.Slot(cfg::kAskRatingSlot) = c.ask ? "1" : "0";
    // Set on each row, because the flag is global and a row that reached the end may have left it
    // true, which would stop the next row's step.
    modMainStart::RatingAskedForOpenComic = c.askedBefore;
    bool shown = false;
    // Only the dialog rows prepare an answer. The others leave shown at false, which is then
    // compared with the expected action.
    if (c.action == kDialog) {
      host.OnModal<frmAskRating>([&](frmAskRating& dialog) {
        shown = true;
        // OK is pressed without touching the box, so the rating stored is the preselected one: 2
        // for an unseen comic, 5 for one rated 5.
        dialog.cmdAceptar.SetValue(true);
      });
    }
    // Drops the calls recorded while the comic was opened. The list is copied right after the
    // step, before StoredRating loads the ratings again and could add calls of its own.
    hooks.calls.clear();
    modRatingOnLeave::CheckAskRating();
    const Calls calls = hooks.calls;
    EXPECT_EQ(shown, c.action == kDialog);
    // The flag is set by reaching the end, whether or not a dialog came up, and a flag that was
    // already set stays set.
    EXPECT_EQ(modMainStart::RatingAskedForOpenComic, c.askedBefore || c.action != kNothing);
    EXPECT_EQ(StoredRating(comic), c.after);
    // Events run before the dialog opens and once more while it reads the ratings.
    if (c.action == kDialog) {
      // The order matters as much as the calls: dropping files is switched off before anything
      // else happens and comes back on last.
      EXPECT_EQ(calls, (Calls{"drops off", "arrow", "syncro", "hider off", "events", "events", "focus", "drops on"}));
    }
    fs::remove(comic);
  }
}

// The comic is open at page 10 of 10, where the step would otherwise mark it or ask, but its file
// is gone. No answer to a dialog is prepared for either setting.
TEST_F(AskRatingTest, AVanishedArchiveEndsTheStepSilently) {
  const std::string comic = Comic("a.cbz", 5000);
  OpenComic(comic, 10, 10);
  fs::remove(comic);
  for (const char* ask : {"0", "1"}) {
    SCOPED_TRACE(ask);
    modMainStart::AppConfig.Slot(cfg::kAskRatingSlot) = ask;
    modRatingOnLeave::CheckAskRating();
    // As the flag stays false, the second pass really tries the step again with asking on instead
    // of being stopped as already asked.
    EXPECT_FALSE(modMainStart::RatingAskedForOpenComic);
    EXPECT_TRUE(hooks.dropsAccepted);
  }
}

// Unseen and started comics (0 and 1) come up with 2 preselected, rated ones with their own
// rating. Cancel ignores a choice made in the box but still stores finished for a started comic:
// stored 1, chosen 5, Esc gives 2, while stored 6, chosen 3, Esc stays 6.
TEST_F(AskRatingTest, TheDialogPreselectsAndStoresTable) {
  using Play = std::function<void(frmAskRating&)>;
  const Play ok = [](frmAskRating& d) { d.cmdAceptar.SetValue(true); };
  const Play cancel = [](frmAskRating& d) { d.cmdCancelar.SetValue(true); };
  const Play enter = [](frmAskRating& d) { tk::input::KeyDown(d.cmbRating, tk::vk::kEnter, 0); };
  const Play ctrlEnter = [](frmAskRating& d) { tk::input::KeyDown(d.cmbRating, tk::vk::kEnter, tk::vbCtrlMask); };
  const Play escape = [](frmAskRating& d) { tk::input::KeyDown(d.cmbRating, tk::vk::kEscape, 0); };
  struct Case {
    const char* name;
    int16_t stored;
    int16_t preselected;
    // The index in the box is the rating itself, so choosing 0 means not seen and removes the
    // rating.
    int choose;  // -1 keeps the preselection
    Play play;
    int16_t after;
  } cases[] = {
      {"not seen: finished preselected, OK", 0, 2, -1, ok, 2},
      {"started: finished preselected, Cancel stores it", 1, 2, -1, cancel, 2},
      {"rated 5: preselected, Cancel keeps it", 5, 5, -1, cancel, 5},
      {"rated 4: OK with not seen removes it", 4, 4, 0, ok, 0},
      {"Enter presses OK", 0, 2, 6, enter, 6},
      {"Ctrl+Enter presses OK", 3, 3, 7, ctrlEnter, 7},
      {"Esc presses Cancel: started becomes finished", 1, 2, 5, escape, 2},
      {"Esc on rated 6 keeps it", 6, 6, 3, escape, 6},
  };
  const std::string comic = Comic("a.cbz", 5000);
  OpenComic(comic, 10, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetStored(comic, c.stored);
    host.OnModal<frmAskRating>([&](frmAskRating& dialog) {
      // InitialRating is the rating as stored, not the preselection: for a started comic it is 1
      // while the box stands at 2.
      EXPECT_EQ(dialog.InitialRating, c.stored);
      EXPECT_EQ(dialog.cmbRating.ListIndex(), c.preselected);
      if (c.choose >= 0) dialog.cmbRating.SetListIndex(c.choose);
      c.play(dialog);
      // Each way of answering has to unload the form before the play returns, as the same form is
      // shown again for the next row.
      EXPECT_FALSE(dialog.IsLoaded());
    });
    // Shown directly and not through CheckAskRating, so the asked flag and the asking setting have
    // no part in the result.
    tk::FormOf<frmAskRating>().Show(tk::vbModal);
    EXPECT_EQ(StoredRating(comic), c.after);
  }
}

// The file name has 69 characters, 60 of them the letter n. The label keeps the first 52 and adds
// two dots, so the rest of the name does not reach it.
TEST_F(AskRatingTest, TheDialogShowsTheQuestionAndTheEightRatings) {
  const std::string name(60, 'n');
  const std::string comic = Comic(name + " & co.cbz", 5000);
  OpenComic(comic, 10, 10);
  host.OnModal<frmAskRating>([&](frmAskRating& dialog) {
    EXPECT_EQ(dialog.Caption(), "Rate finished file");
    EXPECT_EQ(dialog.lblPuntuacion.Caption(), "Rate:  " + std::string(52, 'n') + "..");
    EXPECT_EQ(dialog.lblPuntuacioninfo.Caption(), "(Rating can be found in File/Manage comic files)");
    EXPECT_EQ(dialog.chkAskRating.Caption(), "Ask rating at the end of the file");
    EXPECT_EQ(dialog.cmdAceptar.Caption(), "OK");
    EXPECT_EQ(dialog.cmdCancelar.Caption(), "Cancel");
    ASSERT_EQ(dialog.cmbRating.ListCount(), 8);
    EXPECT_EQ(dialog.cmbRating.List(0), "Not seen (  )");
    EXPECT_EQ(dialog.cmbRating.List(3), "Bad ( * )");
    EXPECT_EQ(dialog.cmbRating.List(7), "Excellent ( * * * * * )");
    EXPECT_EQ(dialog.cmbRating.Style(), tk::vbComboDropdownList);
    EXPECT_EQ(dialog.ScaleWidth(), 6165);
    EXPECT_EQ(dialog.ScaleHeight(), 2025);
    dialog.cmdCancelar.SetValue(true);
  });
  tk::FormOf<frmAskRating>().Show(tk::vbModal);
}

// The box takes effect on the click, before OK or Cancel. Switching the question off inside the
// dialog does not cancel the dialog's own answer: rating 6 is still stored.
TEST_F(AskRatingTest, TheCheckBoxWritesSlot98AndTheAnswerStillCounts) {
  const std::string comic = Comic("a.cbz", 5000);
  OpenComic(comic, 10, 10);
  modMainStart::AppConfig.Slot(cfg::kAskRatingSlot) = "1";
  host.OnModal<frmAskRating>([&](frmAskRating& dialog) {
    EXPECT_EQ(dialog.chkAskRating.Value(), tk::vbChecked);
    // Filling the box from the setting while the form loads must not count as a change by the
    // user.
    EXPECT_FALSE(modMainStart::AppConfig.ConfigDirty[cfg::kAskRatingSlot]);
    dialog.chkAskRating.SetValue(tk::vbUnchecked);
    EXPECT_EQ(modMainStart::AppConfig.Slot(cfg::kAskRatingSlot), "0");
    EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[cfg::kAskRatingSlot]);
    EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
    dialog.cmbRating.SetListIndex(6);
    dialog.cmdAceptar.SetValue(true);
  });
  modRatingOnLeave::CheckAskRating();
  EXPECT_EQ(StoredRating(comic), 6);
  // Cleared by hand so that the check in the second dialog proves the second click marked the slot
  // again.
  modMainStart::AppConfig.ConfigDirty[cfg::kAskRatingSlot] = false;
  host.OnModal<frmAskRating>([&](frmAskRating& dialog) {
    EXPECT_EQ(dialog.chkAskRating.Value(), tk::vbUnchecked);
    dialog.chkAskRating.SetValue(tk::vbChecked);
    EXPECT_EQ(modMainStart::AppConfig.Slot(cfg::kAskRatingSlot), "1");
    EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[cfg::kAskRatingSlot]);
    dialog.cmdCancelar.SetValue(true);
  });
  // Asking was off and the comic already asked about when this dialog was set up, so it is opened
  // directly; the leaving step would not show it.
  tk::FormOf<frmAskRating>().Show(tk::vbModal);
}

TEST_F(AskRatingTest, DropsAreOffWhileTheDialogIsShown) {
  const std::string comic = Comic("a.cbz", 5000);
  OpenComic(comic, 10, 9, 10);
  modMainStart::AppConfig.Slot(cfg::kAskRatingSlot) = "1";
  // Prepares one answer for two calls of the step. The second call is to end at the asked flag,
  // without a dialog and with drops still accepted.
  host.OnModal<frmAskRating>([&](frmAskRating& dialog) {
    EXPECT_FALSE(hooks.dropsAccepted);
    dialog.cmdCancelar.SetValue(true);
  });
  modRatingOnLeave::CheckAskRating();
  EXPECT_TRUE(hooks.dropsAccepted);
  EXPECT_EQ(StoredRating(comic), 2);
  // Back a page and at the end again: asked only once per opening.
  modRatingOnLeave::CheckAskRating();
  EXPECT_TRUE(hooks.dropsAccepted);
}

}  // namespace
}  // namespace storestest
