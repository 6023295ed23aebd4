/*
 * Checks the text-only path routines against a table of inputs and exact results, then the test
 * for characters beyond plain ASCII. A forward slash is the sole separator here, so a backslash
 * stays part of a name. None of the paths in the table has to exist on the disk.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/modManageFiles.h"

namespace {

using namespace modManageFiles;

// Holding the routine as a std::function lets one table cover them all, provided each takes one
// text and returns one.
struct Case {
  const char* name;
  std::function<std::string(const std::string&)> routine;
  std::string input;
  std::string expected;
};

// The extension routines look for the last point in the whole path, not just in the name:
// "/a.b/file" splits into "/a" and "b/file". GetFolderPart and GetFolderOrSelf differ only where
// there is no separator, giving an empty text and the input itself. GetPathToSecondSeparator
// counts a leading slash as the first, so "/comics/a/b.jpg" stops after "/comics" while
// "comics/a/b.jpg" reaches "comics/a".
TEST(PathRoutines, EdgeCases) {
  const Case cases[] = {
      {"AddBackslash empty", AddBackslash, "", ""},
      {"AddBackslash adds one", AddBackslash, "/a/b", "/a/b/"},
      {"AddBackslash keeps a trailing slash", AddBackslash, "/a/b/", "/a/b/"},
      {"AddBackslash: backslash is a name character", AddBackslash, "/a/b\\", "/a/b\\/"},
      {"RemoveTrailingSeparator keeps the root", RemoveTrailingSeparator, "/", "/"},
      {"RemoveTrailingSeparator empty", RemoveTrailingSeparator, "", ""},
      {"RemoveTrailingSeparator removes one only", RemoveTrailingSeparator, "/a//", "/a/"},
      {"RemoveTrailingSeparator without one", RemoveTrailingSeparator, "/a", "/a"},
      {"GetFileName of a folder path", GetFileName, "/a/", ""},
      {"GetFileName", GetFileName, "/comics/a.cbz", "a.cbz"},
      {"GetFileName without separator", GetFileName, "a.cbz", "a.cbz"},
      {"GetFileName ignores backslash", GetFileName, "/x/a\\b.jpg", "a\\b.jpg"},
      {"GetFolderPart", GetFolderPart, "/comics/a.cbz", "/comics/"},
      {"GetFolderPart without separator", GetFolderPart, "a.cbz", ""},
      {"GetFolderOrSelf without separator", GetFolderOrSelf, "a.cbz", "a.cbz"},
      {"GetFolderOrSelf", GetFolderOrSelf, "/comics/a.cbz", "/comics/"},
      {"GetLastFolderName of a file", GetLastFolderName, "/comics/a.cbz", "comics/"},
      {"GetLastFolderName of a folder", GetLastFolderName, "/comics/sub/", "sub/"},
      {"GetLastFolderName in the root", GetLastFolderName, "/a.cbz", ""},
      {"GetLastFolderName relative", GetLastFolderName, "comics/a.cbz", "comics/"},
      {"GetLastFolderName without separator", GetLastFolderName, "a.cbz", ""},
      {"GetPathToSecondSeparator", GetPathToSecondSeparator, "/comics/a/b.jpg", "/comics"},
      {"GetPathToSecondSeparator with one", GetPathToSecondSeparator, "/a.jpg", "/a.jpg"},
      {"GetPathToSecondSeparator relative", GetPathToSecondSeparator, "comics/a/b.jpg", "comics/a"},
      {"GetExtension", GetExtension, "/x/page.JPG", "JPG"},
      {"GetExtension across folders", GetExtension, "/a.b/file", "b/file"},
      {"GetExtension of a name ending in a point", GetExtension, "/x/name.", ""},
      {"GetExtension without point", GetExtension, "/x/name", ""},
      {"RemoveExtension across folders", RemoveExtension, "/a.b/file", "/a"},
      {"RemoveExtension of a dot-file", RemoveExtension, ".hidden", ""},
      {"RemoveExtension of the last point only", RemoveExtension, "a.tar.gz", "a.tar"},
      {"RemoveExtension without point", RemoveExtension, "/x/name", "/x/name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.routine(c.input), c.expected);
  }
}

// One such byte is enough. The accented letter is the UTF-8 pair C3 B1, both above 7F; a blank
// does not count.
TEST(PathRoutines, HasNonAsciiOrPercent) {
  EXPECT_FALSE(HasNonAsciiOrPercent("/comics/plain name.cbz"));
  EXPECT_TRUE(HasNonAsciiOrPercent("/comics/100%.cbz"));
  EXPECT_TRUE(HasNonAsciiOrPercent("/comics/ni\xC3\xB1o.cbz"));
}

}  // namespace
