// The ratings: the sorted arrays, their file, and the files that must never be lost.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "StoresFixture.h"
#include "containers/modManageCompressFiles.h"
#include "manager/StoreFiles.h"
#include "manager/modSearchCache.h"
#include "platform/Files.h"
#include "support/ModeOverride.h"
#include "support/TestFolders.h"

namespace storestest {
namespace {

namespace fs = std::filesystem;
namespace cache = modSearchCache;
using Ratings = std::vector<std::pair<double, int16_t>>;
using Lines = std::vector<std::string>;

// Gives one list of ratings in its two forms: the parallel arrays in memory, whose index 0 is the
// dummy, and the file, whose first line is 0*0. Tests pass lists without the dummy. FileLines adds
// it and Arrays returns it, so a list expected from Arrays has to begin with {0, 0}.
class RatingsTest : public StoresTest {
 protected:
  std::string RatingsPath() const { return Store(manager::kRatingsFileName); }
  // The arrays as (key, rating) pairs, the dummy included.
  static Ratings Arrays() {
    Ratings ratings;
    // RatingKeys and RatingValues belong together by index; entry i of one rates the key in entry
    // i of the other. Arrays that were never loaded give an empty list, without even the dummy.
    for (size_t i = 0; i < cache::RatingKeys.size(); ++i)
      ratings.emplace_back(cache::RatingKeys[i], cache::RatingValues[i]);
    return ratings;
  }
  // The file's lines for the ratings after the dummy.
  static Lines FileLines(const Ratings& ratings) {
    Lines lines{"0*0"};
    // The key goes through QuickIdText because a plain std::to_string of a double would add
    // decimals: 100 would come out as 100.000000.
    for (const auto& [key, rating] : ratings)
      lines.push_back(modManageCompressFiles::QuickIdText(key) + "*" + std::to_string(rating));
    return lines;
  }
  // Written with LF line ends: they read the same, and any rewrite changes them to CR LF.
  void WriteLfFile(const Ratings& ratings) {
    std::string text;
    for (const std::string& line : FileLines(ratings)) text += line + "\n";
    pmtest::WriteFile(RatingsPath(), text);
  }
};

// Indexes count the dummy. With 100, 200 and 300 stored they sit at 1, 2 and 3, so 250 is not
// found and goes in at 3, pushing 300 to 4. A single stored rating makes the lowest and highest
// key equal, the case where dividing by their spread would be a division by zero.
TEST_F(RatingsTest, FindAndSetOneRatingTable) {
  // Too large for 32 bits, yet exact in a double, so neighbouring ids stay distinct.
  constexpr double kBig = 12345678901234, kBigger = 12345678909999;
  struct Case {
    const char* name;
    Ratings stored;  // after the dummy
    double key;
    int16_t rating;
    bool found;
    int32_t index;  // found, or where it goes
    Ratings after;
    // False when the call changes nothing: it still returns true, but the file has to keep its LF
    // line ends.
    bool written;
  } cases[] = {
      {"dummy only: inserted after it", {}, 11110886, 5, false, 1, {{11110886, 5}}, true},
      {"above all: at the end", {{100, 3}, {200, 4}}, 300, 5, false, 3, {{100, 3}, {200, 4}, {300, 5}}, true},
      {"below all: right after the dummy", {{100, 3}, {200, 4}}, 50, 5, false, 1, {{50, 5}, {100, 3}, {200, 4}}, true},
      {"between two", {{100, 3}, {200, 4}, {300, 5}}, 250, 7, false, 3, {{100, 3}, {200, 4}, {250, 7}, {300, 5}}, true},
      {"found: updated", {{100, 3}, {200, 4}}, 200, 6, true, 2, {{100, 3}, {200, 6}}, true},
      {"found and 0: removed", {{100, 3}, {200, 4}}, 200, 0, true, 2, {{100, 3}}, true},
      {"the only rating removed: the dummy stays", {{100, 3}}, 100, 0, true, 1, {}, true},
      {"same rating: nothing written", {{100, 3}, {200, 4}}, 200, 4, true, 2, {{100, 3}, {200, 4}}, false},
      {"0 for an unrated comic: nothing written", {{100, 3}, {200, 4}}, 150, 0, false, 2, {{100, 3}, {200, 4}}, false},
      {"zero spread, key below", {{100, 3}}, 50, 2, false, 1, {{50, 2}, {100, 3}}, true},
      {"zero spread, key above", {{100, 3}}, 150, 2, false, 2, {{100, 3}, {150, 2}}, true},
      {"14-digit keys",
       {{kBig, 5}, {kBigger, 6}},
       12345678905000,
       7,
       false,
       2,
       {{kBig, 5}, {12345678905000, 7}, {kBigger, 6}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLfFile(c.stored);
    const std::string before = pmtest::ReadFile(RatingsPath());
    cache::LoadRatings();
    // Neither -1 is a right answer in this table, so an output the search leaves unset fails the
    // checks below.
    int32_t index = -1;
    int16_t rating = -1;
    // Has to come before SetRatingEntry, which moves the entries: the index expected is the one in
    // the arrays as loaded.
    EXPECT_EQ(cache::FindRatingIndex(c.key, index, rating), c.found);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(cache::GetRating(c.key), c.found ? rating : 0);
    EXPECT_TRUE(cache::SetRatingEntry(c.rating, modManageCompressFiles::QuickIdText(c.key), true, true));
    Ratings expected{{0, 0}};
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(Arrays(), expected);
    // Contents alone could not tell a skipped write from a rewrite of the same ratings. The line
    // ends can: CR LF means written, the untouched LF text means left alone.
    EXPECT_EQ(pmtest::ReadFile(RatingsPath()), c.written ? CrLf(FileLines(c.after)) : before);
  }
}

TEST_F(RatingsTest, NoArraysBeforeTheFirstLoadAndNoKeyThatIsNotANumber) {
  // Starts at 0, a valid index, so that the -1 below can only come from the search itself.
  int32_t index = 0;
  int16_t rating = 0;
  EXPECT_FALSE(cache::FindRatingIndex(100, index, rating));
  EXPECT_EQ(index, -1);
  EXPECT_FALSE(cache::SetRatingEntry(3, "100", false, false));
  cache::LoadRatings();
  host.AnswerMsgBox(tk::vbOK);
  // With true as third argument the failure shows a box; the failed call above passed false and
  // adds none to the count of one.
  EXPECT_FALSE(cache::SetRatingEntry(3, "12ab", true, false));
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "Error setting rating");
  EXPECT_EQ(host.MsgBoxes()[0].title, "Error setting rating");
  // The dummy belongs to no comic.
  EXPECT_FALSE(cache::SetRatingEntry(0, "0", false, false));
  EXPECT_EQ(Arrays(), (Ratings{{0, 0}}));
}

// In the garbage case a line needs a numeric key and a rating that fits: 12* lacks the rating, *4
// the key, and 99999 is above the int16_t limit of 32767. 200*7*old still counts as 7, since what
// follows the second star is ignored.
TEST_F(RatingsTest, LoadRatingsTable) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file
    Ratings expected;     // after the dummy
  } cases[] = {
      {"missing: made empty", nullptr, {}},
      {"empty", "", {}},
      {"well formed", "0*0\r\n100*3\r\n200*7\r\n", {{100, 3}, {200, 7}}},
      {"LF line ends", "0*0\n100*3\n200*7\n", {{100, 3}, {200, 7}}},
      {"unsorted: sorted", "0*0\r\n300*5\r\n100*3\r\n200*7\r\n", {{100, 3}, {200, 7}, {300, 5}}},
      {"duplicated: the last line wins", "0*0\r\n100*3\r\n200*7\r\n100*6\r\n", {{100, 6}, {200, 7}}},
      {"dummy missing: added, the first rating kept", "100*3\r\n200*7\r\n", {{100, 3}, {200, 7}}},
      {"a dummy with a rating stays the dummy", "0*5\r\n100*3\r\n", {{100, 3}}},
      {"garbage lines left out",
       "0*0\r\nabc\r\n100*3\r\n12*\r\n*4\r\nx*y\r\n\r\n200*7*old\r\n300*99999\r\n3",
       {{100, 3}, {200, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's file would otherwise still be there for the case that needs none.
    fs::remove(RatingsPath());
    if (c.content != nullptr) pmtest::WriteFile(RatingsPath(), c.content);
    cache::LoadRatings();
    Ratings expected{{0, 0}};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(Arrays(), expected);
    EXPECT_TRUE(fs::is_regular_file(RatingsPath()));
  }
}

TEST_F(RatingsTest, LoadRatingsLetsEventsRunOnceAndKeepsARatingStoredMeanwhile) {
  const std::string comic = Comic("a.cbz", 300);
  Lines lines{"0*0"};
  for (int i = 1; i <= 8; ++i) lines.push_back(std::to_string(i * 100) + "*3");
  pmtest::WriteFile(RatingsPath(), CrLf(lines));
  int dispatches = 0;
  hooks.onDispatch = [&] {
    // Only the first dispatch stores a rating, but later ones would still be counted, so the check
    // for 1 also covers events let through by the nested SetRating.
    if (++dispatches == 1) cache::SetRating(6, comic, false);
  };
  cache::LoadRatings();
  EXPECT_EQ(dispatches, 1);
  EXPECT_EQ(cache::GetRating(Id(comic)), 6);
  // 800 is the last line of the file: the load has to finish its remaining lines after the handler
  // changed the ratings, and lose neither side.
  EXPECT_EQ(cache::GetRating(800), 3);
}

TEST_F(RatingsTest, SaveRatingsWritesARatingStoredDuringItsEvents) {
  pmtest::WriteFile(RatingsPath(), CrLf({"0*0", "100*3"}));
  cache::LoadRatings();
  int dispatches = 0;
  hooks.onDispatch = [&] {
    // Stored at the second and last dispatch of the save, so the lines written must be taken from
    // the arrays after it. SetRatingByKey itself leaves the file alone.
    if (++dispatches == 2) cache::SetRatingByKey(200, 5);
  };
  EXPECT_TRUE(cache::SaveRatings());
  EXPECT_EQ(dispatches, 2);
  EXPECT_EQ(pmtest::ReadFile(RatingsPath()), CrLf({"0*0", "100*3", "200*5"}));
}

TEST_F(RatingsTest, AnImportNotYetSavedOutlivesTheRereadsOfARatingStoredDuringItsSave) {
  const std::string comic = Comic("a.cbz", 300);
  pmtest::WriteFile(RatingsPath(), CrLf({"0*0", "100*3", "300*4"}));
  cache::LoadRatings();
  // The import's merge: one added, one removed, one more added.
  cache::SetRatingByKey(200, 5);
  // The file still lists 300, so the removal has to be remembered as a change; merely missing from
  // the arrays, the key would come back with the next reread.
  cache::SetRatingByKey(300, 0);
  cache::SetRatingByKey(400, 7);
  // Another copy stores a rating meanwhile.
  pmtest::WriteFile(RatingsPath(), CrLf({"0*0", "100*3", "300*4", "500*2"}));
  // A handler stores a rating, reading the file again, while the import's save lets events run.
  int dispatches = 0;
  hooks.onDispatch = [&] {
    if (++dispatches == 1) {
      EXPECT_TRUE(cache::SetRating(6, comic, false));
    }
  };
  EXPECT_TRUE(cache::SaveRatings());
  // The file's 100 and 500 with the pending changes on top: 200 and 400 added, 300 gone, then the
  // handler's rating. FileLines keeps the order given, so the list has to be in ascending key
  // order.
  const Ratings all{{100, 3}, {200, 5}, {400, 7}, {500, 2}, {Id(comic), 6}};
  EXPECT_EQ(pmtest::ReadFile(RatingsPath()), CrLf(FileLines(all)));
  cache::LoadRatings();
  Ratings expected{{0, 0}};
  expected.insert(expected.end(), all.begin(), all.end());
  EXPECT_EQ(Arrays(), expected);
}

TEST_F(RatingsTest, RatingsFileRoundTripIsByteExact) {
  // Out-of-scale ratings from an import are the user's data: kept as they are.
  const std::string text = CrLf({"0*0", "11110886*1", "200000886*7", "12345678901234*9", "12345678909999*-3"});
  pmtest::WriteFile(RatingsPath(), text);
  cache::LoadRatings();
  EXPECT_TRUE(cache::SaveRatings());
  EXPECT_EQ(pmtest::ReadFile(RatingsPath()), text);
}

TEST_F(RatingsTest, TheImportStoresOutOfScaleRatingsThatShowAsNotSeen) {
  cache::LoadRatings();
  EXPECT_TRUE(cache::SetRatingByKey(100, 7));
  // False here marks a rating outside 0 to 7, not a failed store: 9 and -3 are both in the arrays
  // afterwards.
  EXPECT_FALSE(cache::SetRatingByKey(200, 9));
  EXPECT_FALSE(cache::SetRatingByKey(300, -3));
  EXPECT_EQ(Arrays(), (Ratings{{0, 0}, {100, 7}, {200, 9}, {300, -3}}));
  EXPECT_EQ(cache::GetRatingText(cache::GetRating(200), true), "");
  EXPECT_EQ(cache::ScaleRating(cache::GetRating(300)), 0);
  // Stored, not saved.
  EXPECT_EQ(pmtest::ReadFile(RatingsPath()), "");
}

TEST_F(RatingsTest, RatingTextsTable) {
  struct Case {
    int16_t rating;
    const char* padded;  // without its Tab
    const char* trimmed;
  } cases[] = {
      {0, "     ", ""},     {1, ">    ", ">"},       {2, "-    ", "-"},          {3, "*    ", "*"},
      {4, "* *   ", "* *"}, {5, "* * *  ", "* * *"}, {6, "* * * * ", "* * * *"}, {7, "* * * * *", "* * * * *"},
      {8, "     ", ""},     {-1, "     ", ""},
  };
  // Indexed by rating, without the Tab. From 3 up, a rating r shows r - 2 stars with spaces
  // between and is r + 2 wide: 4 gives two stars in 6 characters, 7 gives five in 9.
  const size_t widths[] = {5, 5, 5, 5, 6, 7, 8, 9};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rating);
    EXPECT_EQ(cache::GetRatingText(c.rating, false), std::string(c.padded) + "\t");
    EXPECT_EQ(cache::GetRatingText(c.rating, true), c.trimmed);
    // The table also holds 8 and -1, which would index outside widths.
    if (c.rating >= 0 && c.rating <= 7) {
      EXPECT_EQ(std::string(c.padded).size(), widths[c.rating]);
    }
  }
}

TEST_F(RatingsTest, KeyTextsAreThoseOfTheQuickIdEverywhere) {
  // 9007199254740994 is 2^53 + 2, where doubles are already 2 apart. 2.5 and 3.5 lie halfway
  // between whole numbers, where rounding to even and rounding up disagree on the first (2 or 3),
  // so both functions must round alike.
  for (double key : {0.0, 1111.0, 12345678901234.0, -5.0, 9007199254740994.0, 2.5, 3.5}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(cache::KeyText(key), modManageCompressFiles::QuickIdText(key));
  }
  // A minus only for negative numbers.
  EXPECT_EQ(cache::KeyText(-0.0), "0");
}

TEST_F(RatingsTest, AnUnreadableRatingsFileIsNeverReplaced) {
  const std::string comic = Comic("a.cbz", 300);
  const std::string content = CrLf({"0*0", "100*3", "200*7"});
  struct Case {
    const char* name;
    bool folder;  // a folder in the file's place; else a file its owner may write but not read
  } cases[] = {{"no read permission", false}, {"a folder in its place", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(RatingsPath());
    if (c.folder) {
      fs::create_directory(RatingsPath());
    } else {
      pmtest::WriteFile(RatingsPath(), content);
      // Write-only for the owner: opening it to write would succeed, so only a refusal to save
      // after the failed read keeps the content.
      chmod(RatingsPath().c_str(), 0200);
    }
    pmtest::ModesEnforced modes;
    // A process that may bypass permissions, such as root, would read the file despite its mode,
    // and the case would prove nothing.
    ASSERT_TRUE(modes.Active());
    cache::LoadRatings();
    EXPECT_EQ(Arrays(), (Ratings{{0, 0}}));
    host.AnswerMsgBox(tk::vbOK);
    EXPECT_FALSE(cache::SetRating(5, comic, true));
    EXPECT_FALSE(cache::SaveRatings());
    EXPECT_EQ(host.MsgBoxes().back().prompt, "Error setting rating");
    if (c.folder) {
      EXPECT_TRUE(fs::is_directory(RatingsPath()));
    } else {
      // Readable again, so that the test itself can compare the content.
      chmod(RatingsPath().c_str(), 0600);
      EXPECT_EQ(pmtest::ReadFile(RatingsPath()), content);
    }
  }
}

TEST_F(RatingsTest, UnreadableLinesAreKeptInACopyAndToldOnce) {
  const std::string first = Comic("a.cbz", 300), second = Comic("b.cbz", 400);
  // Three lines cannot be read: garbage has no star, 2#0 is no number and 300* has no rating. That
  // is the 3 the message has to name.
  const std::string damaged = CrLf({"0*0", "100*3", "garbage", "200*7", "2#0*1", "300*"});
  pmtest::WriteFile(RatingsPath(), damaged);
  cache::LoadRatings();
  EXPECT_EQ(Arrays(), (Ratings{{0, 0}, {100, 3}, {200, 7}}));

  host.AnswerMsgBox(tk::vbOK);
  EXPECT_TRUE(cache::SetRating(5, first, true));
  const std::string copy = RatingsPath() + ".damaged";
  EXPECT_EQ(pmtest::ReadFile(copy), damaged);
  EXPECT_EQ(pmtest::ReadFile(RatingsPath()), CrLf({"0*0", "100*3", "200*7", Key(first) + "*5"}));
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  const std::string& told = host.MsgBoxes()[0].prompt;
  EXPECT_NE(told.find(RatingsPath() + " had 3 unreadable lines"), std::string::npos) << told;
  EXPECT_NE(told.find("kept as " + copy), std::string::npos) << told;

  // Damaged again later in the run: the first copy stays, and nothing more is said.
  pmtest::WriteFile(RatingsPath(), CrLf({"0*0", "junk"}));
  // No answer is prepared, as no box may appear. The save succeeds and the copy keeps the first
  // damaged content, not the junk line.
  EXPECT_TRUE(cache::SetRating(4, second, true));
  EXPECT_EQ(pmtest::ReadFile(copy), damaged);
  EXPECT_EQ(host.MsgBoxes().size(), 1u);
}

TEST_F(RatingsTest, AFailedWriteKeepsTheOldFile) {
  const std::string comic = Comic("a.cbz", 300);
  const std::string content = CrLf({"0*0", "100*3"});
  pmtest::WriteFile(RatingsPath(), content);
  platform::SetAtomicRenameFailsForTests(true);
  host.AnswerMsgBox(tk::vbOK);
  const bool stored = cache::SetRating(5, comic, true);
  // Switched back before the second SetRating below, which needs a working rename, and so that the
  // failure does not reach later tests.
  platform::SetAtomicRenameFailsForTests(false);
  EXPECT_FALSE(stored);
  EXPECT_EQ(pmtest::ReadFile(RatingsPath()), content);
  EXPECT_EQ(host.MsgBoxes().size(), 1u);
  // The change stays in memory and goes to the file with the next one.
  const std::string other = Comic("b.cbz", 400);
  EXPECT_TRUE(cache::SetRating(4, other, true));
  // The 5 is there although its call returned false: that result means not saved, while the rating
  // waited in the arrays.
  EXPECT_EQ(pmtest::ReadFile(RatingsPath()), CrLf(FileLines({{100, 3}, {Id(comic), 5}, {Id(other), 4}})));
}

TEST_F(RatingsTest, SetRatingGivesTheFirstResultOfThePathItsRatingEvenWhenTheFileVanished) {
  const std::string comic = Comic("a.cbz", 300), other = Comic("b.cbz", 400);
  // Rows 0, 1 and 2 are other, comic and comic again. The ids are taken here, while both files
  // still exist.
  for (const std::string& path : {other, comic, comic}) cache::SearchResults.Append({path, "", Id(path)});
  EXPECT_TRUE(cache::SetRating(4, comic, false));
  EXPECT_EQ(cache::GetRating(Id(comic)), 4);
  fs::remove(comic);
  host.AnswerMsgBox(tk::vbOK);
  EXPECT_FALSE(cache::SetRating(6, comic, true));
  // The row gets its 6 even though the call failed. Only the first row with the path changes; its
  // duplicate at 2 stays at 0.
  EXPECT_EQ(cache::SearchResults[1].Rating, 6);
  EXPECT_EQ(cache::SearchResults[2].Rating, 0);
  EXPECT_EQ(cache::SearchResults[0].Rating, 0);
  EXPECT_EQ(host.MsgBoxes().size(), 1u);
}

}  // namespace
}  // namespace storestest
