// The comic information window over a stand-in main window through the test host: its texts, the
// data line under two number locales, the rating stored by every way of closing and only when
// changed, the main window's drops, and an archive that went away before the window opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "containers/modManageCompressFiles.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "manager/ManagerHooks.h"
#include "manager/StoreFiles.h"
#include "manager/frmFileInfoOutput.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"

namespace archivetest {
namespace {

namespace fs = std::filesystem;
using tk::vk::kEnter, tk::vk::kEscape;
const platform::DateTimeParts kDate{2024, 3, 9, 14, 5, 0};

TEST(FileInfoDataLine, PagesSizeInDecimalMegabytesWithTheUsersSeparatorAndDate) {
  // The expected lines below hold the English words of language 0, so the language is fixed before
  // a line is built.
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  // The expected date comes from the same formatter, so the rows compare the number separator
  // literally while the short date format may be whatever the machine uses.
  const std::string date = platform::FormatDateTime(kDate, modMainStart::GetShortDateFormat(""));
  struct Case {
    const char* locale;
    int32_t pages;
    std::optional<uintmax_t> bytes;
    bool dated;
    std::string line;
  };
  // A megabyte is 1,000,000 bytes here: 12345678 gives 12.345678 and shows as 12.35, where a
  // divisor of 1048576 would give 11.77. The smallest size, 12345 bytes, rounds to 0.01. The last
  // row has neither size nor date, so each becomes a dash between the usual separators.
  const Case cases[] = {
      {"en_US", 24, 12345678, true, "24 image files  -  12.35 MB  -  " + date},
      {"en_US", 3, 1234567, true, "3 image files  -  1.23 MB  -  " + date},
      {"en_US", 1, 12345, true, "1 image files  -  0.01 MB  -  " + date},
      {"de_DE", 24, 12345678, true, "24 image files  -  12,35 MB  -  " + date},
      {"de_DE", 1, 12345, true, "1 image files  -  0,01 MB  -  " + date},
      {"de_DE", 24, std::nullopt, false, "24 image files  -  -  -  -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.line);
    // Lives for one pass of the loop, so each row is formatted under its own locale.
    platform::ScopedNumberLocale locale(c.locale);
    EXPECT_EQ(manager::FileInfoDataLine(c.pages, c.bytes, c.dated ? std::optional(kDate) : std::nullopt), c.line);
  }
}

// Keeps the calls in order instead of the last state, so a test can tell a window that never
// refused drops from one that refused them and then accepted them again.
struct DropRecorder : manager::ManagerHooks {
  std::vector<bool> accepted;
  void SetDropsAccepted(bool on) override { accepted.push_back(on); }
};

class FileInfoWindowTest : public ArchiveTest {
 protected:
  // The folder belongs to the base class, which is constructed first, so the path can be built in
  // the initializer.
  FileInfoWindowTest() : archive(folder + "/Comic One.cbz") {
    pmtest::WriteFile(archive, "PK");
    // Growing the two-byte file gives it a known size without writing real pages; the data line
    // then has to say 12.35 MB.
    fs::resize_file(archive, 12345678);
    tk::FormOf<frmResources>();  // its page list is the one in force
    // These 24 entries are the page count the data line reports; the archive itself holds no
    // readable pages.
    for (int page = 1; page <= 24; ++page) modMainStart::FileList().AddItem(std::to_string(page) + ".jpg", -1);
    modMainStart::FileList().SetTag(archive);
    modMainStart::OpenMode = modMainStart::OpenModes::Archive;
    modMainStart::CbInfoTitle = "FileInfo.txt";
    modMainStart::CbInfoComment = "Only a comment";
    modMainStart::CbInfoFields = {};
  }

  // Registers the script for the modal window and then shows it, so the script runs while Show is
  // still waiting. Each script must close the window itself, and the checks after Play see the
  // state left by the closing.
  void Play(const std::function<void(frmFileInfoOutput&)>& script) {
    host.OnModal<frmFileInfoOutput>([&script](frmFileInfoOutput& window) { script(window); });
    tk::FormOf<frmFileInfoOutput>().Show(tk::vbModal, &holder);
  }
  // Loads the ratings before looking the archive up by its quick id. Ratings run from 0 to 7, so
  // -1 can only mean that no id could be had for the file, and it never passes for a stored value.
  int16_t StoredRating() const {
    modSearchCache::LoadRatings();
    const std::optional<double> key = modManageCompressFiles::GetFileQuickId(archive);
    return key ? modSearchCache::GetRating(*key) : -1;
  }
  std::string RatingsFile() const { return folder + "/" + manager::kRatingsFileName; }

  std::string archive;
  DropRecorder drops;
  // Declared after the recorder it refers to, so it is constructed later and destroyed earlier,
  // and the installed hooks never point to a dead recorder.
  manager::ScopedManagerHooks dropsInstalled{drops};
};

// Plays the window twice over the same archive: first with the info texts set by the fixture, then
// with title and comment cleared and only the date filled in.
TEST_F(FileInfoWindowTest, ItShowsTheInfoTheArchiveAndItsRating) {
  Play([this](frmFileInfoOutput& window) {
    EXPECT_EQ(window.Caption(), "FileInfo.txt");
    EXPECT_EQ(window.Owner(), &holder);
    EXPECT_EQ(window.lblFilename.Caption(), "Comic One.cbz");
    // The fixture leaves all three fields empty, and an empty field is shown as a dash.
    for (tk::Label* value : {&window.lblAuthorInput, &window.lblDateInput, &window.lblTypeInput})
      EXPECT_EQ(value->Caption(), "-");
    EXPECT_EQ(window.Text1.Text(), "Only a comment");
    EXPECT_TRUE(window.Text1.Locked());
    EXPECT_EQ(window.Label1.Caption(), "Info");
    // Only the start is compared, since the date that follows is that of the file just written.
    EXPECT_EQ(window.lblFileNameData.Caption().rfind("24 image files  -  12.35 MB  -  ", 0), 0u);
    EXPECT_EQ(window.lblAuthorInput.Font().Name, "Courier New");
    // Asserted, because the entries up to index 7 are read next.
    ASSERT_EQ(window.cmbRating.ListCount(), 8);
    EXPECT_EQ(window.cmbRating.List(0), "Not seen (  )");
    EXPECT_EQ(window.cmbRating.List(1), "Started ( > )");
    EXPECT_EQ(window.cmbRating.List(7), "Excellent ( * * * * * )");
    EXPECT_EQ(window.cmbRating.ListIndex(), 0);
    EXPECT_TRUE(window.cmbRating.Enabled());
    // The window is still open here, so exactly one call has arrived, the one that refuses drops.
    EXPECT_EQ(drops.accepted, std::vector<bool>{false});
    // Setting the button's value works as a click and ends the modal wait.
    window.cmdAceptar.SetValue(true);
  });
  EXPECT_EQ(drops.accepted, (std::vector<bool>{false, true}));

  // No info file: the catalogue's caption and dashes.
  modMainStart::CbInfoTitle.clear();
  modMainStart::CbInfoComment.clear();
  // The second field is the date; it is shown as written, even though it is no full date.
  modMainStart::CbInfoFields = {"", "1999-4", ""};
  Play([](frmFileInfoOutput& window) {
    EXPECT_EQ(window.Caption(), "cb* file info");
    EXPECT_EQ(window.lblAuthorInput.Caption(), "-");
    EXPECT_EQ(window.lblDateInput.Caption(), "1999-4");
    EXPECT_EQ(window.Text1.Text(), "");
    window.cmdAceptar.SetValue(true);
  });
}

// Each row stores a rating, opens the window, picks an entry and closes it in one of five ways.
// The rating is then read back through the stores.
TEST_F(FileInfoWindowTest, EveryWayOfClosingStoresAChangedRatingAndOnlyAChangedOne) {
  enum class Way { Button, Enter, CtrlEnter, Esc, CloseRequest };
  struct Case {
    const char* name;
    // Both are list indexes and stored ratings at once, from 0 (not seen) to 7.
    int16_t before, chosen;
    Way way;
  };
  const Case cases[] = {
      {"unchanged, the button", 5, 5, Way::Button},
      {"changed, Esc", 0, 6, Way::Esc},
      {"changed, Enter", 2, 3, Way::Enter},
      {"changed, Ctrl+Enter", 3, 1, Way::CtrlEnter},
      {"changed, close request", 1, 7, Way::CloseRequest},
      {"Not seen removes it", 4, 0, Way::Button},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stored (or removed) through the stores, so the file exists either way.
    ASSERT_EQ(modSearchCache::SetRating(c.before, archive, false), true);
    const bool unchanged = c.before == c.chosen;
    std::string bytes;
    // Filled inside the script and compared after the window has closed, so they live outside it.
    fs::file_time_type written;
    Play([&](frmFileInfoOutput& window) {
      EXPECT_EQ(window.cmbRating.ListIndex(), c.before);
      // Another copy rates the comic meanwhile; an unchanged window must not undo that.
      if (unchanged) {
        // In the first row the window opened with 5, and this changes the stored value to 3.
        // Closing with 5 still selected must leave the 3, which a window that always stores its
        // selection would overwrite.
        EXPECT_TRUE(modSearchCache::SetRating(3, archive, false));
      }
      // Taken after the other copy's write and before the selection, so that any later difference
      // is the window's own doing.
      bytes = Read(RatingsFile());
      written = fs::last_write_time(RatingsFile());
      window.cmbRating.SetListIndex(c.chosen);
      switch (c.way) {
        case Way::Button:
          window.cmdAceptar.SetValue(true);
          break;
        case Way::Enter:
          tk::input::KeyPress(window.cmbRating, kEnter);
          break;
        case Way::CtrlEnter:
          // Sent as a key down with the Ctrl mask, while plain Enter and Esc arrive as key
          // presses, so another handler of the window may be the one that answers.
          tk::input::KeyDown(window.cmbRating, kEnter, tk::vbCtrlMask);
          break;
        case Way::Esc:
          tk::input::KeyPress(window.cmbRating, kEscape);
          break;
        case Way::CloseRequest:
          // Unloads with the reason of the window's close box, without going through the button or
          // a key.
          tk::Unload(window, tk::vbFormControlMenu);
          break;
      }
      EXPECT_FALSE(window.IsLoaded());
    });
    // For the unchanged row the expected value is the 3 of the other copy, not the 5 the window
    // showed.
    EXPECT_EQ(StoredRating(), unchanged ? 3 : c.chosen);
    if (unchanged) {
      EXPECT_EQ(Read(RatingsFile()), bytes);
      // Rewriting the same content would pass the comparison of bytes, but it would move the write
      // time.
      EXPECT_EQ(fs::last_write_time(RatingsFile()), written);
    }
    // A rating of 0 reads the same whether it is stored or missing, so the file is searched for
    // the key to show that the entry is gone.
    if (c.chosen == 0) {
      const std::string key = modSearchCache::KeyText(*modManageCompressFiles::GetFileQuickId(archive));
      EXPECT_EQ(Read(RatingsFile()).find(key + "*"), std::string::npos);
    }
  }
}

// The archive went away after it was opened: the texts show, the size and date are dashes, the
// rating can be neither shown nor changed, and the drops come back.
TEST_F(FileInfoWindowTest, AnArchiveThatWentAwayStillShowsItsTextsWithoutARating) {
  // The fixture has already filled the page list and the info texts, so they outlive the file;
  // size, date and quick id need the file itself.
  fs::remove(archive);
  Play([](frmFileInfoOutput& window) {
    EXPECT_EQ(window.lblFilename.Caption(), "Comic One.cbz");
    EXPECT_EQ(window.Text1.Text(), "Only a comment");
    EXPECT_EQ(window.lblFileNameData.Caption(), "24 image files  -  -  -  -");
    EXPECT_FALSE(window.cmbRating.Enabled());
    // Code can still move the selection of a disabled list, so this checks that closing does not
    // store it.
    window.cmbRating.SetListIndex(5);
    window.cmdAceptar.SetValue(true);
  });
  EXPECT_EQ(drops.accepted, (std::vector<bool>{false, true}));
  EXPECT_EQ(Read(RatingsFile()).find("*5"), std::string::npos);
  // Closing the window must not bring the file back into being.
  EXPECT_FALSE(fs::exists(archive));
}

}  // namespace
}  // namespace archivetest
