// The start's clean-up of the work folders earlier runs left in the system temporary folder: those
// of runs that have ended, and old ones, on the fake clock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <ctime>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/modMainStartSteps.h"
#include "containers/ZipWriter.h"
#include "containers/jobs/RarProgramArchiver.h"
#include "core/CreationRecord.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "instance/PeerProcess.h"
#include "platform/Clock.h"
#include "platform/FileIdentity.h"
#include "platform/Folders.h"
#include "platform/shell/FileSystem.h"
#include "start/LocalTimes.h"
#include "support/TestFolders.h"
#include "support/Waits.h"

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

// The id of a process that has ended and been reaped, as a killed run's is.
std::string EndedProcessId() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return std::to_string(child);
}

// The sweep of the sandbox's temporary folder at `now`.
app::TempSweep Sweep(const std::string& folder, Time now, bool endedRuns, bool oldEntries) {
  return {folder, now, endedRuns, oldEntries};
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
  // A plain file.
  std::string File(const std::string& name) {
    const std::string path = Temp() + name;
    pmtest::WriteFile(path, "x");
    return path;
  }

  pmtest::IsolatedEnvironment environment;
};

// A name the program gives a work folder, of this process, which runs: only its age counts.
std::string OwnShape(const std::string& prefix, const std::string& unique) {
  return prefix + std::to_string(getpid()) + unique;
}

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
      {"changed 2 day boundaries ago", Folder(OwnShape("PMTEMP", "aaa111"), Local(2026, 5, 2, 0, 0)), false},
      {"changed on the 1st, on the 4th",
       [&] {
         const std::string path = Folder(OwnShape("PMTEMP", "bbb222"), Local(2026, 5, 1, 23, 59));
         fs::create_directories(path + "/deep/er");
         pmtest::WriteFile(path + "/deep/er/page.jpg", "jpeg");
         fs::create_directory_symlink(elsewhere, path + "/deep/outside");
         SetChanged(path, Local(2026, 5, 1, 23, 59));
         return path;
       }(),
       true},
      {"a stage's list of names, a file",
       [&] {
         const std::string path = Temp() + OwnShape("PMTEMP7Z", "ccc333") + ".stage-x1Y2z3.list";
         pmtest::WriteFile(path, "x");
         SetChanged(path, Local(2026, 4, 1, 12, 0));
         return path;
       }(),
       true},
      {"a link of a work folder's name, to a folder elsewhere",
       [&] {
         const std::string path = Temp() + OwnShape("PMTEMPPDF", "ddd444");
         fs::create_directory_symlink(elsewhere, path);
         SetChanged(path, Local(2026, 4, 1, 12, 0));
         return path;
       }(),
       false},
      {"another prefix", Folder("PMTMP" + std::to_string(getpid()) + "eee555", Local(2026, 1, 1, 0, 0)), false},
      {"the prefix in other letters", Folder(OwnShape("pmtemp", "fff666"), Local(2026, 1, 1, 0, 0)), false},
      {"changed this morning", Folder(OwnShape("PMTEMPPDF", "ggg777"), Local(2026, 5, 4, 0, 0)), false},
  };
  app::SweepTempFolder(Sweep(Temp(), now, false, true));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Exists(c.entry), !c.deleted);
  }
  // Links went, or stayed, as links: what they pointed to is whole.
  EXPECT_EQ(pmtest::ReadFile(elsewhere + "/keep.txt"), "mine");
  // On the 3rd the 1st is only two day boundaries back.
  const std::string kept = Folder(OwnShape("PMTEMP", "hhh888"), Local(2026, 5, 1, 0, 0));
  app::SweepTempFolder(Sweep(Temp(), Local(2026, 5, 3, 23, 59, 59), false, true));
  EXPECT_TRUE(Exists(kept + "/page.jpg"));
}

