// The start's clean-up of old work folders in the system temporary folder, on the fake clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

#include "app/modMainStartSteps.h"
#include "instance/PeerProcess.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "start/LocalTimes.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
using Time = std::chrono::system_clock::time_point;

Time Local(int year, int month, int day, int hour, int minute, int second = 0) {
  return pmtest::LocalTime(year, month, day, hour, minute, second);
}

// The entry's own time, a link's included.
bool SetChanged(const std::string& path, Time when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  return utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

bool Exists(const std::string& path) {
  return fs::exists(fs::symlink_status(path));
}

TEST(DayBoundaries, CountLocalCalendarDaysNotHours) {
  struct Case {
    const char* name;
    Time earlier, later;
    int32_t boundaries;
  };
  const Case cases[] = {
      {"the same day", Local(2026, 3, 1, 0, 0), Local(2026, 3, 1, 23, 59), 0},
      {"one minute across midnight", Local(2026, 3, 1, 23, 59), Local(2026, 3, 2, 0, 0), 1},
      {"47 hours over two midnights", Local(2026, 3, 1, 23, 30), Local(2026, 3, 3, 22, 30), 2},
      {"over a month's end", Local(2026, 2, 27, 12, 0), Local(2026, 3, 2, 12, 0), 3},
      {"over a year's end", Local(2025, 12, 31, 12, 0), Local(2026, 1, 1, 0, 1), 1},
      {"backwards", Local(2026, 3, 3, 12, 0), Local(2026, 3, 1, 12, 0), -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(app::DayBoundariesBetween(c.earlier, c.later), c.boundaries);
  }
}

class CleanupTest : public testing::Test {
 protected:
  std::string Temp() const { return environment.temp + "/"; }

  // A work folder with a file inside, last changed at `when`.
  std::string Folder(const std::string& name, Time when) {
    const std::string path = Temp() + name;
    fs::create_directory(path);
    pmtest::WriteFile(path + "/page.jpg", "jpeg");
    SetChanged(path, when);
    return path;
  }

  pmtest::IsolatedEnvironment environment;
};

TEST_F(CleanupTest, DeletesOurOldEntriesWhole) {
  const Time now = Local(2026, 5, 4, 0, 0, 30);
  const std::string elsewhere = pmtest::FreshFolder("elsewhere");
  ASSERT_TRUE(pmtest::WriteFile(elsewhere + "/keep.txt", "mine"));
  struct Case {
    const char* name;
    std::string entry;
    bool deleted;
  };
  const Case cases[] = {
      {"changed 2 day boundaries ago", Folder("PMTEMP111", Local(2026, 5, 2, 0, 0)), false},
      {"changed on the 1st, on the 4th", Folder("PMTEMP222", Local(2026, 5, 1, 23, 59)), true},
      {"a plain file",
       [&] {
         const std::string path = Temp() + "PMTEMPCACHE_1_333";
         pmtest::WriteFile(path, "x");
         SetChanged(path, Local(2026, 4, 1, 12, 0));
         return path;
       }(),
       true},
      {"a link to a folder elsewhere",
       [&] {
         const std::string path = Temp() + "PMTEMPlink";
         fs::create_directory_symlink(elsewhere, path);
         SetChanged(path, Local(2026, 4, 1, 12, 0));
         return path;
       }(),
       true},
      {"another prefix", Folder("PMTMP444", Local(2026, 1, 1, 0, 0)), false},
      {"the prefix in other letters", Folder("pmtemp555", Local(2026, 1, 1, 0, 0)), false},
      {"changed this morning", Folder("PMTEMPPDF666", Local(2026, 5, 4, 0, 0)), false},
  };
  app::DeleteOldTempEntries(now);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Exists(c.entry), !c.deleted);
  }
  // The link went as a link: what it pointed to is whole.
  EXPECT_EQ(pmtest::ReadFile(elsewhere + "/keep.txt"), "mine");
  // On the 3rd the 1st is only two day boundaries back.
  const std::string kept = Folder("PMTEMP777", Local(2026, 5, 1, 0, 0));
  app::DeleteOldTempEntries(Local(2026, 5, 3, 23, 59, 59));
  EXPECT_TRUE(Exists(kept + "/page.jpg"));
}

bool InMemory(const std::string&) {
  return true;
}

// Where /tmp is held in memory and TMPDIR is not set, the work folders live in the user's cache
// folder: that is where old ones are found, and nothing but them goes.
TEST_F(CleanupTest, WithTmpInMemoryTheCacheFolderIsCleaned) {
  unsetenv("TMPDIR");
  platform::SetMemoryFolderQueryForTests(InMemory);
  const std::string root = environment.home + "/.cache/pelmorad/";
  fs::create_directories(root);
  const Time old = Local(2026, 1, 1, 0, 0);
  const std::string work = root + "PMTEMP4242aBcDeF", runtime = root + "runtime-host";
  for (const std::string& folder : {work, runtime}) {
    fs::create_directory(folder);
    pmtest::WriteFile(folder + "/page.jpg", "jpeg");
    SetChanged(folder, old);
  }
  app::DeleteOldTempEntries(Local(2026, 5, 4, 12, 0));
  platform::SetMemoryFolderQueryForTests(nullptr);
  EXPECT_FALSE(Exists(work));
  EXPECT_TRUE(Exists(runtime + "/page.jpg"));
}

TEST_F(CleanupTest, AnotherUsersEntryStays) {
  const std::string theirs = Folder("PMTEMP888", Local(2026, 1, 1, 0, 0));
  if (lchown(theirs.c_str(), 54321, 54321) != 0) GTEST_SKIP() << "only a privileged run can hand a folder over";
  app::DeleteOldTempEntries(Local(2026, 5, 4, 12, 0));
  EXPECT_TRUE(Exists(theirs + "/page.jpg"));
}

TEST_F(CleanupTest, NothingIsDeletedWhileAnotherCopyRuns) {
  platform::FakeClock clock(1, Local(2026, 5, 4, 12, 0));
  platform::ScopedClock scoped(clock);
  const std::string old = Folder("PMTEMP999", Local(2026, 4, 1, 12, 0));
  pmtest::PeerProcess other;
  ASSERT_TRUE(other.Start(0));
  ASSERT_TRUE(other.Listening());
  app::CleanUpOldTempFolders();
  EXPECT_TRUE(Exists(old + "/page.jpg"));

  other.Kill();
  app::CleanUpOldTempFolders();
  EXPECT_FALSE(Exists(old));
}

}  // namespace
