// The result list's order, shown paths and keys, and the manager's size, without the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "manager/ManagerGeometry.h"
#include "manager/ResultList.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/ListItems.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
namespace cache = modSearchCache;
using manager::ListKey;

// The test tables fill this by position, so a new field belongs at the end: {"z.cbz", 0, 10, 100}
// is rating 0, 10 bytes and an age of 100 seconds.
struct File {
  std::string name;
  int16_t rating = 0;
  std::optional<size_t> bytes = 10;  // none: the file is gone
  int64_t secondsAgo = 0;
};

class ResultListTest : public testing::Test {
 protected:
  // Files really are written here, because the size and date orders have nothing but the entry's
  // path to find those values by.
  ResultListTest() : folder(pmtest::FreshFolder("results")) {}
  // The display path test changes the global search scope and folder, so they are put back for
  // whatever test runs next.
  ~ResultListTest() override { cache::ResetSearchCacheState(); }

  // Without `bytes` nothing is written: the entry then names a file that does not exist, as after
  // a deletion.
  cache::SearchResultEntry Result(const File& file) const {
    cache::SearchResultEntry entry;
    entry.FullPath = folder + "/" + file.name;
    entry.FileName = file.name;
    entry.Rating = file.rating;
    if (file.bytes) {
      pmtest::WriteFile(entry.FullPath, std::string(*file.bytes, 'x'));
      // Ages count back from one shared instant, so files aged 100 and 101 seconds lie exactly one
      // second apart however long the writing takes.
      fs::last_write_time(entry.FullPath, kNow - std::chrono::seconds(file.secondsAgo));
    }
    return entry;
  }
  // Whether the first file's line comes before the second's in an order.
  bool Before(int order, const File& a, const File& b) const {
    // The result is dereferenced below without a check, so `order` must be one that yields a text;
    // order 5, for example, yields none.
    const auto ka = manager::SortedItemText(order, Result(a), false, orderKeys, startedKeys);
    const auto kb = manager::SortedItemText(order, Result(b), false, orderKeys, startedKeys);
    // The comparison is strict: two equal keys give false in both directions, so a tie fails the
    // test as a wrong order does.
    return tk::ListSortKey(*ka) < tk::ListSortKey(*kb);
  }

  static inline const fs::file_time_type kNow = fs::file_time_type::clock::now();
  std::string folder;
  manager::RatingTable orderKeys = manager::RatingOrderKeys(), startedKeys = manager::StartedFirstKeys();
};