// Age alone takes nothing of the user's: the user's own entries whose names begin like the work
// folders' stay, however old, and so does every name the program does not make exactly. Every
// kind of work folder the program makes, old, goes, with what it holds.
TEST_F(CleanupTest, OldEntriesGoOnlyUnderTheNamesTheProgramMakes) {
  const Time now = std::chrono::system_clock::now();
  const Time threeDaysAgo = now - std::chrono::hours(72);
  const std::string pid = std::to_string(getpid());
  const auto aged = [&](const std::string& path) {
    SetChanged(path, threeDaysAgo);
    return path;
  };
  const auto file = [&](const std::string& name) { return aged(File(name)); };
  const auto folder = [&](const std::string& name) { return Folder(name, threeDaysAgo); };
  const std::vector<std::string> users = {
      file("PMTEMPLATE-notes.txt"),
      file("PMTEMP-mine.txt"),
      [&] {
        const std::string path = Temp() + "PMTEMPLATES";
        fs::create_directories(path + "/sub");
        pmtest::WriteFile(path + "/sub/important.txt", "keep me");
        aged(path + "/sub/important.txt");
        aged(path + "/sub");
        return aged(path);
      }(),
      folder("PMTEMP4711"),                                   // an id alone, as very old versions named
      folder("PMTEMPabcdef"),                                 // no id
      folder("PMTEMP" + pid + "abcdefgh"),                    // a unique part too long
      folder("PMTEMP" + pid + "abc-ef"),                      // not letters or digits
      folder("PMTEMPXYZ" + pid + "abcdef"),                   // a kind the program has not
      folder("PMTEMPCACHE_" + pid + "abcdef"),                // the page cache's without its count
      file("PMTEMPPDF" + pid + "abcdef"),                     // a file under a folder's name
      folder("PMTEMP7Z" + pid + "abcdef.stage-x1Y2z3.list"),  // a folder under a file's name
      file("PMTEMP7Z" + pid + "abcdef.stage-x1Y2z3.bak"),
  };
  std::vector<std::string> ours;
  for (int kind = 0; kind < modManageFiles::kWorkFolderKinds; ++kind) {
    const std::string made = modManageFiles::CreateTempFolder(static_cast<modManageFiles::WorkFolder>(kind), true, 2);
    ASSERT_FALSE(made.empty());
    pmtest::WriteFile(made + "page.jpg", "jpeg");
    ours.push_back(aged(platform::WithoutTrailingSlashes(made)));
  }
  ours.push_back(folder("PMTEMP7Z" + pid + "aB3dE9.stage-x1Y2z3"));

  app::SweepTempFolder(Sweep(Temp(), now, false, true));
  for (const std::string& entry : users) EXPECT_TRUE(Exists(entry)) << entry;
  EXPECT_EQ(pmtest::ReadFile(Temp() + "PMTEMPLATES/sub/important.txt"), "keep me");
  for (const std::string& entry : ours) EXPECT_FALSE(Exists(entry)) << entry;
}

// A name is the program's only when each number in it is what the program writes there: a page
// cache's count as a 32-bit count, a process id as a kernel gives one. Names past that stay however
// old, and those at the edge of what is written go.
TEST_F(CleanupTest, NamesWithNumbersPastWhatTheProgramWritesStay) {
  const Time now = std::chrono::system_clock::now();
  const Time threeDaysAgo = now - std::chrono::hours(72);
  struct Case {
    const char* name;
    std::string entry;
    bool deleted;
  };
  const Case cases[] = {
      {"a count past 32 bits", "PMTEMPCACHE_4294967296_31003abcdef", false},
      {"a count past the count's type", "PMTEMPCACHE_2147483648_31003abcdef", false},
      {"a count of 20 digits", "PMTEMPCACHE_12345678901234567890_31003abcdef", false},
      {"the highest count", "PMTEMPCACHE_2147483647_31003abcdef", true},
      {"a count of 10 digits", "PMTEMPCACHE_1000000000_31003abcdef", true},
      {"a process id past any kernel's", "PMTEMP9999999abcdef", false},
      {"one past the highest process id", "PMTEMP4194305abcdef", false},
      {"the highest process id", "PMTEMP4194304abcdef", true},
      {"process id 1", "PMTEMP1abcdef", true},
      {"a 7z stage beside a process id past any kernel's", "PMTEMP7Z9999999abcdef.stage-x1Y2z3", false},
      {"a 7z stage beside the highest process id", "PMTEMP7Z4194304abcdef.stage-x1Y2z3", true},
  };
  for (const Case& c : cases) Folder(c.entry, threeDaysAgo);
  app::SweepTempFolder(Sweep(Temp(), now, true, true));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Exists(Temp() + c.entry), !c.deleted);
  }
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
  platform::FakeClock clock(1, Local(2026, 5, 4, 12, 0));
  platform::ScopedClock scoped(clock);
  app::SweepTempFolder(app::CurrentTempSweep());
  platform::SetMemoryFolderQueryForTests(nullptr);
  EXPECT_FALSE(Exists(work));
  EXPECT_TRUE(Exists(runtime + "/page.jpg"));
}

