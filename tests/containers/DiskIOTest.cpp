/*
 * Checks how unpacked entries reach the disk, using real files in a fresh folder for each case.
 * Entry names go through WriteUnpackedFile, and the folder tree is then read back to see what was
 * written and that nothing landed outside the target. Further tests cover replacing a file, a
 * folder in the way, the DOS time stamp and the two folder helpers. The error box is a shared
 * hook, so the test that sets it also takes it away again.
 */
#include "containers/modUnzipDiskIO.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "ZipTestSupport.h"
#include "containers/ZipMessages.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
using modUnzipDiskIO::WriteUnpackedFile;
using ziptest::Bytes;

// Every file below a folder, as relative paths.
std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    // Folders and other entries are left out, so a test that must rule out stray folders needs
    // another check.
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), folder).string());
  }
  // Directory iteration has no fixed order; sorting makes the lists comparable.
  std::sort(files.begin(), files.end());
  return files;
}

struct WriteCase {
  const char* name;
  // A std::string rather than a char pointer, because one name holds a NUL and would otherwise end
  // there.
  std::string fileName;
  std::string folderSuffix;  // added to the target folder as given
  std::string written;       // relative path of the file, "" when refused
};

TEST(WriteUnpackedFile, WritesBelowTheFolderOnly) {
  const WriteCase cases[] = {
      {"folder with its separator", "page.jpg", "/", "page.jpg"},
      {"folder without a separator", "page.jpg", "", "page.jpg"},
      {"missing folder with its separator", "page.jpg", "/new/", "new/page.jpg"},
      {"missing folders keep their case", "Vol 1/Sub/Page.JPG", "", "Vol 1/Sub/Page.JPG"},
      {"backslash separates entry folders", "Cap\\01.png", "", "Cap/01.png"},
      {"dot folders are harmless", "./a/./b.png", "", "a/b.png"},
      {"parent folder", "../x", "", ""},
      {"parent folder with backslashes", "..\\x", "", ""},
      {"parent folder inside", "a/../../x", "", ""},
      {"absolute path", "/etc/x", "", ""},
      {"drive letter", "C:\\x", "", ""},
      {"NUL in the name", std::string("a\0b", 3), "", ""},
      {"empty name", "", "", ""},
      {"folder name only", "a/", "", ""},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string outer = pmtest::FreshFolder();
    // The target lies one level down so that a name climbing out, such as "a/../../x", would leave
    // its file in outer, where the listing below finds it.
    std::string target = outer + "/target";
    fs::create_directory(target);
    int16_t result = WriteUnpackedFile(c.fileName, target + c.folderSuffix, ziptest::ToBytes("data"), 0, 0);
    // 0 means success, so a refused name has to report an error as well as write nothing.
    EXPECT_EQ(result == 0, !c.written.empty());
    std::vector<std::string> expected;
    if (!c.written.empty()) expected.push_back("target/" + c.written);
    EXPECT_EQ(FilesBelow(outer), expected);
    if (!c.written.empty()) {
      EXPECT_EQ(pmtest::ReadFile(target + "/" + c.written), "data");
    }
  }
}