// Most names run against the expected order, so a key that ignored the rating, size or date would
// fail. "abc" must precede "ABD" although a byte comparison puts "A" (65) before "a" (97). Ratings
// 0 and 9 both count as not seen, which leaves the decision to the names. The vanished file has no
// date part, so its leading "0" comes before the "1" or "2" that begins a date key.
TEST_F(ResultListTest, EachOrdersKeyPutsTheLinesWhereTheOrderSays) {
  struct Case {
    const char* name;
    int order;
    File first, second;
  } cases[] = {
      {"by name: 9 before 10", manager::kByName, {"Vol 9.cbz"}, {"Vol 10.cbz"}},
      {"by name: equal padding, then the plain name", manager::kByName, {"Vol 007.cbz"}, {"Vol 7.cbz"}},
      {"by name: letter case alone counts last", manager::kByName, {"abc.cbz"}, {"ABD.cbz"}},
      {"by rating: excellent first", manager::kByRating, {"z.cbz", 7}, {"a.cbz", 3}},
      {"by rating: finished before started", manager::kByRating, {"z.cbz", 2}, {"a.cbz", 1}},
      {"by rating: equal ratings by plain name", manager::kByRating, {"Vol 10.cbz", 5}, {"Vol 9.cbz", 5}},
      {"by rating: out of the scale counts as not seen", manager::kByRating, {"a.cbz", 0}, {"b.cbz", 9}},
      {"started first: started, then not seen", manager::kStartedFirst, {"z.cbz", 1}, {"a.cbz", 0}},
      {"started first: not seen, then finished", manager::kStartedFirst, {"z.cbz", 0}, {"a.cbz", 2}},
      {"started first: finished, then excellent", manager::kStartedFirst, {"z.cbz", 2}, {"a.cbz", 7}},
      {"started first: excellent down to bad", manager::kStartedFirst, {"z.cbz", 7}, {"a.cbz", 3}},
      {"by size: the larger first", manager::kBySize, {"z.cbz", 0, 20}, {"a.cbz", 0, 19}},
      {"by size: an empty file after a 1-byte one", manager::kBySize, {"a.cbz", 0, 1}, {"b.cbz", 0, 0}},
      {"by date: one second later first", manager::kByDate, {"z.cbz", 0, 10, 100}, {"a.cbz", 0, 10, 101}},
      {"by date: a vanished file sorts by its name alone",
       manager::kByDate,
       {"0 gone.cbz", 0, std::nullopt},
       {"a.cbz"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Before(c.order, c.first, c.second));
    // The swapped call writes the two files in the other order, so the outcome cannot hang on
    // which one was created first.
    EXPECT_FALSE(Before(c.order, c.second, c.first));
  }
  // An unknown order gives no text at all rather than falling back on the name.
  EXPECT_FALSE(manager::SortedItemText(5, Result({"a.cbz"}), false, orderKeys, startedKeys));
}

// Keys are compared as text, so numbers need a fixed width. Digit runs lose their leading zeros
// and are padded to ten digits; a run of eleven stays as it is. Sizes are subtracted from
// 9000000000000, so 1 byte gives 8999999999999 and sorts before an empty file.
TEST_F(ResultListTest, KeysAreWrittenAsTheFilesKeepThem) {
  EXPECT_EQ(manager::NaturalNameKey("Vol 007 (2)"), "Vol 0000000007 (0000000002) * ");
  EXPECT_EQ(manager::NaturalNameKey("n 12345678901"), "n 12345678901 * ");
  EXPECT_EQ(manager::NaturalNameKey("0000000000000000000042"), "0000000042 * ");
  EXPECT_EQ(manager::SizeKey(0), "9000000000000");
  EXPECT_EQ(manager::SizeKey(1), "8999999999999");
  EXPECT_EQ(manager::SizeKey(std::nullopt), "");
  EXPECT_EQ(manager::DateKey(std::nullopt), "");
  // 1 January 2200 itself is the date origin; a day earlier, one day after it.
  EXPECT_EQ(manager::DateKey(7258118400), "18991230000000");
  // One day and one second before 2200 becomes the origin plus that span, 31 December 1899 at
  // 00:00:01. The nearer a file's date is to 2200, the smaller its key, which puts newer files
  // first.
  EXPECT_EQ(manager::DateKey(7258118400 - 86400 - 1), "18991231000001");
  EXPECT_LT(manager::DateKey(1700000001), manager::DateKey(1700000000));
  EXPECT_EQ(manager::DateKey(-100000000000000), "99991231235959");  // far back: the last four-digit year
  EXPECT_EQ(manager::DateKey(9000000000), "18991230000000");        // after 2200: the origin
}

// The folder is cut off only under scope 3, and only where it ends at a slash. With "/com" a bare
// prefix test would turn "/comics/a.cbz" into "ics/a.cbz".
TEST_F(ResultListTest, FullPathsAreShownRelativeToTheSearchedFolderOnly) {
  struct Case {
    const char* name;
    int16_t scope;
    std::string searched, path, shown;
  } cases[] = {
      {"inside the folder", 3, "/comics", "/comics/dc/a.cbz", "dc/a.cbz"},
      {"the folder with its slash", 3, "/comics/", "/comics/a.cbz", "a.cbz"},
      {"another scope", 2, "/comics", "/comics/a.cbz", "/comics/a.cbz"},
      {"no folder", 3, "", "/comics/a.cbz", "/comics/a.cbz"},
      {"another letter case", 3, "/Comics", "/comics/a.cbz", "/comics/a.cbz"},
      {"a folder beside it whose name begins alike", 3, "/com", "/comics/a.cbz", "/comics/a.cbz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cache::SearchScope = c.scope;
    cache::LastSearchFolder = c.searched;
    cache::SearchResultEntry entry;
    entry.FullPath = c.path;
    EXPECT_EQ(manager::GetDisplayPath(entry), c.shown);
  }
}

// Digits do not map to ratings in sequence: codes 49 to 53 give 3 to 7 (code minus 46), 56 and 57
// give 1 and 2, and 54 and 55 give nothing. The number pad's codes, 96 to 105, must stay without
// action.
TEST(ResultListKeys, OnlyTheMainRowsDigitsRateAndNoKeyIsConsumed) {
  struct Case {
    int code;
    ListKey::Kind kind;
    int16_t rating;
  } cases[] = {
      {48, ListKey::Rating, 0}, {49, ListKey::Rating, 3}, {50, ListKey::Rating, 4}, {51, ListKey::Rating, 5},
      {52, ListKey::Rating, 6}, {53, ListKey::Rating, 7}, {54, ListKey::None, 0},   {55, ListKey::None, 0},
      {56, ListKey::Rating, 1}, {57, ListKey::Rating, 2}, {96, ListKey::None, 0},   {101, ListKey::None, 0},
      {105, ListKey::None, 0},  {46, ListKey::Delete, 0}, {8, ListKey::Delete, 0},  {113, ListKey::Rename, 0},
      {13, ListKey::Accept, 0}, {27, ListKey::None, 0},   {65, ListKey::None, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const ListKey key = manager::ListKeyAction(c.code);
    EXPECT_EQ(key.kind, c.kind);
    // For the other kinds the table's 0 is only a filler and is not compared.
    if (c.kind == ListKey::Rating) {
      EXPECT_EQ(key.rating, c.rating);
    }
  }
}

// With a main height of 12000, 0.85 of it is 10200, which is 1485 above 8715; the preview's shape
// turns that into 1485 * 4335 / 5320, about 1210 of width. With a main width of 16000 the limit is
// 12800, only 740 above 12060, so the height follows the width: 740 * 5320 / 4335, about 908.
TEST(ManagerSize, TheManagerGrowsWithATallMainWindowKeepingThePreviewsShapeAndTheWidthLimit) {
  struct Case {
    const char* name;
    double mainW, mainH, screenW, screenH;
    bool grows;
    double dw, dh;
  } cases[] = {
      {"0.85 of the height at most 8715", 20000, 10253, 30000, 30000, false, 0, 0},
      {"a low screen", 20000, 20000, 30000, 8715, false, 0, 0},
      {"0.8 of the width at most 12060", 15075, 20000, 30000, 30000, false, 0, 0},
      {"the preview takes the extra height", 20000, 12000, 30000, 30000, true, 1210, 1485},
      {"the width caps the growth", 16000, 20000, 30000, 30000, true, 740, 908},
      {"the screen's width caps it", 30000, 20000, 12800, 30000, true, 740, 908},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const manager::ManagerSize size = manager::ManagerWindowSize(c.mainW, c.mainH, c.screenW, c.screenH);
    EXPECT_EQ(size.grows, c.grows);
    if (!c.grows) continue;
    EXPECT_DOUBLE_EQ(size.dw, c.dw);
    EXPECT_DOUBLE_EQ(size.dh, c.dh);
    // Width and height are rounded to whole units, so the shape can only be held to within one
    // unit.
    EXPECT_NEAR(size.previewHeight, size.previewWidth * 5320.0 / 4335.0, 1.0);
    EXPECT_LE(manager::kManagerDesignWidth + size.dw, std::min(0.8 * c.mainW, c.screenW));
  }
}

}  // namespace