TEST_F(CleanupTest, AnotherUsersEntryStays) {
  const std::string theirs = Folder(OwnShape("PMTEMP", "zzz888"), Local(2026, 1, 1, 0, 0));
  if (lchown(theirs.c_str(), 54321, 54321) != 0) GTEST_SKIP() << "only a privileged run can hand a folder over";
  app::SweepTempFolder(Sweep(Temp(), Local(2026, 5, 4, 12, 0), true, true));
  EXPECT_TRUE(Exists(theirs + "/page.jpg"));
}

// The folders of a run killed a moment ago go at the next start, the stages it was unpacking into
// and their lists among them; what may still be in use stays, and so does whatever the name does
// not tell for sure.
TEST_F(CleanupTest, FoldersOfEndedRunsGoAtOnce) {
  const std::string ended = EndedProcessId();
  pmtest::PeerProcess running;
  ASSERT_TRUE(running.Start(0));
  const std::string live = std::to_string(running.Id());
  const std::string elsewhere = pmtest::FreshFolder("elsewhere");
  ASSERT_TRUE(pmtest::WriteFile(elsewhere + "/keep.txt", "mine"));
  const Time now = std::chrono::system_clock::now();
  struct Case {
    const char* name;
    std::string entry;
    bool deleted;
  };
  const Case cases[] = {
      {"an ended run's folder", Folder("PMTEMP" + ended + "aB3dE9", now), true},
      {"an ended run's pre-extraction folder, with sub-folders and a link",
       [&] {
         const std::string path = Folder("PMTEMPCACHE_12_" + ended + "Zz09aa", now);
         fs::create_directories(path + "/chapter/1");
         pmtest::WriteFile(path + "/chapter/1/page.jpg", "jpeg");
         fs::create_directory_symlink(elsewhere, path + "/chapter/outside");
         return path;
       }(),
       true},
      {"an ended run's folder whose random part is digits", Folder("PMTEMPPDFb" + ended + "000000", now), true},
      {"an ended run's 7z stage", Folder("PMTEMP7Z" + ended + "aB3dE9.stage-x1Y2z3", now), true},
      {"that stage's list of names", File("PMTEMP7Z" + ended + "aB3dE9.stage-x1Y2z3.list"), true},
      {"a running copy's 7z stage", Folder("PMTEMP7Z" + live + "qwErty.stage-x1Y2z3", now), false},
      {"its list of names", File("PMTEMP7Z" + live + "qwErty.stage-x1Y2z3.list"), false},
      {"a stage beside a name no run makes", Folder("PMTEMPXYZ" + ended + "abcdef.stage-x1Y2z3", now), false},
      {"a folder named like a stage's list", Folder("PMTEMP7Z" + ended + "aB3dE9.stage-zzzzzz.list", now), false},
      {"a file named like a stage", File("PMTEMP7Z" + ended + "aB3dE9.stage-yyyyyy"), false},
      {"a link named like a stage's list",
       [&] {
         const std::string path = Temp() + "PMTEMP7Z" + ended + "aB3dE9.stage-wwwwww.list";
         fs::create_symlink(elsewhere + "/keep.txt", path);
         return path;
       }(),
       false},
      {"this run's folder", modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Video, true), false},
      {"a running copy's folder", Folder("PMTEMPCACHE_2_" + live + "qwErty", now), false},
      {"a name no run makes", Folder("PMTEMPXYZ" + ended + "abcdef", now), false},
      {"a file named like an ended run's folder", File("PMTEMP7Z" + ended + "file00"), false},
      {"a link named like an ended run's folder",
       [&] {
         const std::string path = Temp() + "PMTEMPPREVIEW" + ended + "link00";
         fs::create_directory_symlink(elsewhere, path);
         return path;
       }(),
       false},
  };
  const std::string theirs = Folder("PMTEMPVIDEOINPUT" + ended + "theirs", now);
  const bool handedOver = lchown(theirs.c_str(), 54321, 54321) == 0;  // only a privileged run can

  app::SweepTempFolder(Sweep(Temp(), now, true, true));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Exists(c.entry), !c.deleted);
  }
  EXPECT_EQ(pmtest::ReadFile(elsewhere + "/keep.txt"), "mine");
  if (handedOver) {
    EXPECT_TRUE(Exists(theirs + "/page.jpg")) << "another user's folder";
  }

  // Where other machines may write, a process id means nothing here: only age counts.
  const std::string shared = Folder("PMTEMP" + ended + "sHared", now);
  app::SweepTempFolder(Sweep(Temp(), now, false, true));
  EXPECT_TRUE(Exists(shared + "/page.jpg"));
}

