// The search cache ("managcblist.cfg") and the result list.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StoresFixture.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "manager/StoreFiles.h"
#include "manager/modSearchCache.h"
#include "platform/Folders.h"
#include "support/TestFolders.h"

namespace storestest {
namespace {

namespace fs = std::filesystem;
namespace cache = modSearchCache;
using Lines = std::vector<std::string>;

// The base fixture resets the cache's globals around each test, so a test starts with an empty
// result list and no bound file.
class SearchCacheTest : public StoresTest {
 protected:
  std::string CachePath() const { return Store(manager::kSearchCacheFileName); }
  // Paths come in list order with duplicates kept, so comparing them checks order and count as
  // well.
  static std::vector<std::string> ResultPaths() {
    std::vector<std::string> paths;
    for (const cache::SearchResultEntry& entry : cache::SearchResults.Entries()) paths.push_back(entry.FullPath);
    return paths;
  }
};

// Nothing is reset between the cases, so each load must replace the scope, folder and results left
// by the one before. A folder that is gone costs only the folder: the scope and the results behind
// it are still taken. A key is split off at the last "*", since a path may hold one itself.
TEST_F(SearchCacheTest, LoadSearchCacheTable) {
  const std::string a = Comic("a.cbz", 3000), b = Comic("b.cbr", 4000);
  fs::create_directory(folder + "/x");
  const std::string starred = Comic("x/one*two.cbz", 5000);
  const std::string lastArchiveFolder = folder + "/x";
  // The default folder: the last archive's folder up to its second "/".
  const std::string fromSlot = modManageFiles::GetPathToSecondSeparator(lastArchiveFolder);
  struct Case {
    const char* name;
    Lines lines;
    bool lastArchiveKnown;  // slot 4 holds the folder of the last opened archive
    int16_t scope;
    std::string searchFolder;
    std::vector<std::string> paths;
    std::vector<double> ids;
  } cases[] = {
      {"two lines: the folder line is ignored", {"1", folder}, false, 1, platform::HomeFolder(), {}, {}},
      {"two lines, last archive known", {"2", folder}, true, 2, fromSlot, {}, {}},
      {"a bad scope: 3 with the default folder", {"7", folder, a + "*" + Key(a)}, true, 3, fromSlot, {a}, {Id(a)}},
      {"an empty file", {}, false, 3, platform::HomeFolder(), {}, {}},
      {"scope, folder and results",
       {"3", folder, a + "*" + Key(a), b + "*" + Key(b)},
       false,
       3,
       folder,
       {a, b},
       {Id(a), Id(b)}},
      {"a folder that is gone",
       {"3", folder + "/gone", a + "*" + Key(a)},
       false,
       3,
       platform::HomeFolder(),
       {a},
       {Id(a)}},
      {"vanished paths and empty lines dropped",
       {"3", folder, folder + "/gone.cbz*123", "", a + "*" + Key(a)},
       false,
       3,
       folder,
       {a},
       {Id(a)}},
      {"a key that is no number: computed", {"3", folder, a + "*abc", b}, false, 3, folder, {a, b}, {Id(a), Id(b)}},
      {"a numeric key is taken as it stands", {"3", folder, a + "*777"}, false, 3, folder, {a}, {777}},
      {"a path holding \"*\"", {"3", folder, starred + "*" + Key(starred)}, false, 3, folder, {starred}, {Id(starred)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pmtest::WriteFile(CachePath(), CrLf(c.lines));
    // The slot must be set before the load, which takes its default folder from there; when it is
    // empty the home folder is used.
    modMainStart::AppConfig.Slot(4) = c.lastArchiveKnown ? lastArchiveFolder : "";
    cache::LoadSearchCache();
    EXPECT_EQ(cache::SearchScope, c.scope);
    EXPECT_EQ(cache::LastSearchFolder, c.searchFolder);
    EXPECT_EQ(ResultPaths(), c.paths);
    EXPECT_EQ(cache::HasSearchResults(), !c.paths.empty());
    // The second bound keeps the indexing valid when fewer results were loaded than expected,
    // since a failed EXPECT does not end the test.
    for (size_t i = 0; i < c.ids.size() && i < cache::SearchResults.size(); ++i) {
      EXPECT_EQ(cache::SearchResults[i].QuickId, c.ids[i]);
      EXPECT_EQ(cache::SearchResults[i].FileName, modManageFiles::GetFileName(c.paths[i]));
    }
    // The file counts as bound after each complete load, even of an empty file.
    EXPECT_TRUE(cache::SearchCacheFile.has_value());
  }
}

// The ratings must be loaded before the cache, because the load copies each file's rating into its
// entry. The first file has no line in the ratings and gets 0.
TEST_F(SearchCacheTest, ResultsCarryTheirRatingsAndUnreadableFilesAreLeftOut) {
  const std::string a = Comic("a.cbz", 3000), b = Comic("b.cbz", 4000);
  const std::string pipe = folder + "/pipe.cbz";
  // A named pipe exists as a path but is no regular file. Opening one for reading normally blocks
  // until a writer appears, so a load that tried to compute its missing key would hang here.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  pmtest::WriteFile(Store(manager::kRatingsFileName), CrLf({"0*0", Key(b) + "*6"}));
  cache::LoadRatings();
  pmtest::WriteFile(CachePath(), CrLf({"3", folder, a + "*" + Key(a), pipe, b + "*" + Key(b)}));
  cache::LoadSearchCache();
  // This has to be an ASSERT, as the lines below index both entries.
  ASSERT_EQ(ResultPaths(), (std::vector<std::string>{a, b}));
  EXPECT_EQ(cache::SearchResults[0].Rating, 0);
  EXPECT_EQ(cache::SearchResults[1].Rating, 6);
}

TEST_F(SearchCacheTest, StoppingTheLoadKeepsWhatWasReadAndTheNextLoadReadsAgain) {
  // 27 results: lines 2 to 28, progress at every second line.
  Lines lines{"3", folder};
  for (int i = 0; i < 27; ++i) {
    // Each file has its own length, so that each gets its own quick id.
    const std::string path = Comic("c" + std::to_string(i) + ".cbz", 1000 + i);
    lines.push_back(path + "*" + Key(path));
  }
  pmtest::WriteFile(CachePath(), CrLf(lines));
  std::vector<double> progress;
  hooks.onProgress = [&](double value) {
    progress.push_back(value);
    // The user stops while the second step of the results shows.
    hooks.cancelled = progress.size() == 3;
  };
  cache::LoadSearchCache();
  EXPECT_EQ(progress, (std::vector<double>{0.2, 0.2 + 0.7 * 2 / 28, 0.2 + 0.7 * 4 / 28}));
  EXPECT_EQ(cache::SearchResults.size(), 2u);
  EXPECT_FALSE(cache::SearchCacheFile.has_value());

  progress.clear();
  // The first hook would stop this load too, as the cleared list would reach three values again.
  hooks.onProgress = [&](double value) { progress.push_back(value); };
  hooks.cancelled = false;
  cache::LoadSearchCache();
  // A count of 27, not 29, shows that the second load starts from an empty list instead of adding
  // to the two kept results.
  EXPECT_EQ(cache::SearchResults.size(), 27u);
  // One start value and the 14 even lines from 2 to 28.
  EXPECT_EQ(progress.size(), 15u);
  EXPECT_DOUBLE_EQ(progress.back(), 0.2 + 0.7 * 28 / 28);
  EXPECT_TRUE(cache::SearchCacheFile.has_value());
}

TEST_F(SearchCacheTest, ASaveAfterAStoppedLoadBindsTheFileAgain) {
  const std::string a = Comic("a.cbz", 3000);
  Lines lines{"3", folder};
  // The same line nine times is enough, as duplicates are allowed; it only gives the load
  // something to be stopped in.
  lines.insert(lines.end(), 9, a + "*" + Key(a));
  pmtest::WriteFile(CachePath(), CrLf(lines));
  hooks.onProgress = [&](double) { hooks.cancelled = true; };
  cache::LoadSearchCache();
  ASSERT_FALSE(cache::SearchCacheFile.has_value());
  cache::SearchScope = 1;
  cache::SaveSearchCache();
  // The eleven old lines are replaced as a whole, so nothing of the longer text may remain behind
  // the two new ones.
  EXPECT_EQ(pmtest::ReadFile(CachePath()), CrLf({"1", folder}));
}

// The last line repeats a path under another key. It must come back unchanged: duplicates are not
// merged, and a numeric key is not recomputed on saving.
TEST_F(SearchCacheTest, SearchCacheRoundTripIsByteExact) {
  const std::string a = Comic("a.cbz", 3000);
  fs::create_directory(folder + "/x");
  const std::string starred = Comic("x/one*two.cbz", 5000);
  const std::string text = CrLf({"3", folder, a + "*" + Key(a), starred + "*" + Key(starred), a + "*777"});
  pmtest::WriteFile(CachePath(), text);
  cache::LoadSearchCache();
  cache::SaveSearchCache();
  EXPECT_EQ(pmtest::ReadFile(CachePath()), text);
}

// The file is read line by line, so a path with a line break would shift or split the entries
// after it, and the byte 0xff never occurs in valid UTF-8. Such results are left out of the file,
// while an unusable folder becomes an empty line so that the results still begin on the third.
TEST_F(SearchCacheTest, PathsALineCannotHoldStayInTheListOnly) {
  const std::string a = Comic("a.cbz", 3000);
  cache::LoadSearchCache();
  cache::SearchScope = 3;
  cache::LastSearchFolder = folder + "/new\nline";
  for (const std::string& path : {folder + "/cr\r.cbz", a, folder + "/bad\xff.cbz"})
    cache::SearchResults.Append({path, modManageFiles::GetFileName(path), 4242});
  cache::SaveSearchCache();
  EXPECT_EQ(pmtest::ReadFile(CachePath()), CrLf({"3", "", a + "*4242"}));
  EXPECT_EQ(cache::SearchResults.size(), 3u);
}

// The list holds a path twice on purpose. Erasing index 0 must make the second copy, now at 1, the
// first match and also move "/c/d.cbz" from 3 to 2. Renaming an entry has to drop its old path
// from the index and renew its file name.
TEST_F(SearchCacheTest, TheResultListKeepsItsPathIndexInStep) {
  cache::SearchResultList& list = cache::SearchResults;
  for (const char* path : {"/c/a.cbz", "/c/b.cbz", "/c/a.cbz", "/c/d.cbz"}) list.Append({path});
  EXPECT_EQ(list.FindFirst("/c/a.cbz"), 0);
  EXPECT_EQ(list.FindFirst("/c/A.cbz"), -1);
  list.Erase(0);
  EXPECT_EQ(list.FindFirst("/c/a.cbz"), 1);
  EXPECT_EQ(list.FindFirst("/c/d.cbz"), 2);
  list.SetFullPath(1, "/e/renamed.cbz");
  EXPECT_EQ(list[1].FileName, "renamed.cbz");
  EXPECT_EQ(list.FindFirst("/c/a.cbz"), -1);
  EXPECT_EQ(list.FindFirst("/e/renamed.cbz"), 1);
  list.Clear();
  EXPECT_EQ(list.FindFirst("/c/b.cbz"), -1);
  EXPECT_FALSE(cache::HasSearchResults());
}

}  // namespace
}  // namespace storestest
