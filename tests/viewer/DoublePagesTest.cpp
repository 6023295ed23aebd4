// The double-page rules as plain values: pairing, the show-last flip, the spread ratio and the
// spread test.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "viewer/modDoublePages.h"

namespace {

using viewer::PagePair;

// A second page of -1 means that the first page is shown alone.
void ExpectPair(PagePair actual, int16_t first, int16_t second) {
  EXPECT_EQ(actual.first, first);
  EXPECT_EQ(actual.second, second);
}

// A page is the second of its pair when its number plus the spreads before it is even under "0" or
// odd under "1". With page 6 marked and parity "1", page 7 gives 8 and starts (7, 8), while page 8
// gives 9 and is its second page. A partner outside the list becomes -1, as for page 1 under "1"
// or page 7 of 7 under "0".
TEST(PairingTest, ThePairOfAPageFollowsTheParityAndTheSpreadsBeforeIt) {
  struct Case {
    const char* name;
    bool doublePage;
    const char* parity;
    int32_t pageCount;
    int32_t spreadsBefore;
    int16_t asked;
    int16_t first, second;
  };
  const Case cases[] = {
      {"\"0\": page 4 is the second of (3, 4)", true, "0", 7, 0, 4, 3, 4},
      {"\"0\": page 5 starts (5, 6)", true, "0", 7, 0, 5, 5, 6},
      {"\"0\": page 1 starts (1, 2)", true, "0", 7, 0, 1, 1, 2},
      {"\"0\": the last page of an odd list shows alone", true, "0", 7, 0, 7, 7, -1},
      {"\"0\": the last page of an even list is a second page", true, "0", 8, 0, 8, 7, 8},
      {"\"1\": page 1 shows alone", true, "1", 7, 0, 1, 1, -1},
      {"\"1\": page 2 starts (2, 3)", true, "1", 7, 0, 2, 2, 3},
      {"\"1\": page 3 is the second of (2, 3)", true, "1", 7, 0, 3, 2, 3},
      {"\"1\" with page 6 marked: page 7 starts (7, 8)", true, "1", 9, 1, 7, 7, 8},
      {"\"1\" with page 6 marked: page 8 is the second of (7, 8)", true, "1", 9, 1, 8, 7, 8},
      {"\"0\" with one mark before: page 4 starts (4, 5)", true, "0", 9, 1, 4, 4, 5},
      {"a list of one page", true, "0", 1, 0, 1, 1, -1},
      {"single pages: every page alone", false, "0", 7, 0, 4, 4, -1},
      {"an unknown parity makes no page a second page", true, "x", 7, 0, 4, 4, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectPair(viewer::PairFor(c.asked, {c.doublePage, c.parity, c.pageCount, c.spreadsBefore}), c.first, c.second);
  }
}

// The parity flips only when the asked page lies directly before the first or directly after the
// last page shown; a shown page, a longer jump or an empty screen leaves it alone. Without the
// flip, going from (3, 4) to page 5 under "0" would give (5, 6) and page 4 would leave the view.
TEST(PairingTest, AStepOfOnePageFromTheShownPagesFlipsTheParity) {
  struct Case {
    const char* name;
    const char* parity;
    PagePair shown;
    int16_t asked;
    const char* result;
  };
  const Case cases[] = {
      {"(3, 4) with \"0\", asking 5", "0", {3, 4}, 5, "1"}, {"(3, 4) with \"0\", asking 2", "0", {3, 4}, 2, "1"},
      {"(2, 3) with \"1\", asking 4", "1", {2, 3}, 4, "0"}, {"one page 5 shown, asking 6", "0", {5, -1}, 6, "1"},
      {"one page 5 shown, asking 4", "1", {5, -1}, 4, "0"}, {"any other text becomes \"1\"", "", {3, 4}, 5, "1"},
      {"asking a shown page", "0", {3, 4}, 4, "0"},         {"a jump of two pages", "0", {3, 4}, 6, "0"},
      {"nothing on screen", "0", {-1, -1}, 1, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(viewer::ShowLastParity(c.parity, c.shown, c.asked), c.result);
  }
  // Showing (3, 4) under "0" and asking for 5 re-pairs so that 4 stays in view: (4, 5).
  ExpectPair(viewer::PairFor(5, {true, viewer::ShowLastParity("0", {3, 4}, 5), 9, 0}), 4, 5);
}

// Both limits are excluded. The limit cases use a single ratio of 0.5, since scaling by a power of
// two adds no rounding error and 0.85 gives exactly 1.7. For stacked pairs only the page's ratio
// is inverted: 1 / 0.3 is about 3.33, which is 2.22 times 1.5 and so a spread. A ratio of 0 on
// either side means unknown and never counts as a spread.
TEST(SpreadRatioTest, ASpreadIsStrictlyBetween1Point7And2Point3SinglePages) {
  struct Case {
    const char* name;
    double ratio, single;
    bool vertical;
    bool spread;
  };
  const Case cases[] = {
      {"twice a single page", 1.4, 0.7, false, true},
      {"exactly 1.7 times is not a spread", 0.85, 0.5, false, false},
      {"exactly 2.3 times is not a spread", 1.15, 0.5, false, false},
      {"a single page", 0.7, 0.7, false, false},
      {"stacked pairs invert the ratio", 0.3, 1.5, true, true},
      {"stacked pairs: a wide page is no spread", 1.4, 0.7, true, false},
      {"no single ratio learned", 1.4, 0, false, false},
      {"no ratio", 0, 0.7, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(viewer::IsDoubleSpreadRatio(c.ratio, c.single, c.vertical), c.spread);
  }
}

// Pages with these ratios; a page not in the map cannot be loaded. Records the pages asked.
struct FakePages {
  std::map<int16_t, double> ratios;
  std::vector<int16_t> asked;
  // The returned function keeps a pointer to this object, so the object has to outlive it and stay
  // where it is.
  viewer::PageRatioLoader Loader() {
    return [this](int16_t page) -> std::optional<double> {
      // Recorded before the lookup, so a page that cannot be loaded still appears among the pages
      // asked.
      asked.push_back(page);
      auto found = ratios.find(page);
      if (found == ratios.end()) return std::nullopt;
      return found->second;
    };
  }
};

// The asked page is tested first. If it is a spread, it shows alone, its partner is never loaded,
// and the parity flips only if it was planned as the second page. Otherwise the partner is loaded;
// if that is a spread, the asked page shows alone and the partner gets the mark, without a flip. A
// page that cannot be loaded counts as no spread, so the pair stays unless the other page is one.
TEST(SpreadTestTest, ASpreadShowsAloneAndIsMarked) {
  constexpr double kSingle = 0.7, kWide = 1.4;
  struct Case {
    const char* name;
    int16_t asked;
    PagePair planned;
    std::map<int16_t, double> ratios;
    PagePair shown;
    bool flip;
    int16_t marked;
    // Holds the order of the requests too: asking for 4 of (3, 4) has to give 4, then 3.
    std::vector<int16_t> loaded;
  };
  const Case cases[] = {
      {"the asked second page is a spread: the parity flips",
       4,
       {3, 4},
       {{3, kSingle}, {4, kWide}},
       {4, -1},
       true,
       4,
       {4}},
      {"the asked first page is a spread", 3, {3, 4}, {{3, kWide}, {4, kSingle}}, {3, -1}, false, 3, {3}},
      {"the partner after is a spread", 3, {3, 4}, {{3, kSingle}, {4, kWide}}, {3, -1}, false, 4, {3, 4}},
      {"the partner before is a spread", 4, {3, 4}, {{3, kWide}, {4, kSingle}}, {4, -1}, false, 3, {4, 3}},
      {"a partner that cannot be loaded leaves the pair", 3, {3, 4}, {{3, kSingle}}, {3, 4}, false, -1, {3, 4}},
      {"an asked page that cannot be loaded: its partner decides", 3, {3, 4}, {{4, kWide}}, {3, -1}, false, 4, {3, 4}},
      {"two single pages stay a pair", 5, {5, 6}, {{5, kSingle}, {6, kSingle}}, {5, 6}, false, -1, {5, 6}},
      {"a page shown alone is not tested", 7, {7, -1}, {{7, kWide}}, {7, -1}, false, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePages pages{c.ratios, {}};
    const viewer::SpreadDecision decision = viewer::DecideSpread(c.asked, c.planned, kSingle, false, pages.Loader());
    ExpectPair(decision.pair, c.shown.first, c.shown.second);
    EXPECT_EQ(decision.flipParity, c.flip);
    EXPECT_EQ(decision.markedPage, c.marked);
    EXPECT_EQ(pages.asked, c.loaded);
  }
}

// ShowPage's steps 3, 4, 6 and 7 on plain values, for a list of 9 pages with spread detection on.
class PairingWalk {
 public:
  explicit PairingWalk(std::string parity) : parity_(std::move(parity)) {}
  // Plans the pair with the parity and marks of earlier calls, then stores what the decision
  // changes. A flip or a new mark therefore affects the next call, not the pair returned by this
  // one.
  PagePair Show(int16_t asked) {
    int32_t before = 0;
    // Counts only marks strictly before the asked page; a mark on the page itself does not shift
    // its own pairing.
    for (int16_t page : marks_) before += page < asked ? 1 : 0;
    PagePair pair = viewer::PairFor(asked, {true, parity_, 9, before});
    const viewer::SpreadDecision decision = viewer::DecideSpread(asked, pair, 0.7, false, pages.Loader());
    if (decision.flipParity) parity_ = viewer::FlippedParity(parity_);
    // Being a set, it keeps a page met twice as one mark, so the count of spreads before a page
    // stays right.
    if (decision.markedPage != -1) marks_.insert(decision.markedPage);
    return decision.pair;
  }
  const std::string& Parity() const { return parity_; }
  const std::set<int16_t>& Marks() const { return marks_; }
  FakePages pages{{{1, 0.7}, {2, 0.7}, {3, 0.7}, {4, 1.4}, {5, 0.7}, {6, 0.7}, {7, 0.7}, {8, 0.7}, {9, 0.7}}, {}};

 private:
  std::string parity_;
  std::set<int16_t> marks_;
};

// Page 4 is planned as the second of (3, 4), proves to be a spread, flips the parity to "1" and is
// marked. Page 5 then counts as 5 + 1 = 6, which is even and starts (5, 6), the pair it had under
// "0" without a spread. The flip and the mark cancel out for later pages.
TEST(SpreadTestTest, PagesAfterASpreadPairAsTheyDidBeforeIt) {
  PairingWalk walk("0");
  ExpectPair(walk.Show(4), 4, -1);
  EXPECT_EQ(walk.Parity(), "1");
  EXPECT_EQ(walk.Marks(), std::set<int16_t>{4});
  ExpectPair(walk.Show(5), 5, 6);
  // No mark lies before page 3, so only the flip acts here: 3 is odd and becomes a second page,
  // paired with 2 instead of the spread.
  ExpectPair(walk.Show(3), 2, 3);
  ExpectPair(walk.Show(8), 7, 8);
  EXPECT_EQ(walk.Parity(), "1");
}

}  // namespace