// Stands in for the rar program: adds a header to the archive it is given (its third argument),
// then, when RAR_HOLD names a file, makes it and waits to be ended, as a run killed mid-way is.
constexpr const char* kRarStandIn = R"(#!/bin/sh
printf '%0200d' 0 >> "$3"
if [ -n "$RAR_HOLD" ]; then : > "$RAR_HOLD"; exec sleep 600; fi
)";

// The stand-in, made once for the process.
const std::string& RarStandIn() {
  static const std::string path = [] {
    const std::string program = pmtest::FreshFolder("bin") + "/rar";
    pmtest::WriteFile(program, kRarStandIn);
    fs::permissions(program, fs::perms::owner_all);
    return program;
  }();
  return path;
}

// The writer a creation of `path` takes: the program's own ZIP writer for a cbz, the rar program's
// road for a cbr (which stages the archive in a folder beside the name).
std::unique_ptr<containers::ArchiveWriter> WriterFor(const std::string& path) {
  if (!path.ends_with(".cbr")) return std::make_unique<containers::ZipWriter>();
  return std::make_unique<containers::RarProgramArchiver>(RarStandIn(), "", [] { return false; });
}

// The run's work folder, made as the start makes it, as the run's own.
std::string MakeRunFolder(const std::string& temp) {
  modMainStart::TempFolder = platform::MakeNewPrivateFolder(temp, "PMTEMP" + std::to_string(getpid())) + "/";
  return modMainStart::TempFolder;
}

// Creations under way, each named in a record of the run as the comic creation names its own; a
// cbr's first batch is through, so rar has written its archive in its folder.
class Creations {
 public:
  bool Begin(const std::string& path) {
    writers_.push_back(WriterFor(path));
    writers_.back()->TellCreationTo(&records_.emplace_back());
    if (!writers_.back()->Open(path)) return false;
    return !path.ends_with(".cbr") ||
           writers_.back()->AddBytes("info", "FileInfo.txt", false) == containers::AddResult::Added;
  }

 private:
  std::deque<core::CreationRecord> records_;
  std::vector<std::unique_ptr<containers::ArchiveWriter>> writers_;
};

// A run that has begun an archive at each path and is killed before any is done.
void KilledWhileCreating(const std::string& temp, const std::vector<std::string>& paths) {
  const pid_t child = fork();
  if (child == 0) {
    MakeRunFolder(temp);
    Creations creations;
    for (const std::string& path : paths) {
      if (!creations.Begin(path)) _exit(1);
    }
    raise(SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run did not begin its archives";
}

// The entry a creation of `path` made beside it.
std::string EntryBeside(const std::string& path) {
  const fs::path target(path);
  for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path())) {
    if (entry.path().filename().string().starts_with(target.filename().string() + ".pmtmp"))
      return entry.path().string();
  }
  return "";
}

