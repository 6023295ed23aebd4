// The start's plain steps: remembered positions and passwords as the start reads them, the path
// and page to open, the clock's step and the outside programs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/modMainStartSteps.h"
#include "containers/modPasswords.h"
#include "core/ConfigStore.h"
#include "core/modMainStartState.h"
#include "manager/modSearchCache.h"
#include "platform/Clock.h"
#include "platform/programs/Programs.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;

// The key is the text before the first blank and the page is all that follows. A page that is no
// number or lies below 1 becomes 1; a line without a blank gives an empty key and page 0.
TEST(PagePositions, LinesSplitAtTheFirstBlank) {
  struct Case {
    const char* line;
    std::string key;
    int32_t page;
  };
  // In "123456 2 3" the remainder "2 3" is not one number, so the page is 1. In "1 2,6" the comma
  // is a decimal sign and 2.6 rounds to 3. A leading blank leaves the key empty but still reads
  // the page.
  const Case cases[] = {
      {"123456 7", "123456", 7},  {"123456 abc", "123456", 1},
      {"123456 -3", "123456", 1}, {"123456 0", "123456", 1},
      {"123456 ", "123456", 1},   {"123456 2 3", "123456", 1},
      {"1 2,6", "1", 3},          {" 5", "", 5},
      {"123456", "", 0},          {"", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Values no case expects, so a line that leaves either output untouched is noticed.
    std::string key = "stale";
    int32_t page = -1;
    modSearchCache::ParsePagePosLine(c.line, key, page);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(page, c.page);
  }
}

class StartFilesTest : public testing::Test {
 protected:
  // The tables are global, so they are reset before and after each test. The positions and
  // passwords are looked for beside the settings file, which is why setting its path is enough to
  // redirect them; the folder's closing slash lets names be appended directly.
  StartFilesTest() {
    modMainStart::ResetCoreState();
    folder = pmtest::FreshFolder("settings") + "/";
    modMainStart::AppConfig.ConfigFile.b_SetPath(folder + kConfigFileName, false, false);
  }
  ~StartFilesTest() override { modMainStart::ResetCoreState(); }

  std::string folder;
};

TEST_F(StartFilesTest, PositionsAndPasswordsKeepTheFirstLineAndDropLaterEmptyOnes) {
  using modMainStart::PagePosKeys;
  using modMainStart::PagePosPages;
  using modMainStart::SavedPasswordKeys;
  using modMainStart::SavedPasswordValues;
  // The lines mix both kinds of line ending and hold two empty ones, first and third. "333" has no
  // blank.
  ASSERT_TRUE(pmtest::WriteFile(folder + "cbpos.pmp", "\r\n111 4\r\n\r\n222 abc\n333\r\n444 -3\r\n"));
  ASSERT_TRUE(pmtest::WriteFile(folder + "cbps.pmp", "\r\n111 0987\r\nnoblank\r\n\r\n222 65 66\r\n"));
  modSearchCache::LoadPagePositions();
  modPasswords::ReadSavedPasswords();
  // The first line is kept although it is empty, and the later empty one is gone. "333" still
  // takes a place, with an empty key and page 0, so keys and pages stay matched by index.
  EXPECT_EQ(PagePosKeys, (std::vector<std::string>{"", "111", "222", "", "444"}));
  EXPECT_EQ(PagePosPages, (std::vector<int32_t>{0, 4, 1, 0, 1}));
  // Only the first blank splits, so "65 66" stays one value, and "0987" keeps its leading zero
  // because values are text. "noblank" leaves an entry with both parts empty.
  EXPECT_EQ(SavedPasswordKeys, (std::vector<std::string>{"", "111", "", "222"}));
  EXPECT_EQ(SavedPasswordValues, (std::vector<std::string>{"", "0987", "", "65 66"}));
}

TEST_F(StartFilesTest, MissingFilesLeaveTheTablesEmpty) {
  modSearchCache::LoadPagePositions();
  modPasswords::ReadSavedPasswords();
  EXPECT_TRUE(modMainStart::PagePosKeys.empty());
  EXPECT_TRUE(modMainStart::PagePosPages.empty());
  EXPECT_TRUE(modMainStart::SavedPasswordKeys.empty());
  // Loading must not create the files it fails to find.
  EXPECT_FALSE(fs::exists(folder + "cbpos.pmp"));
  EXPECT_FALSE(fs::exists(folder + "cbps.pmp"));
}

TEST(StartDocument, PathAndPageFromTheCommandLineOrTheLastDocument) {
  // Stands in for the disk: a path exists exactly when it is in this set.
  const std::set<std::string> existing = {"/c/last.cbz", "/c/other.cbz", "/c/repaired.jpg"};
  std::vector<std::string> asked;
  // In order: whether a path exists, the repair of a path, and the saved page of a path. The saved
  // page is 9, unlike the last document's 5 and the default 1, so the resulting page tells where
  // it came from.
  const app::DocumentServices services{
      [&](const std::string& path) { return existing.count(path) > 0; },
      [](const std::string& path) { return path == "/c/repaired.jpgxx" ? "/c/repaired.jpg" : path; },
      [&](const std::string& path) {
        asked.push_back(path);
        return int16_t{9};
      }};
  struct Case {
    const char* name;
    std::string path, reopen, last, lastPage;
    std::string openedPath;
    int16_t page;
    bool savedPageAsked;
  };
  // The last document's page is used only with reopening on, whether its path was given or not.
  // Any other path that was given asks for its saved page. A given path that stays missing is
  // passed on as it is, while a missing last document gives no path and page 1.
  const Case cases[] = {
      {"no path, reopening off", "", "0", "/c/last.cbz", "5", "", 1, false},
      {"no path, reopening on", "", "1", "/c/last.cbz", "5", "/c/last.cbz", 5, false},
      {"no path, the last document gone", "", "1", "/c/gone.cbz", "5", "", 1, false},
      {"no path, a page that is no number", "", "1", "/c/last.cbz", "x", "/c/last.cbz", 1, false},
      {"another path, reopening on", "/c/other.cbz", "1", "/c/last.cbz", "5", "/c/other.cbz", 9, true},
      {"another path, reopening off", "/c/other.cbz", "0", "/c/last.cbz", "5", "/c/other.cbz", 9, true},
      {"the last document's path, reopening on", "/c/last.cbz", "1", "/c/last.cbz", "5", "/c/last.cbz", 5, false},
      {"the last document's path, reopening off", "/c/last.cbz", "0", "/c/last.cbz", "5", "/c/last.cbz", 9, true},
      {"a path that is repaired", "/c/repaired.jpgxx", "0", "", "", "/c/repaired.jpg", 9, true},
      {"a path that stays missing", "/c/missing.cbz", "1", "/c/last.cbz", "5", "/c/missing.cbz", 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigStore store;
    // Slot 95 switches reopening on, 96 holds the last document and 97 its page, all as text.
    store.Slot(95) = c.reopen;
    store.Slot(96) = c.last;
    store.Slot(97) = c.lastPage;
    // The services write to this list by reference, so it would otherwise carry paths over from
    // the case before.
    asked.clear();
    const app::StartDocument document = app::ChooseStartDocument(c.path, store, services);
    EXPECT_EQ(document.path, c.openedPath);
    EXPECT_EQ(document.page, c.page);
    // The lookup must use the repaired path: "/c/repaired.jpgxx" is given, but the page is asked
    // for "/c/repaired.jpg".
    EXPECT_EQ(asked, c.savedPageAsked ? std::vector<std::string>{c.openedPath} : std::vector<std::string>{});
  }
}

// A clock that moves on by `step` every few readings, as a coarse real clock does.
class CoarseClock : public platform::FakeClock {
 public:
  CoarseClock(int64_t start, int64_t step) : FakeClock(start), step_(step) {}
  // Every fifth reading moves the clock before returning. From 1000 with a step of 16, four
  // readings give 1000 and the fifth 1016. The cast is needed because reading is const, so an
  // object of this class must not itself be declared const.
  int64_t Milliseconds() const override {
    if (++readings_ % 5 == 0) const_cast<CoarseClock*>(this)->Advance(step_);
    return FakeClock::Milliseconds();
  }

 private:
  int64_t step_;
  mutable int readings_ = 0;
};

// The step is the difference between two unequal readings, so 1000 and then 1016 give 16. A first
// reading of zero gives the fixed 775 instead.
TEST(TimerStep, TheClocksStepOr775WhenItReadsZero) {
  platform::FakeClock zero(0);
  EXPECT_EQ(app::MeasureTimerStep(zero), 775);
  CoarseClock coarse(1000, 16);
  EXPECT_EQ(app::MeasureTimerStep(coarse), 16);
  // A clock that never moves by itself is read until the start's own sleep moves it.
  platform::FakeClock frozen(5000);
  EXPECT_EQ(app::MeasureTimerStep(frozen), 1);
}

class OutsideProgramsTest : public testing::Test {
 protected:
  // PATH is copied before a test replaces it, because the text getenv points to may change with
  // the next setenv.
  OutsideProgramsTest() {
    const char* path = std::getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
  }
  ~OutsideProgramsTest() override { setenv("PATH", savedPath_.c_str(), 1); }

  // The mode is what makes the file count as a program; WriteFile alone leaves one that the search
  // passes over.
  static std::string Executable(const std::string& folder, const std::string& name) {
    const std::string path = folder + "/" + name;
    pmtest::WriteFile(path, "#!/bin/sh\nexit 0\n");
    chmod(path.c_str(), 0755);
    return path;
  }

  pmtest::IsolatedEnvironment environment;

 private:
  std::string savedPath_;
};

TEST_F(OutsideProgramsTest, SlotsProgramFolderThenPath) {
  const std::string bin = pmtest::FreshFolder("bin");
  const std::string otherBin = pmtest::FreshFolder("bin2");
  const std::string empty = pmtest::FreshFolder("empty");
  const std::string fake7z = Executable(bin, "7z");
  const std::string fake7za = Executable(otherBin, "7za");
  pmtest::WriteFile(bin + "/rar", "");  // not executable
  const std::string kept = environment.program + "/my7z";
  // Not executable either: a slot that names an existing file is kept without a check that it can
  // run.
  pmtest::WriteFile(kept, "");
  const std::string program = environment.program + "/";

  struct Case {
    const char* name;
    std::string path;
    std::vector<std::string> inProgramFolder;  // executables
    std::string rar, sevenZip;
    std::string rarAfter, sevenZipAfter;
    std::string notRunnable = "";  // a file of the program folder that is not executable
  };
  // In the first case otherBin comes before bin, yet bin's 7z wins over otherBin's 7za: each name
  // is tried in all folders before the next name. The empty and relative entries of that PATH
  // yield nothing. The program folder comes before the PATH, and 7zz before 7z within it. A slot
  // whose file is gone is replaced only if something is found.
  const Case cases[] = {
      {"names in their order before folders", ":relative:" + otherBin + ":" + bin, {}, "", "", "", fake7z},
      {"only 7za on the PATH", otherBin, {}, "", "", "", fake7za},
      {"an existing slot stays", bin, {"7zz"}, "", kept, "", kept},
      {"the program folder first",
       bin,
       {"7zz", "7z", "rar"},
       "C:\\rar.exe",
       "/gone/7z",
       program + "rar",
       program + "7zz"},
      {"the program folder's 7z", empty, {"7z"}, "", "", "", program + "7z"},
      {"nothing found keeps the texts", empty, {}, "C:\\rar.exe", "/gone/7z", "C:\\rar.exe", "/gone/7z"},
      {"a program folder's file that does not run", bin, {}, "", "", "", fake7z, "7zz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one program folder. Removing the files also discards their modes, so a 7zz
    // written later as not runnable does not inherit the executable bit of an earlier case.
    for (const char* name : {"7zz", "7z", "rar"}) fs::remove(program + name);
    for (const std::string& name : c.inProgramFolder) Executable(environment.program, name);
    if (!c.notRunnable.empty()) pmtest::WriteFile(program + c.notRunnable, "");
    // The search reads PATH from the environment, so it has to be set before FindOutsidePrograms
    // runs; the destructor puts the old one back.
    setenv("PATH", c.path.c_str(), 1);
    ConfigStore store;
    store.Slot(23) = c.rar;
    store.Slot(103) = c.sevenZip;
    app::FindOutsidePrograms(store, environment.program, platform::FindProgramInPath);
    EXPECT_EQ(store.Slot(23), c.rarAfter);
    EXPECT_EQ(store.Slot(103), c.sevenZipAfter);
  }
}

}  // namespace
