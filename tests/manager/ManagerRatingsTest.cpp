// The comic manager's ratings: one comic's rating by key, menu and box, the export, import and
// deletion of all ratings, and the histogram's counts.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ManagerFixture.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "manager/ResultList.h"
#include "manager/StatisticsRules.h"
#include "manager/StoreFiles.h"
#include "manager/frmRankingStats.h"
#include "manager/modSearchCache.h"
#include "platform/toolkit/Input.h"
#include "support/ModeOverride.h"
#include "support/TestFolders.h"

namespace storestest {
namespace {

namespace fs = std::filesystem;
namespace cache = modSearchCache;
using Texts = std::vector<std::string>;

const std::string kZipStart("PK\x03\x04", 4);
// Far enough back that any write gives the ratings file a visibly newer time.
const auto kLongAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);

class ManagerRatingsTest : public ManagerTest {
 protected:
  ManagerRatingsTest() { modMainStart::AppConfig.Slot(cfg::kManagerDescriptionSlot) = "0"; }

  // A comic of its own quick id (the length decides it).
  std::string Comic(const std::string& name, size_t bytes) const {
    // The four signature bytes come on top, so 100 gives a file of 104 bytes. Comics of one length
    // have the same bytes and share a quick id.
    return Put(name, kZipStart + std::string(bytes, 'z'));
  }
  std::string RatingsPath() const { return Store(manager::kRatingsFileName); }
  // The ratings file as these lines after the dummy, last written long ago.
  void WriteRatings(const Texts& lines) const {
    Texts all{"0*0"};
    all.insert(all.end(), lines.begin(), lines.end());
    pmtest::WriteFile(RatingsPath(), CrLf(all));
    // Must follow the write, which would set the time to now.
    fs::last_write_time(RatingsPath(), kLongAgo);
  }
  // The time is compared as well as the bytes, because writing the same ratings again would leave
  // the content equal and still be a write.
  bool RatingsFileUntouched(const std::string& bytes) const {
    return pmtest::ReadFile(RatingsPath()) == bytes && fs::last_write_time(RatingsPath()) == kLongAgo;
  }
  // A line's ItemData is its index in SearchResults. The list may be sorted differently from the
  // results, so the line number itself must not be used as that index.
  static int16_t RatingOfLine(const frmSearchCb& window, int line) {
    return cache::SearchResults[static_cast<size_t>(window.listVisible.ItemData(line))].Rating;
  }
  static std::string Line(int16_t rating, const std::string& name) {
    return cache::GetRatingText(rating, false) + name;
  }
  // Needs a selected line: with none, ListIndex is -1 and there is no item data to look up.
  static std::string SelectedPath(const frmSearchCb& window) {
    return cache::SearchResults[static_cast<size_t>(window.listVisible.ItemData(window.listVisible.ListIndex()))]
        .FullPath;
  }
  // Finds the line by path, since its number depends on the sort order. If no line matches, the
  // selection stays as it was.
  static void Select(frmSearchCb& window, const std::string& path) {
    for (int line = 0; line < window.listVisible.ListCount(); ++line) {
      if (cache::SearchResults[static_cast<size_t>(window.listVisible.ItemData(line))].FullPath == path)
        window.listVisible.SetListIndex(line);
    }
  }
};

// Three ways to rate must behave alike. The digit keys give stars, which start at rating 3, so '3'
// means rating 5 and '5' means rating 7; the pop-up and the box use the rating itself as index.
TEST_F(ManagerRatingsTest, TheCurrentRatingWritesNothingAndAnotherIsStoredAtOnceByKeyMenuAndBox) {
  const std::string comic = Comic("a.cbz", 100);
  WriteCache({comic});
  const struct Case {
    const char* name;
    std::function<void(frmSearchCb&, int16_t rating, int key)> choose;
  } cases[] = {
      {"a key of the list", [](frmSearchCb& w, int16_t, int key) { tk::input::KeyDown(w.listVisible, key, 0); }},
      {"the pop-up", [](frmSearchCb& w, int16_t r, int) { w.mnuChangeRating1[r].Raise(w.mnuChangeRating1[r].Click); }},
      {"the box", [](frmSearchCb& w, int16_t r, int) { w.cmbRating.SetListIndex(r); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Forgets the results and ratings of the row before, whose rating of 7 would otherwise still
    // be in memory.
    cache::ResetSearchCacheState();
    WriteRatings({Key(comic) + "*5"});
    const std::string before = pmtest::ReadFile(RatingsPath());
    frmSearchCb& window = Loaded();
    window.listVisible.SetListIndex(0);
    ASSERT_EQ(window.cmbRating.ListIndex(), 5);
    c.choose(window, 5, '3');
    // The chosen rating is the stored one, so the file must keep both its bytes and its old time.
    EXPECT_TRUE(RatingsFileUntouched(before));
    c.choose(window, 7, '5');
    // Read while the window is still open: the rating is stored on the choice, not when the window
    // is unloaded.
    EXPECT_EQ(pmtest::ReadFile(RatingsPath()), CrLf({"0*0", Key(comic) + "*7"}));
    EXPECT_EQ(window.listVisible.List(0), Line(7, "a.cbz"));
    EXPECT_EQ(window.cmbRating.ListIndex(), 7);
    EXPECT_EQ(RatingOfLine(window, 0), 7);
    tk::Unload(window);
  }
  EXPECT_TRUE(host.MsgBoxes().empty());
}

// Comic c goes from 3 to 7 and now belongs above b, but its line stays third, so the list does not
// move under the user. The rebuild then gives 7, 7, 5.
TEST_F(ManagerRatingsTest, InRatingOrderAChangedLineStaysInPlaceUntilTheListIsRebuilt) {
  const std::string a = Comic("a.cbz", 100), b = Comic("b.cbz", 200), c = Comic("c.cbz", 300);
  WriteCache({a, b, c});
  WriteRatings({Key(a) + "*7", Key(b) + "*5", Key(c) + "*3"});
  modMainStart::AppConfig.Slot(cfg::kManagerSortSlot) = std::to_string(manager::kByRating);
  frmSearchCb& window = Loaded();
  ASSERT_EQ(Shown(window), (Texts{Line(7, "a.cbz"), Line(5, "b.cbz"), Line(3, "c.cbz")}));
  window.listVisible.SetListIndex(2);
  tk::input::KeyDown(window.listVisible, '5', 0);
  EXPECT_EQ(Shown(window), (Texts{Line(7, "a.cbz"), Line(5, "b.cbz"), Line(7, "c.cbz")}));
  EXPECT_EQ(window.listVisible.ListIndex(), 2);
  window.cmbOrdenar.Raise(window.cmbOrdenar.Click);
  EXPECT_EQ(Shown(window), (Texts{Line(7, "a.cbz"), Line(7, "c.cbz"), Line(5, "b.cbz")}));
  EXPECT_EQ(window.listVisible.ListIndex(), 1);
}

// The import is merged into the stored ratings: a goes from 3 to 5, b is removed by its 0, c is
// added with 2, and key 17, which the import does not name, survives. Those three make the count.
// Lines without a valid key and rating are skipped, and "0*4" does not alter the dummy line.
TEST_F(ManagerRatingsTest, AnImportOverwritesRemovesAndAddsAndCountsOnlyValidRatings) {
  const std::string a = Comic("a.cbz", 100), b = Comic("b.cbz", 200), c = Comic("c.cbz", 300);
  // The same bytes: one quick id for two results.
  const std::string twin = Comic("c twin.cbz", 300);
  WriteCache({a, b, c, twin});
  WriteRatings({"17*6", Key(a) + "*3", Key(b) + "*4"});
  const std::string imported = folder + "/in.pmr";
  pmtest::WriteFile(imported,
                    CrLf({"0*0", Key(a) + "*5", Key(b) + "*0", Key(c) + "*2", "99*9", "garbage", "", "12*x", "0*4"}));
  frmSearchCb& window = Loaded();
  // Selects c by path so that the rebuilt list can be checked for the same comic afterwards.
  Select(window, c);
  host.AnswerOpenFile({true, {imported}, 1});
  host.AnswerMsgBox(tk::vbOK);
  window.cmdImport.Raise(window.cmdImport.Click);

  const tk::FileDialogRequest& asked = host.FileRequests().back();
  EXPECT_EQ(asked.title, "Import ratings from file");
  EXPECT_EQ(asked.filters, (std::vector<std::pair<std::string, std::string>>{{"*.pmr", "*.pmr"}}));
  EXPECT_TRUE(asked.fileMustExist);
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, "3 ratings imported");
  EXPECT_EQ(host.MsgBoxes()[0].title, "Import ratings from file");
  EXPECT_EQ(host.MsgBoxes()[0].buttons, tk::vbOKOnly);
  // Ascending keys; the rating off the scale is kept as it came, uncounted.
  std::vector<std::pair<double, std::string>> expected{
      {17, "17*6"}, {99, "99*9"}, {Id(a), Key(a) + "*5"}, {Id(c), Key(c) + "*2"}};
  // The quick ids come from the files, so the expected lines are sorted by number here and not
  // written down in a fixed order.
  std::sort(expected.begin(), expected.end());
  Texts lines{"0*0"};
  for (const auto& [key, line] : expected) lines.push_back(line);
  EXPECT_EQ(pmtest::ReadFile(RatingsPath()), CrLf(lines));
  // The twin shows 2 although the import has one line for both: ratings belong to the quick id,
  // not to the path.
  EXPECT_EQ(Shown(window), (Texts{Line(5, "a.cbz"), Line(0, "b.cbz"), Line(2, "c twin.cbz"), Line(2, "c.cbz")}));
  // The rebuilt list keeps the selected comic and its rating in the box.
  EXPECT_EQ(SelectedPath(window), c);
  EXPECT_EQ(window.cmbRating.ListIndex(), 2);

  // Nothing valid, or nothing readable: 0 imported, nothing written.
  const std::string only = folder + "/dummy.pmr";
  pmtest::WriteFile(only, CrLf({"0*0"}));
  for (const std::string& path : {only, folder + "/vanished.pmr"}) {
    SCOPED_TRACE(path);
    // The import above has just written the file, so its time is set back before each pass to make
    // a further write visible.
    fs::last_write_time(RatingsPath(), kLongAgo);
    const std::string before = pmtest::ReadFile(RatingsPath());
    host.AnswerOpenFile({true, {path}, 1});
    host.AnswerMsgBox(tk::vbOK);
    window.cmdImport.Raise(window.cmdImport.Click);
    EXPECT_EQ(host.MsgBoxes().back().prompt, "0 ratings imported");
    EXPECT_TRUE(RatingsFileUntouched(before));
  }
}

// A name already ending in .pmr, in capitals or not, is used as chosen; otherwise .pmr is added to
// the whole name, so ratings.txt becomes ratings.txt.pmr. The program asks only when the name it
// completed belongs to an existing file.
TEST_F(ManagerRatingsTest, AnExportIsAByteCopyUnderANameEndingPmr) {
  const std::string a = Comic("a.cbz", 100);
  WriteCache({a});
  WriteRatings({Key(a) + "*6", "17*3"});
  // Read before the window loads, and used as the exact bytes that each export must have.
  const std::string store = pmtest::ReadFile(RatingsPath());
  const std::string out = pmtest::FreshFolder("export");
  pmtest::WriteFile(out + "/old.pmr", "an older export");
  pmtest::WriteFile(out + "/kept.pmr", "an export the user keeps");
  frmSearchCb& window = Loaded();
  const struct Case {
    const char* name;
    std::string chosen, written;
    int answer;        // to the question about the name with ".pmr" added; 0: none asked
    std::string kept;  // what the written file holds afterwards when not the store
  } cases[] = {
      {"another extension: .pmr added", "ratings.txt", "ratings.txt.pmr", 0, ""},
      {"the extension in capitals stays", "ratings.PMR", "ratings.PMR", 0, ""},
      {"blanks cut before .pmr", "rated  ", "rated.pmr", 0, ""},
      {"the chosen file is replaced without a question", "old.pmr", "old.pmr", 0, ""},
      {"the file with .pmr added is asked about: No", "kept", "kept.pmr", tk::vbNo, "an export the user keeps"},
      {"and Yes", "kept", "kept.pmr", tk::vbYes, ""},
  };
  // The order of the last two rows counts: No must leave kept.pmr alone before Yes replaces it,
  // and the checks after the loop read the question of the last row.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t boxes = host.MsgBoxes().size();
    host.AnswerSaveFile({true, {out + "/" + c.chosen}, 1});
    if (c.answer != 0) host.AnswerMsgBox(c.answer);
    window.cmdExport.Raise(window.cmdExport.Click);
    EXPECT_EQ(pmtest::ReadFile(out + "/" + c.written), c.kept.empty() ? store : c.kept);
    EXPECT_EQ(host.MsgBoxes().size(), boxes + (c.answer != 0 ? 1 : 0));
  }
  const tk::FileDialogRequest& asked = host.FileRequests().back();
  EXPECT_EQ(asked.title, "Export ratings to file");
  EXPECT_FALSE(asked.overwritePrompt);
  EXPECT_TRUE(asked.pathMustExist);
  const tk::TestHost::MsgBoxCall& question = host.MsgBoxes().back();
  EXPECT_EQ(question.prompt, "Overwrite this file?\r\n" + out + "/kept.pmr");
  EXPECT_EQ(question.buttons, tk::vbYesNo | tk::vbQuestion | tk::vbDefaultButton2);

  // A cancelled dialog writes nothing.
  const auto files = std::distance(fs::directory_iterator(out), fs::directory_iterator());
  // The file count is taken before the cancelled dialog, so a file created under any name would
  // show.
  host.AnswerSaveFile({false, {}, 1});
  window.cmdExport.Raise(window.cmdExport.Click);
  EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), files);
}