TEST(WriteUnpackedFile, LinkInsideTheFolderDoesNotLeadOut) {
  struct Case {
    const char* name;
    const char* entry;
  };
  const Case cases[] = {
      {"file right behind the link", "link/x"},
      {"folders to make behind the link", "link/sub/deeper/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string outer = pmtest::FreshFolder();
    fs::create_directory(outer + "/target");
    fs::create_directory(outer + "/elsewhere");
    // By its text alone "link/x" stays below the target; only following the link shows that it
    // leads elsewhere.
    fs::create_directory_symlink(outer + "/elsewhere", outer + "/target/link");
    EXPECT_NE(WriteUnpackedFile(c.entry, outer + "/target", ziptest::ToBytes("data"), 0, 0), 0);
    // An empty folder also rules out that "sub/deeper" was created there before the write was
    // refused.
    EXPECT_TRUE(fs::is_empty(outer + "/elsewhere"));
  }
}

TEST(WriteUnpackedFile, ReplacesALongerFileAndLeavesNoTemporaryFile) {
  std::string folder = pmtest::FreshFolder();
  ASSERT_EQ(WriteUnpackedFile("p.txt", folder, ziptest::ToBytes("a much longer content"), 0, 0), 0);
  // 5 bytes over 21: writing into the old file without cutting it would leave the tail of the
  // longer text.
  ASSERT_EQ(WriteUnpackedFile("p.txt", folder, ziptest::ToBytes("short"), 0, 0), 0);
  EXPECT_EQ(pmtest::ReadFile(folder + "/p.txt"), "short");
  EXPECT_EQ(FilesBelow(folder), std::vector<std::string>{"p.txt"});
}

TEST(WriteUnpackedFile, AFolderHoldingTheNameMakesTheWriteFail) {
  std::string folder = pmtest::FreshFolder();
  // The inner folder makes p.txt a folder with contents, which must survive the failed write.
  fs::create_directories(folder + "/p.txt/inside");
  EXPECT_NE(WriteUnpackedFile("p.txt", folder, ziptest::ToBytes("data"), 0, 0), 0);
  EXPECT_TRUE(fs::is_directory(folder + "/p.txt/inside"));
  // The temporary file carries the target's name plus .pmtmp and must be gone after a failure too.
  EXPECT_FALSE(fs::exists(folder + "/p.txt.pmtmp"));
}

TEST(WriteUnpackedFile, DosDateAndTimeBecomeTheLocalModificationTime) {
  std::string folder = pmtest::FreshFolder();
  // 31 December 2005 23:59:58.
  uint16_t date = ((2005 - 1980) << 9) | (12 << 5) | 31;
  // DOS time keeps seconds in steps of two, so 58 is stored as 29. The date above counts years
  // from 1980, which makes 2005 a 25 in the top bits.
  uint16_t time = (23 << 11) | (59 << 5) | 29;
  modUnzipDiskIO::DateValue d = modUnzipDiskIO::DosDateTimeToDate(date, time);
  EXPECT_EQ(d, (modUnzipDiskIO::DateValue{2005, 12, 31, 23, 59, 58}));

  ASSERT_EQ(WriteUnpackedFile("dated.txt", folder, ziptest::ToBytes("x"), date, time), 0);
  auto written = std::chrono::file_clock::to_sys(fs::last_write_time(folder + "/dated.txt"));
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::seconds>(written));
  std::tm local{};
  // A DOS stamp carries no time zone and is taken as local time, so the file's time is split up in
  // local time as well.
  localtime_r(&t, &local);
  EXPECT_EQ(local.tm_year + 1900, 2005);
  EXPECT_EQ(local.tm_mon + 1, 12);
  EXPECT_EQ(local.tm_mday, 31);
  EXPECT_EQ(local.tm_hour, 23);
  EXPECT_EQ(local.tm_min, 59);
  EXPECT_EQ(local.tm_sec, 58);

  // Date and time 0 keep the moment of writing.
  ASSERT_EQ(WriteUnpackedFile("now.txt", folder, ziptest::ToBytes("x"), 0, 0), 0);
  auto age = std::chrono::file_clock::now() - fs::last_write_time(folder + "/now.txt");
  // The hour is ample slack for a slow run, while a stamp derived from date 0 would be decades
  // old.
  EXPECT_LT(std::chrono::abs(age), std::chrono::hours(1));
}

TEST(CreateFolderTree, AFileInTheWayFailsWithTheSystemMessage) {
  std::vector<std::string> shown;
  // Collects the messages in a local list held by reference, hence the reset before the test ends.
  ZipMessages::SetErrorBox(
      [&](const std::string& title, const std::string& text) { shown.push_back(title + "|" + text); });
  std::string folder = pmtest::FreshFolder();
  ASSERT_TRUE(pmtest::WriteFile(folder + "/file", "x"));
  // A regular file stands where a parent folder is needed, which the system reports as "Not a
  // directory".
  EXPECT_FALSE(modUnzipDiskIO::CreateFolderTree(folder + "/file/sub"));
  EXPECT_TRUE(modUnzipDiskIO::CreateFolderTree(folder + "/a/b/c"));
  // A tree that already exists counts as success and shows no message, so the list holds just the
  // one from the failure.
  EXPECT_TRUE(modUnzipDiskIO::CreateFolderTree(folder + "/a/b/c"));
  ZipMessages::SetErrorBox(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "ERROR|Not a directory");
}

TEST(FolderOfPath, KeepsTheCase) {
  EXPECT_EQ(modUnzipDiskIO::FolderOfPath("/tmp/Comics/Vol1/page.jpg"), "/tmp/Comics/Vol1/");
  // A bare name has no folder part and yields the current folder, again with a closing separator.
  EXPECT_EQ(modUnzipDiskIO::FolderOfPath("page.jpg"), fs::current_path().string() + "/");
}

}  // namespace
