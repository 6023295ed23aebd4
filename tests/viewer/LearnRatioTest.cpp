// Learning the single-page ratio from thumbnails of the page list, with a fake page loader and a
// clock that moves on with every thumbnail.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "imaging/ImagingHooks.h"
#include "platform/Clock.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/PictureBox.h"
#include "ui/frmResources.h"
#include "viewer/modDoublePages.h"

namespace {

// Pages "p1" .. "pN"; each thumbnail takes `stepMs` on the clock. A page without a ratio is missing.
class FakeThumbnails : public imaging::ImagingHooks {
 public:
  explicit FakeThumbnails(platform::FakeClock& clock) : clock_(clock) {}
  // Stands in for the real loader. A page missing from `ratios` is still recorded in `loaded` and
  // still costs its time on the clock, so tests can tell pages that were tried from pages that
  // gave a sample.
  modVisualFunctions::PageLoadResult LoadPageImage(tk::PictureBox& target, const std::string& pageName,
                                                   const std::string& /*container*/,
                                                   const modVisualFunctions::PageLoadOptions& options) override {
    // Drops the leading letter, so "p12" gives 12. `std::stoi` throws on a name without digits
    // there, so lists must use the names that `List` makes.
    const int page = std::stoi(pageName.substr(1));
    loaded.push_back(page);
    // A latch: one load with other options leaves this false for the rest of the test, whatever
    // the later loads ask for.
    quietThumbnails = quietThumbnails && !options.showErrors && options.thumbnailSize == 300 && !options.applyFilters &&
                      !(options.turnAll != PageRotation::None);
    clock_.Advance(stepMs);
    auto found = ratios.find(page);
    if (found == ratios.end()) return {};
    // Only the proportion matters to the tests: a ratio of 0.7 gives a box 2100 wide and 3000
    // high.
    target.SetHeight(3000);
    target.SetWidth(3000 * found->second);
    return {.found = true};
  }

  std::map<int, double> ratios;
  int64_t stepMs = 0;
  std::vector<int> loaded;
  bool quietThumbnails = true;

 private:
  platform::FakeClock& clock_;
};

// Gives each test fresh core and double-page state with spread detection on, since learning is
// refused while that slot holds "0".
class LearnRatioTest : public testing::Test {
 protected:
  LearnRatioTest() {
    modMainStart::ResetCoreState();
    viewer::ResetDoublePageState();
    modMainStart::AppConfig.Slot(cfg::kSpreadDetectionSlot) = "1";
    // The resource window holds the page list and the box the thumbnails go into.
    tk::FormOf<frmResources>();
  }
  // The body runs before the members are destroyed, so the forms go while the fake clock and
  // loader are still installed.
  ~LearnRatioTest() override {
    tk::DestroyAllForms();
    viewer::ResetDoublePageState();
    modMainStart::ResetCoreState();
  }
  // A list of `count` pages, each of this ratio.
  void List(int count, double ratio = 0.7) {
    // Appends to the page list without clearing it, so a test that makes a second list must call
    // `Clear` first or the page numbers would repeat.
    for (int page = 1; page <= count; ++page) {
      modMainStart::FileList().AddItem("p" + std::to_string(page), -1);
      thumbnails.ratios[page] = ratio;
    }
  }
  static std::vector<int> Pages(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> pages;
    // Both ends of a run count: {3, 15} gives 13 pages.
    for (auto [first, last] : runs)
      for (int page = first; page <= last; ++page) pages.push_back(page);
    return pages;
  }