TEST_F(ManagerRatingsTest, AnExportThatCannotBeWrittenSaysErrorAndLeavesNoFileChanged) {
  const std::string a = Comic("a.cbz", 100);
  WriteCache({a});
  WriteRatings({Key(a) + "*6"});
  const std::string locked = pmtest::FreshFolder("locked");
  pmtest::WriteFile(locked + "/ratings.pmr", "an older export");
  frmSearchCb& window = Loaded();
  // Without its write bit the folder lets no file be created, renamed or removed in it. The mode
  // of the old export itself is not touched.
  chmod(locked.c_str(), 0555);
  {
    pmtest::ModesEnforced modes;
    // Permission bits do not hold back root, so the failed exports prove something only while the
    // guard reports that modes are enforced.
    ASSERT_TRUE(modes.Active());
    for (const char* name : {"ratings.pmr", "new.pmr"}) {
      host.AnswerSaveFile({true, {locked + "/" + name}, 1});
      host.AnswerMsgBox(tk::vbOK);
      window.cmdExport.Raise(window.cmdExport.Click);
    }
  }
  // Opened again before the asserts below, since a failing one ends the test and would leave a
  // folder that cannot be cleared.
  chmod(locked.c_str(), 0755);
  ASSERT_EQ(host.MsgBoxes().size(), 2u);
  for (const tk::TestHost::MsgBoxCall& box : host.MsgBoxes()) {
    EXPECT_EQ(box.prompt, "Error");
    EXPECT_EQ(box.title, "Export ratings to file");
    EXPECT_EQ(box.buttons, tk::vbExclamation);
  }
  // The old export as it was, and no empty file for the new one.
  EXPECT_EQ(pmtest::ReadFile(locked + "/ratings.pmr"), "an older export");
  EXPECT_EQ(std::distance(fs::directory_iterator(locked), fs::directory_iterator()), 1);
}

