#include "platform/Files.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/FileStreams.h"
#include "support/Placements.h"
#include "support/TestFolders.h"

namespace {

using Names = std::vector<std::string>;

// The names in a folder, sorted.
Names NamesIn(const std::string& folder) {
  Names names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Files, AtomicWriteReplacesAndKeepsPermissions) {
  using platform::Durability;
  for (const Durability durability : {Durability::Always, Durability::ReplacedNameMayLag}) {
    SCOPED_TRACE(static_cast<int>(durability));
    std::string folder = pmtest::FreshFolder();
    std::string path = folder + "/settings.cfg";
    ASSERT_TRUE(platform::WriteFileAtomic(path, "first", durability));
    chmod(path.c_str(), 0600);
    ASSERT_TRUE(platform::WriteFileAtomic(path, "second\r\n", durability));
    EXPECT_EQ(pmtest::ReadFile(path), "second\r\n");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(NamesIn(folder), Names{"settings.cfg"});
  }
}

// A new version reaches the disk before it takes its name, and the folder after, so that a crash
// soon after (a power cut) never leaves a short or empty file where a whole one was. Each road,
// for a new name and over a file: a copy whose source stays waits for the disk only when it
// replaces a file; the settings' merges leave a replaced name to the system.
TEST(Files, EachPlacementIsOnTheDiskBeforeItsNameAsItsRoadAsks) {
  using platform::Durability;
  using pmtest::kOnDisk;
  const pmtest::Placement nameOnly{.renamed = true}, nameMayLag{.renamed = true, .dataBefore = true};
  const std::string folder = pmtest::FreshFolder();
  const std::string source = folder + "/work file";
  ASSERT_TRUE(pmtest::WriteFile(source, "the page"));
  struct Case {
    const char* name;
    std::function<bool(const std::string& path)> place;
    pmtest::Placement asNew, overAFile;
  } cases[] = {
      {"written", [](const std::string& path) { return platform::WriteFileAtomic(path, "new"); }, kOnDisk, kOnDisk},
      {"written, a replaced name may lag",
       [](const std::string& path) { return platform::WriteFileAtomic(path, "new", Durability::ReplacedNameMayLag); },
       kOnDisk, nameMayLag},
      {"copied", [&](const std::string& path) { return platform::CopyFileIntoPlace(source, path); }, nameOnly, kOnDisk},
      {"copied, the source to go",
       [&](const std::string& path) { return platform::CopyFileIntoPlace(source, path, Durability::Always); }, kOnDisk,
       kOnDisk},
      {"written in pieces",
       [](const std::string& path) {
         platform::OutputFile file;
         return file.Create(path) && file.Append("new", 3) && file.Commit();
       },
       kOnDisk, kOnDisk},
      {"written by another program",
       [](const std::string& path) {
         const std::string temp = platform::MakeTemporaryBeside(path);
         return pmtest::WriteFile(temp, "new") && platform::RenameIntoPlace(temp, path);
       },
       kOnDisk, kOnDisk},
      {"written by another program, a new name left to the system",
       [](const std::string& path) {
         const std::string temp = platform::MakeTemporaryBeside(path);
         return pmtest::WriteFile(temp, "new") && platform::RenameIntoPlace(temp, path, Durability::WhenReplacing);
       },
       nameOnly, kOnDisk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder + "/" + c.name;
    for (const bool over : {false, true}) {
      SCOPED_TRACE(over ? "over a file" : "a new name");
      const platform::ScopedPlacementRecord record;
      ASSERT_TRUE(c.place(path));
      EXPECT_EQ(pmtest::PlacementOf(record.Steps(), path), over ? c.overAFile : c.asNew);
    }
  }
}

// Within a batch, each folder reaches the disk once, after the last file put into it.
TEST(Files, ABatchPutsEachFolderOnTheDiskOnceAfterItsLastFile) {
  using Kind = platform::PlacementStep::Kind;
  const std::string a = pmtest::FreshFolder("a"), b = pmtest::FreshFolder("b");
  const std::string source = a + "/source";
  ASSERT_TRUE(pmtest::WriteFile(source, "page"));
  const std::vector<std::string> pages = {a + "/p1", a + "/p2", b + "/p1"};
  for (const std::string& page : pages) ASSERT_TRUE(pmtest::WriteFile(page, "earlier"));
  const platform::ScopedPlacementRecord record;
  {
    const platform::FolderSyncBatch batch;
    for (const std::string& page : pages) ASSERT_TRUE(platform::CopyFileIntoPlace(source, page));
    for (const platform::PlacementStep& step : record.Steps()) EXPECT_NE(step.kind, Kind::FolderSynced) << step.path;
  }
  const std::vector<platform::PlacementStep> steps = record.Steps();
  for (const std::string& page : pages) EXPECT_EQ(pmtest::PlacementOf(steps, page), pmtest::kOnDisk) << page;
  std::vector<std::string> synced;
  for (const platform::PlacementStep& step : steps)
    if (step.kind == Kind::FolderSynced) synced.push_back(step.path);
  EXPECT_EQ(synced, (std::vector<std::string>{a, b}));
}

// A file the program writes or copies is the user's like any other: new, 0666 less the umask
// (never a private work file's 0600); over a file, that file's mode. Under a umask that lets the
// group write, so a fixed 0644 shows.
TEST(Files, NewFilesTakeTheUmasksModeAndReplacedOnesKeepTheirs) {
  const mode_t saved = umask(002);
  const std::string folder = pmtest::FreshFolder();
  const std::string source = folder + "/work file";
  ASSERT_TRUE(pmtest::WriteFile(source, "the page"));
  chmod(source.c_str(), 0600);
  struct Case {
    const char* name;
    std::function<bool(const std::string& path)> write;
  } cases[] = {
      {"written", [](const std::string& path) { return platform::WriteFileAtomic(path, "the page"); }},
      {"copied", [&](const std::string& path) { return platform::CopyFileIntoPlace(source, path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder + "/" + c.name;
    ASSERT_TRUE(c.write(path));
    EXPECT_EQ(pmtest::ModeOf(path), 0664u);
    chmod(path.c_str(), 0604);
    ASSERT_TRUE(c.write(path));
    EXPECT_EQ(pmtest::ModeOf(path), 0604u);
    EXPECT_EQ(pmtest::ReadFile(path), "the page");
  }
  EXPECT_EQ(NamesIn(folder), (Names{"copied", "work file", "written"}));
  // A copy needs a regular file to copy, and leaves nothing when it fails.
  EXPECT_FALSE(platform::CopyFileIntoPlace(folder, folder + "/a folder's copy"));
  EXPECT_FALSE(platform::CopyFileIntoPlace(folder + "/missing", folder + "/a copy"));
  EXPECT_EQ(NamesIn(folder), (Names{"copied", "work file", "written"}));
  umask(saved);
}

// A copy keeps a sparse file's holes as holes: a page unpacked with holes of most of its length
// (inside it and at its end) is copied byte for byte without the zeros being written.
TEST(Files, ACopyOfASparseFileKeepsItsHoles) {
  const std::string folder = pmtest::FreshFolder();
  const std::string source = folder + "/sparse", copy = folder + "/copy";
  {
    std::ofstream file(source, std::ios::binary);
    file << "the start";
    file.seekp(8 << 20);
    file << "the middle";
  }
  std::filesystem::resize_file(source, 16 << 20);
  const auto heldOnDisk = [](const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return static_cast<uint64_t>(status.st_blocks) * 512;
  };
  ASSERT_LT(heldOnDisk(source), 1u << 20) << "the file system keeps no file sparse";
  ASSERT_TRUE(platform::CopyFileIntoPlace(source, copy));
  EXPECT_EQ(std::filesystem::file_size(copy), 16u << 20);
  EXPECT_TRUE(pmtest::ReadFile(copy) == pmtest::ReadFile(source));
  EXPECT_LT(heldOnDisk(copy), 1u << 20);
}

TEST(Files, AtomicWriteIntoMissingFolderFailsWithoutLeftovers) {
  std::string folder = pmtest::FreshFolder();
  EXPECT_FALSE(platform::WriteFileAtomic(folder + "/missing/file.txt", "x"));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(Files, KilledWriteLeavesTheOldFileIntact) {
  const std::string folder = pmtest::FreshFolder();
  const std::string path = folder + "/big.cfg";
  ASSERT_TRUE(platform::WriteFileAtomic(path, "old content"));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string huge(512u << 20, 'n');
    platform::WriteFileAtomic(path, huge);
    _exit(0);
  }
  // Kill the writer as soon as its temporary file exists.
  for (int i = 0; i < 5000 && NamesIn(folder).size() < 2; ++i) usleep(1000);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  std::string content = pmtest::ReadFile(path);
  // Either the writer was stopped before its rename, or it finished: never half a file.
  if (WIFSIGNALED(status)) {
    EXPECT_EQ(content, "old content");
  } else {
    EXPECT_EQ(content.size(), 512u << 20);
  }
}

TEST(Files, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  struct Case {
    const char* name;
    std::function<bool(const std::string& path)> write;
  } cases[] = {
      {"a folder stands at the target",
       [](const std::string& path) {
         std::filesystem::remove(path);
         std::filesystem::create_directory(path);
         pmtest::WriteFile(path + "/inside", "old");
         return platform::WriteFileAtomic(path, "new");
       }},
      {"the file size limit is reached",
       [](const std::string& path) {
         const pid_t child = fork();
         if (child == 0) {
           signal(SIGXFSZ, SIG_IGN);
           const rlimit limit{16, 16};
           setrlimit(RLIMIT_FSIZE, &limit);
           _exit(platform::WriteFileAtomic(path, std::string(4096, 'n')) ? 1 : 0);
         }
         int status = 0;
         return child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = pmtest::FreshFolder();
    const std::string path = folder + "/cbps.pmp";
    ASSERT_TRUE(pmtest::WriteFile(path, "old"));
    EXPECT_FALSE(c.write(path));
    EXPECT_EQ(NamesIn(folder), Names{"cbps.pmp"});
    if (std::filesystem::is_regular_file(path)) {
      EXPECT_EQ(pmtest::ReadFile(path), "old");
    }
  }
}

// Writer w's n-th version of a side file: a head line naming it, then a body whose length
// depends on both, so a version cut short or mixed with another never passes for whole.
std::string Version(int writer, int n) {
  const size_t length = 2000 + static_cast<size_t>(writer) * 7919 + static_cast<size_t>(n) * 131;
  return std::to_string(writer) + " " + std::to_string(n) + "\n" + std::string(length, static_cast<char>('a' + writer));
}

bool IsWhole(const std::string& text) {
  int writer = -1, n = -1;
  if (std::sscanf(text.c_str(), "%d %d", &writer, &n) != 2 || writer < 0 || writer > 9) return false;
  return text == Version(writer, n);
}

TEST(Files, ProcessesRewritingOneFileNeverShowAReaderAMixedVersion) {
  constexpr int kWriters = 4, kWrites = 40;
  const std::string folder = pmtest::FreshFolder();
  const std::string path = folder + "/cbpos.pmp";
  ASSERT_TRUE(platform::WriteFileAtomic(path, Version(0, 0)));
  std::vector<pid_t> writers;
  for (int w = 1; w <= kWriters; ++w) {
    const pid_t child = fork();
    if (child == 0) {
      int failed = 0;
      for (int n = 1; n <= kWrites; ++n) failed += platform::WriteFileAtomic(path, Version(w, n)) ? 0 : 1;
      _exit(failed == 0 ? 0 : 1);
    }
    if (child > 0) writers.push_back(child);
  }
  ASSERT_EQ(writers.size(), static_cast<size_t>(kWriters));

  int reads = 0, broken = 0, failedWriters = 0;
  std::string example;
  for (size_t running = writers.size(); running > 0;) {
    std::string text;
    if (platform::ReadWholeFile(path, text) == platform::ReadStatus::Ok) {
      ++reads;
      if (!IsWhole(text)) {
        ++broken;
        example = text.substr(0, 40);
      }
    }
    for (pid_t& writer : writers) {
      int status = 0;
      if (writer <= 0 || waitpid(writer, &status, WNOHANG) != writer) continue;
      writer = 0;
      --running;
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failedWriters;
    }
  }
  EXPECT_EQ(broken, 0) << "of " << reads << " reads; one began: " << example;
  EXPECT_EQ(failedWriters, 0);
  EXPECT_TRUE(IsWhole(pmtest::ReadFile(path)));
  EXPECT_EQ(NamesIn(folder), Names{"cbpos.pmp"});
}

// What atomic writes killed midway left beside a file goes once written before the moment given;
// every other name stays, however it begins: only "<file>.pmtmp" and six letters or digits is one
// of theirs.
TEST(Files, OnlyTheExactTemporaryNamesOfAFileAreLeftovers) {
  const std::string folder = pmtest::FreshFolder();
  struct Case {
    const char* name;
    bool gone;
  } cases[] = {
      {"lib.dat.pmtmpAb12Cd", true},   {"lib.dat.pmtmp09azAZ", true},      {"lib.dat.pmtmp", false},
      {"lib.dat.pmtmp.bak", false},    {"lib.dat.pmtmp-notes.txt", false}, {"lib.dat.pmtmpAb12C", false},
      {"lib.dat.pmtmpAb12Cd7", false}, {"lib.dat.pmtmpAb-2Cd", false},     {"lib.dat.pmtmpAb12Cd.bak", false},
      {"lib.dat.partAb12Cd", false},   {"xlib.dat.pmtmpAb12Cd", false},
  };
  const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  for (const Case& c : cases) {
    ASSERT_TRUE(pmtest::WriteFile(folder + "/" + c.name, c.name));
    std::filesystem::last_write_time(folder + "/" + c.name, longAgo);
  }
  EXPECT_EQ(platform::RemoveLeftoverTemporaries(folder + "/lib.dat", std::chrono::system_clock::now()), 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::filesystem::exists(folder + "/" + c.name), !c.gone);
  }
}

TEST(Files, ReadWholeFileStatuses) {
  std::string folder = pmtest::FreshFolder();
  ASSERT_TRUE(pmtest::WriteFile(folder + "/ten", "0123456789"));
  ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string path;
    uint64_t cap;
    platform::ReadStatus status;
    std::string content;
  } cases[] = {
      {"whole file", folder + "/ten", 10, platform::ReadStatus::Ok, "0123456789"},
      {"over the cap", folder + "/ten", 9, platform::ReadStatus::TooLarge, ""},
      {"missing", folder + "/none", 100, platform::ReadStatus::NotFound, ""},
      {"a folder", folder, 100, platform::ReadStatus::Failed, ""},
      {"a FIFO without a writer", folder + "/fifo", 100, platform::ReadStatus::Failed, ""},
      {"a device", "/dev/zero", 100, platform::ReadStatus::Failed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out = "stale";
    EXPECT_EQ(platform::ReadWholeFile(c.path, out, c.cap), c.status);
    EXPECT_EQ(out, c.content);
  }
}

// A large file (sparse: it takes no disk) read with a question asked before each piece: the read
// goes on while the answer is no, and ends, without bytes, at the first yes.
TEST(Files, AReadToldToStopGivesUpBeforeItsNextPiece) {
  const std::string path = pmtest::FreshFolder() + "/large";
  ASSERT_TRUE(pmtest::WriteFile(path, ""));
  std::filesystem::resize_file(path, 16u << 20);
  struct Case {
    const char* name;
    int stopAtQuestion;  // 0: never
    platform::ReadStatus status;
    size_t size;
  } cases[] = {
      {"stopped before the third piece", 3, platform::ReadStatus::Stopped, 0},
      {"stopped before the first piece", 1, platform::ReadStatus::Stopped, 0},
      {"never stopped", 0, platform::ReadStatus::Ok, 16u << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int questions = 0;
    std::string out = "stale";
    EXPECT_EQ(platform::ReadWholeFile(path, out, 256u << 20, [&] { return ++questions == c.stopAtQuestion; }),
              c.status);
    EXPECT_EQ(out.size(), c.size);
    // Asked before each piece: stopped at the third question, two of its 256 pieces were read.
    if (c.stopAtQuestion != 0) {
      EXPECT_EQ(questions, c.stopAtQuestion);
    }
  }
}

TEST(Files, OnlyRegularFilesAreOpenedAndReadAtAnyPlace) {
  const std::string folder = pmtest::FreshFolder();
  ASSERT_TRUE(pmtest::WriteFile(folder + "/ten", "0123456789"));
  ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(folder + "/fifo", folder + "/to-fifo");
  std::filesystem::create_symlink(folder + "/ten", folder + "/to-ten");
  struct Case {
    const char* name;
    std::string path;
    bool opened;
  } cases[] = {
      {"a regular file", folder + "/ten", true},
      {"a link to one", folder + "/to-ten", true},
      {"a FIFO without a writer", folder + "/fifo", false},
      {"a link to that FIFO", folder + "/to-fifo", false},
      {"a folder", folder, false},
      {"a device", "/dev/zero", false},
      {"missing", folder + "/none", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::IsReadableRegularFile(c.path), c.opened);
    platform::InputFile file;
    ASSERT_EQ(file.Open(c.path), c.opened);
    if (!c.opened) continue;
    EXPECT_EQ(file.Size(), 10u);
    uint8_t bytes[8] = {};
    ASSERT_EQ(file.ReadAt(6, bytes, sizeof bytes), 4);
    EXPECT_EQ(std::string(bytes, bytes + 4), "6789");
    ASSERT_EQ(file.ReadAt(2, bytes, 3), 3);
    EXPECT_EQ(std::string(bytes, bytes + 3), "234");
    EXPECT_EQ(file.ReadAt(10, bytes, 1), 0);
  }
}

}  // namespace
