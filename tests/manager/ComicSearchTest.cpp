// The comic manager's search without its window: the patterns and the walk over folder trees.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "manager/modComicSearch.h"
#include "platform/Collation.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
namespace search = modComicSearch;
using Paths = std::vector<std::string>;

// First bytes of each archive kind, as the signature test reads them.
const std::string kZip = std::string("PK\x03\x04", 4) + "zip data";
const std::string kRar = std::string("Rar!\x1a\x07\x00", 7) + "rar data";
const std::string k7z = std::string("7z\xbc\xaf\x27\x1c", 6) + "7z data";
const std::string kAce = std::string("\x00\x00\x00\x00\x00\x00\x00**ACE**", 14);

struct Walked {
  Paths folders, found;
};

Walked Walk(const std::string& start, const search::SearchPatterns& patterns = search::BuildSearchPatterns(false, ""),
            const search::WalkLimits& limits = {}, std::function<void(const std::string&)> onFolder = nullptr) {
  Walked walked;
  search::WalkCalls calls;
  calls.enterFolder = [&](const std::string& folder) {
    walked.folders.push_back(folder);
    if (onFolder) onFolder(folder);
    return true;
  };
  calls.found = [&](std::string path, double) { walked.found.push_back(std::move(path)); };
  calls.stopRequested = [] { return false; };
  search::WalkFolder(start, patterns, limits, calls);
  return walked;
}

class ComicSearchTest : public testing::Test {
 protected:
  ComicSearchTest() : root(pmtest::FreshFolder("tree")) {}
  std::string Put(const std::string& name, const std::string& bytes) const {
    const std::string path = root + "/" + name;
    fs::create_directories(fs::path(path).parent_path());
    pmtest::WriteFile(path, bytes);
    return path;
  }

  platform::ScopedCollationLocale locale{"en_US"};
  std::string root;
};

TEST(ComicSearchPatterns, TheFilterTextShapesEachKindsPattern) {
  struct Case {
    const char* name;
    bool filterOn;
    std::string text;
    search::SearchPatterns patterns;
  } cases[] = {
      {"no filter", false, "man", {"*.cbr", "*.cbz", "*.cba", "*.cb7", "*.cbt"}},
      {"a kind", true, "cbz", {"*cbz*.cbr", "*.cbz", "*cbz*.cba", "*cbz*.cb7", "*cbz*.cbt"}},
      {"a kind in capitals", true, "CBZ", {"*CBZ*.cbr", "*.cbz", "*CBZ*.cba", "*CBZ*.cb7", "*CBZ*.cbt"}},
      {"a name with its kind", true, "x.cbr", {"*x.cbr", "*x.cbr*.cbz", "*x.cbr*.cba", "*x.cbr*.cb7", "*x.cbr*.cbt"}},
      {"a plain text", true, "man", {"*man*.cbr", "*man*.cbz", "*man*.cba", "*man*.cb7", "*man*.cbt"}},
      {"the box ticked, no text", true, "", {"**.cbr", "**.cbz", "**.cba", "**.cb7", "**.cbt"}},
      {"wildcards and brackets",
       true,
       "v?[1]",
       {"*v?[1]*.cbr", "*v?[1]*.cbz", "*v?[1]*.cba", "*v?[1]*.cb7", "*v?[1]*.cbt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(search::BuildSearchPatterns(c.filterOn, c.text), c.patterns);
  }
}

TEST_F(ComicSearchTest, AFoldersFilesComeKindByKindBeforeItsSubFoldersAndOnlyRealArchivesAreAdmitted) {
  Put("b.cbr", kZip);  // a RAR comic holding a ZIP archive
  Put("A.CBR", kRar);
  Put("a.cbz", kZip);
  Put("t.cbz", "plain text, no archive");
  Put("e.cba", kAce);
  Put("s.cb7", k7z);
  Put("j.cbt", "junk: tar comics are not looked into");
  Put("K.cbt", "junk");  // before "j.cbt" in byte order, after it in the collation
  Put("note.txt", kZip);
  Put("sub/c.cbr", kRar);
  Put("x.cbz/inner.cbz", kZip);  // a folder named like a comic
  const Walked walked = Walk(root + "/");
  EXPECT_EQ(walked.folders, (Paths{root + "/", root + "/sub", root + "/x.cbz"}));
  EXPECT_EQ(walked.found, (Paths{root + "/A.CBR", root + "/b.cbr", root + "/a.cbz", root + "/e.cba", root + "/s.cb7",
                                 root + "/j.cbt", root + "/K.cbt", root + "/sub/c.cbr", root + "/x.cbz/inner.cbz"}));

  const Walked filtered = Walk(root, search::BuildSearchPatterns(true, "a"));
  EXPECT_EQ(filtered.found, (Paths{root + "/A.CBR", root + "/a.cbz"}));
}

TEST_F(ComicSearchTest, LinkLoopsEndFifosAreNeverOpenedAndUnreadableFoldersArePassedOver) {
  const std::string file = Put("a/f.cbt", "x");
  Put("b/gone.cbt", "x");
  Put("c/g.cbt", "x");
  fs::create_directory_symlink(root, root + "/a/loop");  // back up to the start
  fs::create_symlink(file, root + "/link.cbt");          // a link to a file counts like the file
  // A FIFO named like a comic, with a writer and a signature waiting in it: opening it would not
  // block this test, and reading it would leave a trace.
  const std::string fifo = root + "/p.cbr";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, kRar.data(), kRar.size()), static_cast<ssize_t>(kRar.size()));
  // Root reads any folder: the folder then vanishes as the walk reaches it.
  fs::permissions(root + "/b", fs::perms::none);
  const Walked walked = Walk(root, search::BuildSearchPatterns(false, ""), {}, [&](const std::string& folder) {
    if (folder == root + "/b" && ::geteuid() == 0) fs::remove_all(folder);
  });
  std::error_code ignored;
  fs::permissions(root + "/b", fs::perms::owner_all, ignored);  // so the sandbox can be removed
  EXPECT_EQ(walked.found, (Paths{root + "/link.cbt", root + "/a/f.cbt", root + "/c/g.cbt"}));
  char left[64];
  EXPECT_EQ(::read(writer, left, sizeof left), static_cast<ssize_t>(kRar.size()));
  ::close(writer);
}

TEST_F(ComicSearchTest, PseudoTreesAreNeverEnteredAndForeignMountsOnlyWhenNamed) {
  Put("comics/a.cbt", "x");
  Put("proc/b.cbt", "x");
  Put("net/c.cbt", "x");
  const std::vector<platform::Volume> volumes = {
      {root + "/proc", "proc", "proc", platform::kDriveUnknown, true},
      {root + "/net", "nfs4", "server:/", platform::kDriveRemote, false},
  };
  const search::WalkLimits limits = search::LimitsFor(volumes, false);
  const auto patterns = search::BuildSearchPatterns(false, "");
  EXPECT_EQ(Walk(root, patterns, limits).found, (Paths{root + "/comics/a.cbt"}));
  EXPECT_EQ(Walk(root + "/net", patterns, limits).found, (Paths{root + "/net/c.cbt"}));
  EXPECT_TRUE(Walk(root + "/proc", patterns, limits).folders.empty());
}

}  // namespace
