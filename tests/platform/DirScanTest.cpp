/*
 * Tests a wildcard matcher for file names and a scan that lists one folder. The matcher runs
 * through a table of pattern and name pairs. The scan runs on a fresh folder holding files, a
 * folder, links and a FIFO, and its names and kinds are compared as two parallel lists, so order
 * counts as much as content.
 */
#include "platform/DirScan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
using platform::EntryKind;

// Brackets and a backslash stand for themselves: "*[1]*.cbz" takes "a[1].cbz" but not "a1.cbz". A
// question mark needs a character to stand for, so "*a?c*.cbz" refuses "ac.cbz". Ignoring case
// reaches past ASCII, as "ÉTÉ" finds "été".
TEST(DirScan, PatternsIgnoreCaseAndTakeOnlyStarAndQuestionMarkAsWildcards) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  } cases[] = {
      {"*.cbz", "A.CBZ", true},
      {"*.cbz", "a.cbz.bak", false},
      {"**.cbr", "x.cbr", true},
      {"*man*.cbr", "Batman 01.cbr", true},
      {"*man*.cbr", "Batman 01.cbz", false},
      {"*x.cbr", "ax.cbr", true},
      {"*a?c*.cbz", "abc.cbz", true},
      {"*a?c*.cbz", "ac.cbz", false},
      {"*[1]*.cbz", "a[1].cbz", true},
      {"*[1]*.cbz", "a1.cbz", false},
      {"*\\*.cbz", "a\\b.cbz", true},
      {"*ÉTÉ*.cbz", "été 2.cbz", true},
      {"*.cbz", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
    EXPECT_EQ(platform::WildcardPattern(c.pattern).Matches(c.name), c.matches);
  }
}

TEST(DirScan, EntriesComeInByteOrderWithTheirKindsAndNothingIsOpened) {
  const std::string root = pmtest::FreshFolder();
  pmtest::WriteFile(root + "/b.cbz", "x");
  pmtest::WriteFile(root + "/B.cbz", "x");
  pmtest::WriteFile(root + "/a.cbz", "x");
  fs::create_directory(root + "/c");
  fs::create_symlink(root + "/b.cbz", root + "/d-file");
  fs::create_directory_symlink(root + "/c", root + "/e-folder");
  fs::create_symlink(root + "/missing", root + "/f-dangling");
  // A plain open of a FIFO for reading waits for a writer, and none ever comes here, so a scan
  // that opened its entries that way would hang.
  ASSERT_EQ(::mkfifo((root + "/g.cbr").c_str(), 0600), 0);
  std::vector<platform::DirEntry> entries;
  ASSERT_TRUE(platform::ScanFolder(root, entries));
  std::vector<std::string> names;
  std::vector<EntryKind> kinds;
  for (const auto& e : entries) {
    names.push_back(e.name);
    kinds.push_back(e.kind);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"B.cbz", "a.cbz", "b.cbz", "c", "d-file", "e-folder", "f-dangling", "g.cbr"}));
  EXPECT_EQ(kinds, (std::vector<EntryKind>{EntryKind::File, EntryKind::File, EntryKind::File, EntryKind::Folder,
                                           EntryKind::LinkToFile, EntryKind::LinkToFolder, EntryKind::Other,
                                           EntryKind::Other}));
  // The vector still holds the eight entries of the first scan, so a failed scan has to empty it.
  EXPECT_FALSE(platform::ScanFolder(root + "/missing", entries));
  EXPECT_TRUE(entries.empty());
}

}  // namespace
