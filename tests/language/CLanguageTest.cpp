/*
 * Checks the text catalogue: which language is selected, what a key answers, and which loaded
 * windows are refreshed when the language changes. A fake window list records the refreshed names
 * and can run a callback during a refresh, which lets tests look at the catalogue or change the
 * list midway. Init comes before the first selection, since without it language 0 already counts
 * as selected and choosing it loads nothing. The last tests cover the shared AppLanguage object
 * and the filling of numbered marks.
 */
#include "language/CLanguage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogueKeys.h"
#include "FakeLoadedWindows.h"

namespace {

using langtest::FakeLoadedWindows;
using Kind = FakeLoadedWindows::Kind;

const std::string kNotFound = "*Error*";

class CLanguageTest : public ::testing::Test {
 protected:
  // The list is handed over by pointer, so windows that a test adds later are seen without setting
  // it again.
  CLanguageTest() { catalogue.SetLoadedWindows(&windows); }

  // The resource window (always loaded, no Uploadlanguage) and two dialogs.
  void LoadTypicalWindows() {
    windows.windows = {{"frmResources", Kind::kNoUploadlanguage}, {"frmMain"}, {"frmSearchCb"}};
  }

  int CountAnsweredKeys() const {
    int answered = 0;
    // Each comparison adds 1 when the key gets a text other than the marker.
    for (std::string_view key : langtest::kCatalogueKeys) answered += catalogue.GetString(key) != kNotFound;
    return answered;
  }