// A run killed while it made archives beside the names the user chose leaves their new files (the
// program's own writers) and the rar program's folder with the archive rar wrote; the next start
// removes them through the run's records. What is no longer what the run made stays: an entry
// swapped for a link, one handed to another user, one whose folder is now a link elsewhere; so
// does the entry of a creation still under way in a running copy.
TEST_F(CleanupTest, AKilledRunsCreationsGoFromBesideTheChosenNames) {
  const std::string comics = pmtest::FreshFolder("comics"), moved = pmtest::FreshFolder("moved");
  const std::string elsewhere = pmtest::FreshFolder("elsewhere");
  ASSERT_TRUE(pmtest::WriteFile(elsewhere + "/keep.txt", "mine"));
  KilledWhileCreating(Temp(), {comics + "/Made.cbz", comics + "/Made.cbr", comics + "/Link.cbz", comics + "/Theirs.cbz",
                               moved + "/Moved.cbz"});
  const std::string staged = EntryBeside(comics + "/Made.cbr");
  ASSERT_TRUE(fs::is_regular_file(staged + "/Made.cbr")) << "rar wrote its archive";
  const std::string link = EntryBeside(comics + "/Link.cbz");
  fs::remove(link);
  fs::create_symlink(elsewhere + "/keep.txt", link);
  const std::string theirs = EntryBeside(comics + "/Theirs.cbz");
  const bool handedOver = lchown(theirs.c_str(), 54321, 54321) == 0;  // only a privileged run can
  // The folder the entry was made in is now a link to another holding an entry of that name.
  const std::string movedName = fs::path(EntryBeside(moved + "/Moved.cbz")).filename().string();
  fs::rename(moved, moved + ".old");
  fs::create_directory_symlink(elsewhere, moved);
  ASSERT_TRUE(pmtest::WriteFile(elsewhere + "/" + movedName, "someone else's"));
  // This process is a running copy in the middle of a creation.
  const std::string runFolder = MakeRunFolder(Temp());
  std::optional<Creations> running(std::in_place);
  ASSERT_TRUE(running->Begin(comics + "/Running.cbz"));
  const std::string runningEntry = EntryBeside(comics + "/Running.cbz");
  struct Case {
    const char* name;
    std::string entry;
    bool gone;
  };
  const Case cases[] = {
      {"the program's own writer's file", EntryBeside(comics + "/Made.cbz"), true},
      {"the rar program's folder", staged, true},
      {"an entry swapped for a link", link, false},
      {"the entry where the folder was", elsewhere + "/" + movedName, false},
      {"a running copy's", runningEntry, false},
  };
  app::SweepTempFolder(Sweep(Temp(), std::chrono::system_clock::now(), true, false));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.entry.empty());
    EXPECT_EQ(Exists(c.entry), !c.gone);
  }
  EXPECT_EQ(pmtest::ReadFile(elsewhere + "/keep.txt"), "mine");
  if (handedOver) {
    EXPECT_TRUE(Exists(theirs)) << "another user's entry";
  }
  running.reset();
  EXPECT_FALSE(Exists(runningEntry));
  modMainStart::TempFolder.clear();
  fs::remove_all(runFolder);
}

// Whoever may write in the folder of a chosen name (one without the sticky bit, shared with
// another user) can rename entries there after a kill: what then stands under a recorded name is
// not what the creation made, and stays with all it holds. Only the very entry made goes, the rar
// program's folder only with the files rar wrote; a second name of the file made stays.
TEST_F(CleanupTest, WhatStandsUnderARecordedNameGoesOnlyWhenTheCreationMadeIt) {
  const std::string comics = pmtest::FreshFolder("comics"), elsewhere = pmtest::FreshFolder("elsewhere");
  KilledWhileCreating(Temp(), {comics + "/Swap.cbr", comics + "/Renamed.cbz", comics + "/Again.cbz",
                               comics + "/Added.cbr", comics + "/Linked.cbz"});
  // Another user renames the rar folder away and the victim's private folder onto its name, a file
  // inside named as rar's archive.
  const std::string swap = EntryBeside(comics + "/Swap.cbr");
  fs::rename(swap, comics + "/away");
  const std::string precious = comics + "/precious";
  fs::create_directory(precious);
  fs::permissions(precious, fs::perms::owner_all);
  ASSERT_TRUE(pmtest::WriteFile(precious + "/Swap.cbr", "the victim's own"));
  fs::rename(precious, swap);
  // The user's own file renamed onto a temporary file's name.
  const std::string renamed = EntryBeside(comics + "/Renamed.cbz");
  fs::rename(renamed, comics + "/away.cbz");
  ASSERT_TRUE(pmtest::WriteFile(comics + "/mine.txt", "mine"));
  fs::rename(comics + "/mine.txt", renamed);
  // A new file put in place of the one made, so with another inode.
  const std::string again = EntryBeside(comics + "/Again.cbz");
  ASSERT_TRUE(pmtest::WriteFile(comics + "/new", "new"));
  fs::rename(comics + "/new", again);
  // A file in the rar folder that rar did not write.
  const std::string added = EntryBeside(comics + "/Added.cbr");
  ASSERT_TRUE(pmtest::WriteFile(added + "/notes.txt", "kept"));
  // A second name of the file made.
  const std::string linked = EntryBeside(comics + "/Linked.cbz");
  fs::create_hard_link(linked, elsewhere + "/second-name");

  app::SweepTempFolder(Sweep(Temp(), std::chrono::system_clock::now(), true, false));
  struct Case {
    const char* name;
    std::string entry;
    bool gone;
  };
  const Case cases[] = {
      {"a folder renamed onto the rar folder's name", swap + "/Swap.cbr", false},
      {"a file renamed onto the temporary name", renamed, false},
      {"a file under the name with another inode", again, false},
      {"the archive rar wrote beside a file it did not", added + "/Added.cbr", true},
      {"that file", added + "/notes.txt", false},
      {"the file made, under its name", linked, true},
      {"its second name", elsewhere + "/second-name", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Exists(c.entry), !c.gone);
  }
  EXPECT_EQ(pmtest::ReadFile(swap + "/Swap.cbr"), "the victim's own");
  EXPECT_EQ(pmtest::ReadFile(renamed), "mine");
}

