#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "viewer/ViewSettings.h"

// Double pages: which pages form a pair (Config 81 shifts the pairing by one page, every page
// marked as a spread in SinglePageMarks shifts the pages after it back), how a page that is itself
// a two-page spread is recognised and shown alone (Config 245), and how the width-to-height ratio
// of a single page is learned for that test. The routines without a state argument read the view
// settings they are given, the settings, the page list and the marks; the others are the same
// rules on plain values.
namespace viewer {

// The page or pair to show for a page asked for; `second` is -1 when the first shows alone.
struct PagePair {
  int16_t first = -1;
  int16_t second = -1;
};

// Re-pairs the document (in memory) when a step of one page from a shown pair asks for the page
// next to it, so that the page last in view stays on screen (double page with show-last).
void AdjustPairingForShowLast(int16_t askedPage, const ViewSettings& settings);
// The pair the pairing rule gives for the page asked for.
PagePair PairForPage(int16_t askedPage, const ViewSettings& settings);
// With spread detection on and a pair planned: a page that is itself a spread shows alone.
void ApplySpreadTest(int16_t askedPage, PagePair& pair, const ViewSettings& settings);

// The pairs the view shows paging forward from any page, as it stands: `parity`, the spreads it
// marked, and a page whose thumbnail is a spread shown alone with the pages after it paired anew.
// The view's own pairing and marks stay as they are. Empty while spread detection is off: the
// pairing alone decides then. For a walk forward: each page asked for once, in order.
using ForwardPairs = std::function<PagePair(int16_t askedPage)>;
ForwardPairs ForwardPairsOfView(const std::string& parity, const ViewSettings& settings);

// --- The learned single-page ratio ---
// Width / height of a single page (height / width when pairs were stacked while learning); 0 when
// nothing was learned, which turns spread detection off.
extern double SinglePageRatio;
// What the last pass that had enough samples found; a later unforced request takes it back.
extern double KeptSinglePageRatio;
// A pass with enough samples has run.
extern bool SpreadRatioLearned;
// Back to nothing learned (tests).
void ResetDoublePageState();

// Whether a page of this ratio is a spread of two single pages: strictly between 1.7 and 2.3
// times the single ratio, the ratio inverted while pairs are stacked. False when either ratio is 0.
bool IsDoubleSpreadRatio(double a_dRatio, double a_dSingleRatio, bool a_bVertical);

// Learns SinglePageRatio from 300-pixel thumbnails of the page list (from the start page on,
// wrapping, never pages 1 and 2) within about `a_lBudgetMs` milliseconds, while spread detection
// is on and the list has 5 pages or more. Without `a_bForce`, a ratio learned before is taken back
// instead. The main window's pointers show the hourglass meanwhile.
void LearnSinglePageRatio(bool a_bForce, int32_t a_lBudgetMs, int16_t a_iStartPage, const ViewSettings& settings);

// --- The same rules on plain values ---

// Config 81 after the show-last step, given the pages on screen (second -1 for one page) and the
// page asked for; `parity` itself when nothing flips.
std::string ShowLastParity(const std::string& parity, PagePair shown, int16_t askedPage);
// Config 81 flipped: "1" becomes "0", anything else "1".
std::string FlippedParity(const std::string& parity);

struct PairingState {
  bool doublePage = false;  // ViewSettings::doublePage
  std::string parity;       // Config 81
  int32_t pageCount = 0;
  int32_t spreadsBefore = 0;  // marked pages before the page asked for (0 when detection is off)
};
PagePair PairFor(int16_t askedPage, const PairingState& state);

// What the spread test decided: the pair to show, whether Config 81 flips and which page gets a
// spread mark (-1: none).
struct SpreadDecision {
  PagePair pair;
  bool flipParity = false;
  int16_t markedPage = -1;
};
// The ratio of a page as loaded for the test; none when it cannot be loaded.
using PageRatioLoader = std::function<std::optional<double>(int16_t page)>;
SpreadDecision DecideSpread(int16_t askedPage, PagePair planned, double singleRatio, bool vertical,
                            const PageRatioLoader& ratioOf);

// The ratio of a page's thumbnail; none when the page cannot be found.
using PageSampler = std::function<std::optional<double>(int32_t page)>;
// The sampling pass over a list of `pageCount` pages, on the program's clock.
std::vector<double> SamplePageRatios(int32_t pageCount, int32_t startPage, int32_t budgetMs, const PageSampler& sample);
// The ratio most samples agree on as single pages (halves and doubles count less); 0 when they do
// not agree well enough or there are 4 samples or fewer.
double BestSinglePageRatio(const std::vector<double>& samples, bool vertical);

}  // namespace viewer