// Sorted by rating, a (7) stands above b (2). After Yes both have 0 and the list is rebuilt; b
// must still be selected, and the rating box must show 0.
TEST_F(ManagerRatingsTest, ClearingAsksAndYesLeavesEveryComicUnratedWithTheSameSelection) {
  const std::string a = Comic("a.cbz", 100), b = Comic("b.cbz", 200);
  WriteCache({a, b});
  WriteRatings({Key(a) + "*7", Key(b) + "*2"});
  const std::string before = pmtest::ReadFile(RatingsPath());
  modMainStart::AppConfig.Slot(cfg::kManagerSortSlot) = std::to_string(manager::kByRating);
  frmSearchCb& window = Loaded();
  window.listVisible.SetListIndex(1);
  host.AnswerMsgBox(tk::vbNo);
  window.cmdClearRatings.Raise(window.cmdClearRatings.Click);
  // No must not even rewrite the file with the same content.
  EXPECT_TRUE(RatingsFileUntouched(before));
  EXPECT_EQ(Shown(window), (Texts{Line(7, "a.cbz"), Line(2, "b.cbz")}));

  host.AnswerMsgBox(tk::vbYes);
  window.cmdClearRatings.Raise(window.cmdClearRatings.Click);
  const tk::TestHost::MsgBoxCall& question = host.MsgBoxes().back();
  EXPECT_EQ(question.prompt, "Are you sure you want to delete all ratings?");
  EXPECT_EQ(question.title, "Delete ratings");
  EXPECT_EQ(question.buttons, tk::vbYesNo | tk::vbQuestion);
  // The file ends up with no bytes at all, without the dummy line, while the list of keys in
  // memory still holds the dummy key 0.
  EXPECT_EQ(pmtest::ReadFile(RatingsPath()), "");
  EXPECT_EQ(cache::RatingKeys, std::vector<double>{0});
  EXPECT_EQ(Shown(window), (Texts{Line(0, "a.cbz"), Line(0, "b.cbz")}));
  EXPECT_EQ(SelectedPath(window), b);
  EXPECT_EQ(window.cmbRating.ListIndex(), 0);
}