// Whether a record in `folder` names the file's identity, on a line of its own as records do.
bool RecordsName(const std::string& folder, const platform::FileIdentity& file) {
  const std::string line = std::to_string(file.device) + " " + std::to_string(file.inode) + "\n";
  std::error_code error;
  for (const fs::directory_entry& record : fs::directory_iterator(folder, error)) {
    if (pmtest::ReadFile(record.path().string()).find(line) != std::string::npos) return true;
  }
  return false;
}

// A run killed while the rar program writes its archive: the files rar made are seen while it runs,
// so the folder goes whole at the next start.
TEST_F(CleanupTest, ARunKilledWhileRarWritesLeavesNothingOnceItsFilesWereSeen) {
  const std::string comics = pmtest::FreshFolder("comics"), hold = pmtest::FreshFolder("hold") + "/held";
  pmtest::ScopedVariable holding("RAR_HOLD", hold);
  const pid_t child = fork();
  if (child == 0) {
    MakeRunFolder(Temp());
    Creations creations;
    creations.Begin(comics + "/Held.cbr");
    _exit(1);
  }
  ASSERT_GT(child, 0);
  ASSERT_TRUE(pmtest::WaitUntil([&] { return Exists(hold); })) << "rar never ran";
  const std::string staged = EntryBeside(comics + "/Held.cbr");
  const std::optional<platform::FileIdentity> archive = platform::IdentityOf(staged + "/Held.cbr");
  ASSERT_TRUE(archive);
  std::string records;
  for (const fs::directory_entry& entry : fs::directory_iterator(Temp())) {
    if (entry.path().filename().string().starts_with("PMTEMP" + std::to_string(child)))
      records = entry.path().string() + "/creations";
  }
  EXPECT_TRUE(pmtest::WaitUntil([&] { return RecordsName(records, *archive); })) << "the archive was never seen";
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);

  app::SweepTempFolder(Sweep(Temp(), std::chrono::system_clock::now(), true, false));
  EXPECT_FALSE(Exists(staged));
}