  // The order of these members matters: the thumbnails keep a reference to the clock, and the two
  // scoped installers are given objects declared before them, so each is undone before what it
  // points to is destroyed.
  platform::FakeClock clock{1000};
  platform::ScopedClock useClock{clock};
  FakeThumbnails thumbnails{clock};
  imaging::ScopedImagingHooks installed{thumbnails};
};

TEST(BestRatioTest, TheRatioMostSamplesShareWins) {
  struct Case {
    const char* name;
    std::vector<double> samples;
    bool vertical;
    double ratio;
  };
  // Five samples are enough and four are not, even when all four agree; 0 means nothing was
  // learned. For stacked pairs each sample is inverted first, so four samples of 0.5 outvote the
  // 0.25 and give 1 / 0.5 = 2.
  const Case cases[] = {
      {"four single pages and a spread", {0.7, 0.7, 0.7, 0.7, 1.4}, false, 0.7},
      {"the spread first", {1.4, 0.7, 0.7, 0.7, 0.7}, false, 0.7},
      {"four samples are too few", {0.7, 0.7, 0.7, 0.7}, false, 0},
      {"samples that do not agree", {0.5, 0.9, 1.3, 2.9, 4.0}, false, 0},
      {"stacked pairs learn height / width", {0.5, 0.5, 0.5, 0.5, 0.25}, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(viewer::BestSinglePageRatio(c.samples, c.vertical), c.ratio);
  }
}

TEST_F(LearnRatioTest, SamplesFromTheStartPageWrapAndSkipTheFirstTwoPages) {
  List(10);
  thumbnails.ratios[10] = 1.4;
  viewer::LearnSinglePageRatio(true, 1200, 8, {});
  // From page 8 the sampling runs to 10, then goes on at 3 and ends before its start. Page 10 is
  // the one spread among eight samples, so the seven others decide the ratio.
  EXPECT_EQ(thumbnails.loaded, (std::vector<int>{8, 9, 10, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(thumbnails.quietThumbnails);
  EXPECT_DOUBLE_EQ(viewer::SinglePageRatio, 0.7);
  EXPECT_DOUBLE_EQ(viewer::KeptSinglePageRatio, 0.7);
  EXPECT_TRUE(viewer::SpreadRatioLearned);
}

// Stacked pairs are judged by height over width.
TEST_F(LearnRatioTest, StackedPairsLearnTheInvertedRatio) {
  // Width over height is 0.8, so the learned value is 1 / 0.8 = 1.25.
  List(10, 0.8);
  viewer::LearnSinglePageRatio(true, 1200, 1, {.stackedPairs = true});
  EXPECT_DOUBLE_EQ(viewer::SinglePageRatio, 1.25);
}

TEST_F(LearnRatioTest, SamplingStopsOnItsBudgetOrOnceMoreThanHalfTheListIsSampled) {
  struct Case {
    const char* name;
    int pages;
    int64_t stepMs;
    int32_t budgetMs;
    std::vector<int> loaded;
  };
  // With nothing spent on the clock, only the share of the list ends the sampling. 21 of 40 and 51
  // of 100 would already be more than half, so these rows pin the exact count at which it stops.
  // The list of 14 offers just 12 samples, pages 3 to 14, so its budget is not checked at all.
  const Case cases[] = {
      // Every sample is past the budget, which counts only at a check with more than 12 samples.
      {"slow pages: 13 samples", 40, 1000, 1200, Pages({{3, 15}})},
      {"fast pages: 31 of 40", 40, 0, 1200, Pages({{3, 33}})},
      {"fast pages: 52 of 100", 100, 0, 1200, Pages({{3, 54}})},
      {"slow pages: a list of 14 is sampled whole", 14, 1000, 1200, Pages({{3, 14}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::FileList().Clear();
    thumbnails.loaded.clear();
    List(c.pages);
    thumbnails.stepMs = c.stepMs;
    viewer::LearnSinglePageRatio(true, c.budgetMs, 1, {});
    EXPECT_EQ(thumbnails.loaded, c.loaded);
    EXPECT_DOUBLE_EQ(viewer::SinglePageRatio, 0.7);
  }
}

TEST_F(LearnRatioTest, MissingPagesAreNoSamplesAndTooFewSamplesLearnNothing) {
  List(8);
  // Of the six pages sampled, only 4 and 6 give a ratio: two samples, short of the five needed.
  for (int page : {3, 5, 7, 8}) thumbnails.ratios.erase(page);
  viewer::LearnSinglePageRatio(true, 1200, 1, {});
  EXPECT_EQ(thumbnails.loaded, Pages({{3, 8}}));
  EXPECT_EQ(viewer::SinglePageRatio, 0);
  EXPECT_FALSE(viewer::SpreadRatioLearned);
}

TEST_F(LearnRatioTest, AListOfFourPagesLearnsNothing) {
  List(4);
  viewer::LearnSinglePageRatio(true, 1200, 1, {});
  // The list is turned down before any thumbnail is loaded, not after too few samples.
  EXPECT_TRUE(thumbnails.loaded.empty());
  EXPECT_EQ(viewer::SinglePageRatio, 0);
  EXPECT_FALSE(viewer::SpreadRatioLearned);
}

TEST_F(LearnRatioTest, AnUnforcedRequestTakesTheKeptRatioBack) {
  List(10);
  viewer::LearnSinglePageRatio(true, 1200, 1, {});
  ASSERT_DOUBLE_EQ(viewer::SinglePageRatio, 0.7);
  thumbnails.loaded.clear();

  // Clears only the ratio in use; the kept one still holds 0.7, and the unforced request restores
  // it without loading a page.
  viewer::SinglePageRatio = 0;
  viewer::LearnSinglePageRatio(false, 1200, 1, {});
  EXPECT_DOUBLE_EQ(viewer::SinglePageRatio, 0.7);
  EXPECT_TRUE(thumbnails.loaded.empty());

  // A forced request learns again.
  for (auto& [page, ratio] : thumbnails.ratios) ratio = 0.6;
  viewer::LearnSinglePageRatio(true, 1200, 1, {});
  EXPECT_DOUBLE_EQ(viewer::SinglePageRatio, 0.6);
  EXPECT_FALSE(thumbnails.loaded.empty());
}

TEST_F(LearnRatioTest, SpreadDetectionOffLearnsNothingAndForceForgetsTheRatio) {
  List(10);
  viewer::LearnSinglePageRatio(true, 1200, 1, {});
  ASSERT_TRUE(viewer::SpreadRatioLearned);
  thumbnails.loaded.clear();
  modMainStart::AppConfig.Slot(cfg::kSpreadDetectionSlot) = "0";

  // An unforced request with detection off clears the ratio in use but leaves the learned flag
  // standing; the forced one below clears that too.
  viewer::LearnSinglePageRatio(false, 1200, 1, {});
  EXPECT_EQ(viewer::SinglePageRatio, 0);
  EXPECT_TRUE(viewer::SpreadRatioLearned);

  viewer::LearnSinglePageRatio(true, 1200, 1, {});
  EXPECT_EQ(viewer::SinglePageRatio, 0);
  EXPECT_FALSE(viewer::SpreadRatioLearned);
  EXPECT_TRUE(thumbnails.loaded.empty());

  // With detection back on, an unforced request must learn again.
  modMainStart::AppConfig.Slot(cfg::kSpreadDetectionSlot) = "1";
  // The forced request above forgot the kept ratio, so this one cannot restore it and has to load
  // thumbnails.
  viewer::LearnSinglePageRatio(false, 1200, 1, {});
  EXPECT_DOUBLE_EQ(viewer::SinglePageRatio, 0.7);
  EXPECT_FALSE(thumbnails.loaded.empty());
}

}  // namespace