// The six counts stand for ratings 2 to 7, so a rating is counted at index rating minus 2. Of the
// values below, the two 2s give the first count and the three 7s the last; 0, 1, 9 and -1 fall
// outside and are left out.
TEST_F(ManagerRatingsTest, TheHistogramCountsFinishedAndStarredResultsOnly) {
  std::vector<cache::SearchResultEntry> results;
  for (int16_t rating : {0, 1, 2, 2, 3, 4, 5, 6, 7, 7, 7, 9, -1}) {
    cache::SearchResultEntry result;
    result.Rating = rating;
    results.push_back(result);
  }
  EXPECT_EQ(manager::CountRatings(results), (std::array<int32_t, 6>{2, 1, 1, 1, 1, 3}));

  // The button shows the counts of the list's results; without results it shows nothing.
  const std::string a = Comic("a.cbz", 100), b = Comic("b.cbz", 200), c = Comic("c.cbz", 300);
  WriteCache({a, b, c});
  WriteRatings({Key(a) + "*7", Key(b) + "*7", Key(c) + "*1"});
  frmSearchCb& window = Loaded();
  Texts counts;
  host.OnModal<frmRankingStats>([&](frmRankingStats& histogram) {
    // The captions have to be read before OK closes the histogram.
    for (int j = 0; j < 6; ++j) counts.push_back(histogram.Label6[j].Caption());
    histogram.cmdAceptar.SetValue(true);
  });
  window.cmdRatingStats.SetValue(true);
  // Both 7s land in the last column, and the started comic appears in none.
  EXPECT_EQ(counts, (Texts{"0", "0", "0", "0", "0", "2"}));
  cache::SearchResults.Clear();
  window.cmdRatingStats.SetValue(true);
  // Still a single entry after two clicks: with the results cleared, the second click opened no
  // histogram.
  EXPECT_EQ(host.ModalsShown(), Texts{"frmRankingStats"});
}

}  // namespace
}  // namespace storestest