// A record counts only in the folder "creations" of the run's own work folder, naming that folder:
// one an archive brings, extracted into a pre-extraction or 7z folder or as a page into a run's
// folder, or one that names another run, is read as nothing, whatever it holds.
TEST_F(CleanupTest, ARecordCountsOnlyWhereItsRunWroteIt) {
  const std::string comics = pmtest::FreshFolder("comics"), kept = pmtest::FreshFolder("kept");
  KilledWhileCreating(Temp(), {comics + "/Victim.cbz"});
  const std::string victim = EntryBeside(comics + "/Victim.cbz");
  // The killed run's folder, kept out of the sweep for now, and its genuine record.
  std::string killedRun, genuine;
  for (const fs::directory_entry& entry : fs::directory_iterator(Temp())) {
    if (entry.path().filename().string().starts_with("PMTEMP")) killedRun = entry.path().string();
  }
  ASSERT_FALSE(killedRun.empty());
  for (const fs::directory_entry& record : fs::directory_iterator(killedRun + "/creations"))
    genuine = pmtest::ReadFile(record.path().string());
  ASSERT_FALSE(genuine.empty());
  fs::rename(killedRun, kept + "/run");
  // As records were written before they named the entry's identity: the folder's and the path.
  const std::optional<platform::FileIdentity> folder = platform::IdentityOf(comics);
  ASSERT_TRUE(folder);
  const std::string older = std::to_string(folder->device) + " " + std::to_string(folder->inode) + "\n" + victim;
  const std::string ended = EndedProcessId();
  struct Case {
    const char* name;
    std::string record;  // in the temporary folder
    std::string text;
  };
  const Case cases[] = {
      {"an archive's entry in a pre-extraction folder", "PMTEMPCACHE_1_" + ended + "aaaaaa/Creation.png", older},
      {"the same, a copy of a record", "PMTEMPCACHE_1_" + ended + "bbbbbb/creations/Creation1", genuine},
      {"an archive's entry in a 7z folder", "PMTEMP7Z" + ended + "cccccc/creations/Creation1", genuine},
      {"a page extracted into a run's folder", "PMTEMP" + ended + "dddddd/Creation.png", older},
      {"a record naming another run's folder", "PMTEMP" + ended + "eeeeee/creations/Creation1", genuine},
  };
  for (const Case& c : cases) {
    fs::create_directories(fs::path(Temp() + c.record).parent_path());
    ASSERT_TRUE(pmtest::WriteFile(Temp() + c.record, c.text));
  }
  app::SweepTempFolder(Sweep(Temp(), std::chrono::system_clock::now(), true, false));
  EXPECT_TRUE(Exists(victim));

  // The genuine record in its own run's folder does count.
  fs::rename(kept + "/run", killedRun);
  app::SweepTempFolder(Sweep(Temp(), std::chrono::system_clock::now(), true, false));
  EXPECT_FALSE(Exists(victim));
}

// A record is read only under the name the run gives it, "Creation" and its count (or that name
// while the record was being written again), and only when its numbers are written as the run
// writes them: anything else in the records' folder is none.
TEST_F(CleanupTest, ARecordCountsOnlyUnderItsOwnNameAndSpelling) {
  const std::string comics = pmtest::FreshFolder("comics");
  struct Case {
    const char* name;
    std::string recordName;  // "" for the name the run gave it
    bool padded;             // its file count written "00"
    bool gone;
  };
  const Case cases[] = {
      {"a count with a leading zero", "Creation01", false, false},
      {"a count of 0", "Creation0", false, false},
      {"a count past its type", "Creation2147483648", false, false},
      {"something after the count", "Creation1.bak", false, false},
      {"no count", "Creation", false, false},
      {"a file count with a leading zero", "", true, false},
      {"the highest count", "Creation2147483647", false, true},
      {"its write under way when the run was killed", "Creation3.pmtmpAbC123", false, true},
      {"as the run wrote it", "", false, true},
  };
  std::vector<std::string> paths;
  for (size_t i = 0; i < std::size(cases); ++i) paths.push_back(comics + "/Comic" + std::to_string(i) + ".cbz");
  KilledWhileCreating(Temp(), paths);
  std::string records;
  for (const fs::directory_entry& entry : fs::directory_iterator(Temp())) {
    if (entry.path().filename().string().starts_with("PMTEMP")) records = entry.path().string() + "/creations";
  }
  ASSERT_FALSE(records.empty());
  std::vector<std::string> entries;
  for (const std::string& path : paths) entries.push_back(EntryBeside(path));
  // Each record, known by the entry it names on its last line, goes back under the case's name.
  const std::string aside = pmtest::FreshFolder("aside");
  for (const fs::directory_entry& record : fs::directory_iterator(records))
    fs::rename(record.path(), aside + "/" + record.path().filename().string());
  for (const fs::directory_entry& record : fs::directory_iterator(aside)) {
    std::string text = pmtest::ReadFile(record.path().string());
    for (size_t i = 0; i < std::size(cases); ++i) {
      if (!text.ends_with("\n" + entries[i])) continue;
      const Case& c = cases[i];
      if (c.padded) text.insert(text.rfind("\n0\n") + 1, "0");
      ASSERT_TRUE(pmtest::WriteFile(
          records + "/" + (c.recordName.empty() ? record.path().filename().string() : c.recordName), text));
    }
  }
  app::SweepTempFolder(Sweep(Temp(), std::chrono::system_clock::now(), true, false));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_FALSE(entries[i].empty());
    EXPECT_EQ(Exists(entries[i]), !cases[i].gone);
  }
}