  CLanguage catalogue;
  FakeLoadedWindows windows;
};

TEST_F(CLanguageTest, AfterInitNothingIsSelectedAndEveryKeyIsMissing) {
  catalogue.Init();
  EXPECT_EQ(catalogue.GetLanguageSelected(), -1);
  EXPECT_EQ(catalogue.GetString("OK"), kNotFound);
  EXPECT_EQ(CountAnsweredKeys(), 0);
}

// The index is already 0, so selecting 0 is no change: no texts are loaded and no window is
// refreshed.
TEST_F(CLanguageTest, WithoutInitEnglishIsAlreadySelectedSoSelectingItDoesNothing) {
  LoadTypicalWindows();
  EXPECT_EQ(catalogue.GetLanguageSelected(), 0);
  catalogue.SetLanguageSelected(0);
  EXPECT_EQ(catalogue.GetString("OK"), kNotFound);
  EXPECT_TRUE(windows.refreshed.empty());
}

TEST_F(CLanguageTest, SelectingEnglishLoadsEveryTextBeforeTheWindowsRefresh) {
  catalogue.Init();
  std::vector<std::string> seenByWindows;
  windows.windows = {{"frmMain"}};
  // Records what a window would read at the moment of its refresh. If the refresh ran before the
  // load, this would catch the marker instead of the text.
  windows.duringRefresh = [&](int) { seenByWindows.push_back(catalogue.GetString("FRM1_MENU_FILE")); };

  catalogue.SetLanguageSelected(0);

  EXPECT_EQ(catalogue.GetLanguageSelected(), 0);
  // The number of listed keys that have an English text. It has to follow when keys are added to
  // or removed from the list.
  EXPECT_EQ(CountAnsweredKeys(), 521);
  EXPECT_EQ(seenByWindows, std::vector<std::string>{"File   "});
}

TEST_F(CLanguageTest, SelectingTheSameLanguageAgainNeitherReloadsNorRefreshes) {
  catalogue.Init();
  LoadTypicalWindows();
  catalogue.SetLanguageSelected(0);
  // Three windows are loaded, but frmResources has no Uploadlanguage, which leaves two refreshes.
  // A second round would make it four.
  ASSERT_EQ(windows.refreshed.size(), 2u);

  catalogue.SetLanguageSelected(0);
  EXPECT_EQ(windows.refreshed.size(), 2u);
  EXPECT_EQ(catalogue.GetString("OK"), "OK");
}

TEST_F(CLanguageTest, RefreshGoesInLoadingOrderPastWindowsWithoutItOrThatFail) {
  catalogue.Init();
  windows.windows = {{"frmResources", Kind::kNoUploadlanguage},
                     {"frmMain"},
                     {"frmPreview", Kind::kThrows},
                     {"frmSplashLike", Kind::kNoUploadlanguage},
                     {"frmPrint", Kind::kFails},
                     {"frmSearchCb"}};
  catalogue.SetLanguageSelected(0);
  // The windows that throw or fail are listed because they were called, and frmSearchCb at the end
  // shows that the walk went on after both. The two without Uploadlanguage leave no entry.
  EXPECT_EQ(windows.refreshed, (std::vector<std::string>{"frmMain", "frmPreview", "frmPrint", "frmSearchCb"}));
}

TEST_F(CLanguageTest, WindowsLoadedDuringTheRefreshAreNotVisited) {
  catalogue.Init();
  windows.windows = {{"frmMain"}, {"frmSearchCb"}};
  // The window is added at position 2 while position 0 refreshes. The walk still ends after the
  // two positions that existed when it began.
  windows.duringRefresh = [&](int position) {
    if (position == 0) windows.windows.push_back({"frmLoadedLate"});
  };
  catalogue.SetLanguageSelected(0);
  EXPECT_EQ(windows.refreshed, (std::vector<std::string>{"frmMain", "frmSearchCb"}));
}

TEST_F(CLanguageTest, WindowsUnloadedDuringTheRefreshLeavePositionsThatArePassedOver) {
  catalogue.Init();
  windows.windows = {{"frmMain"}, {"frmAbout"}, {"frmSearchCb"}, {"frmPrint"}};
  // While frmAbout refreshes at position 1, frmMain is erased and the list becomes frmAbout,
  // frmSearchCb, frmPrint. Position 2 now holds frmPrint, so frmSearchCb is missed, and position 3
  // has no window.
  windows.duringRefresh = [&](int position) {
    if (position == 1) windows.windows.erase(windows.windows.begin());
  };
  catalogue.SetLanguageSelected(0);
  // The later windows move up a position: one of them is missed and the last position is empty.
  EXPECT_EQ(windows.refreshed, (std::vector<std::string>{"frmMain", "frmAbout", "frmPrint"}));
}

TEST_F(CLanguageTest, KeysIgnoreLetterCase) {
  catalogue.Init();
  catalogue.SetLanguageSelected(0);
  struct Case {
    const char* key;
    const char* expected;
  } cases[] = {
      {"ERROR", "Error"},
      {"Error", "Error"},
      {"error", "Error"},
      {"frm1_menu_file", "File   "},
      {"FrmProgresoExtraer_To", " to "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(catalogue.GetString(c.key), c.expected);
  }
}

TEST_F(CLanguageTest, MissingKeysAnswerTheNotFoundMarker) {
  catalogue.Init();
  catalogue.SetLanguageSelected(0);
  EXPECT_EQ(catalogue.GetNotFoundString(), "*Error*");
  // "OK " with its trailing blank is missing although "OK" exists: keys are not trimmed before the
  // lookup.
  for (const char* key : {"NO_SUCH_KEY", "", "OK ", "FRMSTATS_10"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(catalogue.GetString(key), catalogue.GetNotFoundString());
  }
}

TEST_F(CLanguageTest, IndexWithoutATableEmptiesTheTextsUntilALanguageIsSelected) {
  // Indexes without a table on both sides of the valid range: one above, a negative one other than
  // the -1 of Init, and the largest 16-bit value.
  for (int16_t index : {int16_t{9}, int16_t{-2}, int16_t{32767}}) {
    SCOPED_TRACE(index);
    CLanguage fresh;
    FakeLoadedWindows list;
    list.windows = {{"frmMain"}};
    fresh.SetLoadedWindows(&list);
    fresh.Init();
    // English is loaded first, so the markers found later prove that its texts were removed and
    // not merely never loaded.
    fresh.SetLanguageSelected(0);

    fresh.SetLanguageSelected(index);
    EXPECT_EQ(fresh.GetLanguageSelected(), index);
    for (std::string_view key : langtest::kCatalogueKeys) ASSERT_EQ(fresh.GetString(key), kNotFound) << key;
    // One refresh came from selecting English and one from the index without a table.
    EXPECT_EQ(list.refreshed.size(), 2u);  // the windows show the marker texts at once

    // The index without a table was kept as the selected one, so 0 is a change again and the texts
    // are reloaded.
    fresh.SetLanguageSelected(0);
    EXPECT_EQ(fresh.GetString("FRMPPREVIEW_INFINITE_LOOP"), "Infinite \r\nloop");
  }
}

TEST(AppLanguage, IsTheProgramsCatalogue) {
  // This object is shared by the whole process, so Init brings it to a known state whatever was
  // selected before.
  AppLanguage.Init();
  EXPECT_EQ(AppLanguage.GetLanguageSelected(), -1);
  AppLanguage.SetLanguageSelected(0);
  EXPECT_EQ(AppLanguage.GetString("CANCEL"), "Cancel");
}

// Marks are replaced in a single pass over the text, and all digits after a % belong to its
// number. With one value "%10" is therefore past the end and stays as it is, while "100%1" gives
// "100x" because the digits before the % are plain text.
TEST(FillPlaces, EachMarkTakesItsValueOnceWhereverTheLanguagePutsIt) {
  struct Case {
    const char* text;
    std::vector<std::string> values;
    const char* filled;
  };
  const Case cases[] = {
      {"%1 of %2 pages", {"3", "12"}, "3 of 12 pages"},
      {"%2 pages: %1 left out", {"3", "12"}, "12 pages: 3 left out"},
      {"%1 and %1", {"a"}, "a and a"},
      {"%1 said", {"%2"}, "%2 said"},  // a value is not read for marks
      {"%10, %1", {"a"}, "%10, a"},    // %10 is not %1 followed by 0
      {"%3 %", {"a"}, "%3 %"},         // past the values, and a lone %
      {"100%1", {"x"}, "100x"},
      {"", {"a"}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FillPlaces(c.text, c.values), c.filled) << c.text;
}

}  // namespace
