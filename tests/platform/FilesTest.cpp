#include "platform/Files.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TestFolders.h"

namespace {

TEST(Files, AtomicWriteReplacesAndKeepsPermissions) {
  std::string folder = pmtest::FreshFolder();
  std::string path = folder + "/settings.cfg";
  ASSERT_TRUE(platform::WriteFileAtomic(path, "first"));
  chmod(path.c_str(), 0600);
  ASSERT_TRUE(platform::WriteFileAtomic(path, "second\r\n"));
  EXPECT_EQ(pmtest::ReadFile(path), "second\r\n");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(std::filesystem::exists(path + ".pmtmp"));
}

TEST(Files, AtomicWriteIntoMissingFolderFailsWithoutLeftovers) {
  std::string folder = pmtest::FreshFolder();
  EXPECT_FALSE(platform::WriteFileAtomic(folder + "/missing/file.txt", "x"));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(Files, KilledWriteLeavesTheOldFileIntact) {
  std::string path = pmtest::FreshFolder() + "/big.cfg";
  ASSERT_TRUE(platform::WriteFileAtomic(path, "old content"));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string huge(512u << 20, 'n');
    platform::WriteFileAtomic(path, huge);
    _exit(0);
  }
  // Kill the writer as soon as its temporary file exists.
  for (int i = 0; i < 5000 && !std::filesystem::exists(path + ".pmtmp"); ++i) usleep(1000);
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

}  // namespace