// The rule on age keeps away while another copy runs, as that copy's folders may be old and in
// use; an ended run's folder goes all the same.
TEST_F(CleanupTest, OldEntriesStayWhileAnotherCopyRuns) {
  platform::FakeClock clock(1, Local(2026, 5, 4, 12, 0));
  platform::ScopedClock scoped(clock);
  const std::string old = Folder(OwnShape("PMTEMP", "old999"), Local(2026, 4, 1, 12, 0));
  const std::string endedRun = Folder("PMTEMP" + EndedProcessId() + "xYz123", Local(2026, 5, 4, 11, 0));
  pmtest::PeerProcess other;
  ASSERT_TRUE(other.Start(0));
  ASSERT_TRUE(other.Listening());
  app::StartTempCleanup();
  app::WaitForTempCleanup();
  EXPECT_TRUE(Exists(old + "/page.jpg"));
  EXPECT_FALSE(Exists(endedRun));

  other.Kill();
  app::StartTempCleanup();
  app::WaitForTempCleanup();
  app::StopTempCleanup();
  EXPECT_FALSE(Exists(old));
}

// A job that holds the clean-up's thread until released or asked to stop; whether it was asked.
class HeldLane {
 public:
  // Returns once the job runs.
  HeldLane() {
    app::TempCleanupLane().Post([this](std::stop_token stop) {
      std::unique_lock lock(mutex_);
      started_ = true;
      changed_.notify_all();
      changed_.wait_for(lock, stop, pmtest::WaitDeadline(), [this] { return released_; });
      stopSeen_ = stop.stop_requested();
      return platform::Completion();
    });
    std::unique_lock lock(mutex_);
    EXPECT_TRUE(changed_.wait_for(lock, pmtest::WaitDeadline(), [this] { return started_; })) << "the lane never ran";
  }
  ~HeldLane() {
    Release();
    app::StopTempCleanup();
  }
  HeldLane(const HeldLane&) = delete;
  HeldLane& operator=(const HeldLane&) = delete;
  void Release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    changed_.notify_all();
  }
  bool StopSeen() {
    std::lock_guard lock(mutex_);
    return stopSeen_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable_any changed_;
  bool started_ = false;
  bool released_ = false;
  bool stopSeen_ = false;
};

// The start only gathers what the sweep needs: the listing and the deleting happen on the
// clean-up's own thread, so however crowded the temporary folder, no window waits for them.
TEST_F(CleanupTest, TheStartLeavesTheSweepToItsOwnThread) {
  const std::string endedRun = Folder("PMTEMP" + EndedProcessId() + "aaaaaa", std::chrono::system_clock::now());
  HeldLane held;
  app::StartTempCleanup();
  EXPECT_TRUE(Exists(endedRun + "/page.jpg"));
  held.Release();
  app::WaitForTempCleanup();
  EXPECT_FALSE(Exists(endedRun));
}

// The program's end stops the clean-up rather than waiting for it: a sweep that has not begun
// never does, a running one leaves off, and the thread is gone before the program's statics are.
TEST_F(CleanupTest, TheEndStopsTheSweep) {
  const std::string endedRun = Folder("PMTEMP" + EndedProcessId() + "bbbbbb", std::chrono::system_clock::now());
  HeldLane held;
  app::StartTempCleanup();
  app::StopTempCleanup();
  EXPECT_TRUE(held.StopSeen());
  EXPECT_TRUE(Exists(endedRun + "/page.jpg"));

  std::stop_source stopped;
  stopped.request_stop();
  app::SweepTempFolder(Sweep(Temp(), std::chrono::system_clock::now(), true, true), stopped.get_token());
  EXPECT_TRUE(Exists(endedRun + "/page.jpg"));
}

}  // namespace
