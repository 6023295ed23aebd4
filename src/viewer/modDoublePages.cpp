/*
 * Decides whether a page asked for shows alone or beside its neighbour, and learns the shape of a
 * single page so that a page holding a whole spread can be told apart. PairFor plans a pair from
 * the parity and the marked pages before it; DecideSpread then tests the ratios and may ask for a
 * parity flip and a new mark. ApplySpreadTest writes these to the shared setting and marks, which
 * steer the next plan, while ForwardPairing runs the same steps on private copies. No spread is
 * found until LearnSinglePageRatio has set SinglePageRatio.
 */
#include "viewer/modDoublePages.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "imaging/modVisualFunctions.h"
#include "platform/Clock.h"
#include "platform/toolkit/Cursor.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/PageWindow.h"
#include "viewer/modPageCache.h"

namespace viewer {

double SinglePageRatio = 0;
double KeptSinglePageRatio = 0;
bool SpreadRatioLearned = false;

namespace {

constexpr double kSpreadLow = 1.7, kSpreadHigh = 2.3;
// Learning: a sample within 15 % of another counts as the same kind of page, one within 15 % of
// its double as a spread; the weights and thresholds say how well the samples must agree.
constexpr double kSingleLow = 0.85, kSingleHigh = 1.15;
constexpr double kDoubleWeight = 0.7;
constexpr double kEarlyStopScore = 0.925;
constexpr double kAcceptScore = 0.739;
constexpr int32_t kFewestPages = 5;
constexpr size_t kFewestSamples = 5;
constexpr int32_t kThumbnailSize = 300;
constexpr int32_t kFirstSampledPage = 3;  // covers and their backs are often not single pages
constexpr int32_t kCheckEvery = 3;
constexpr size_t kEnoughSamples = 30;
constexpr size_t kSamplesBeforeBudget = 12;
constexpr int64_t kDayMs = 86400000;

bool SpreadDetectionOn() {
  return cfg::Flag(cfg::kSpreadDetectionSlot);
}

// Marked pages among 1 .. page - 1.
int32_t SpreadsBefore(int16_t page) {
  const modMainStart::IFileList& list = modMainStart::FileList();
  const int32_t last = std::min<int32_t>(page - 1, list.ListCount());
  int32_t count = 0;
  for (int32_t i = 0; i < last; ++i) count += modMainStart::SinglePageMarks.count(list.List(i)) > 0 ? 1 : 0;
  return count;
}

void MarkSpread(int16_t page) {
  const modMainStart::IFileList& list = modMainStart::FileList();
  if (page >= 1 && page <= list.ListCount()) modMainStart::SinglePageMarks.insert(list.List(page - 1));
}

// Loads through the page cache with a window of three pages on either side of the page asked for.
// A result that is no index into the slots counts as no ratio.
std::optional<double> CachedPageRatio(int16_t askedPage, int16_t page, const SlotLoad& load) {
  const int slot = GetCachedPage(askedPage - 3, askedPage + 3, page, PageCacheSlots, modMainStart::FileList(), false,
                                 PageRotation::None, load);
  if (slot < 0 || slot >= static_cast<int>(PageCacheSlots.size())) return std::nullopt;
  return PageCacheSlots[static_cast<size_t>(slot)].getSizeRatio();
}

std::optional<double> ThumbnailRatioOrThrow(int32_t page) {
  const modMainStart::IFileList& list = modMainStart::FileList();
  if (page < 1 || page > list.ListCount()) return std::nullopt;
  tk::PictureBox& box = tk::FormOf<frmResources>().pctSourceComputeRatio;
  if (!modVisualFunctions::LoadPageImage(box, list.List(page - 1), list.Tag(),
                                         modVisualFunctions::ForOpenDocument({.thumbnailSize = kThumbnailSize}))
           .found)
    return std::nullopt;
  if (box.Height() <= 0) return std::nullopt;
  return box.Width() / box.Height();
}

// A page that fails in any way is not a sample.
std::optional<double> ThumbnailRatio(int32_t page) {
  try {
    return ThumbnailRatioOrThrow(page);
  } catch (...) {
    return std::nullopt;
  }
}

// The main window's pointers (its own and the page's) show the hourglass for the lifetime of the
// object; each is put back unless something else changed it meanwhile.
class HourglassPointers {
 public:
  // The old shapes are read before either pointer is set, so that the destructor has the real ones
  // to put back.
  HourglassPointers() : main_(AttachedPageWindow()) {
    if (main_ == nullptr) return;
    mainPointer_ = main_->MainForm().MousePointer();
    pagePointer_ = main_->PagePicture().MousePointer();
    main_->MainForm().SetMousePointer(tk::vbHourglass);
    main_->PagePicture().SetMousePointer(tk::vbHourglass);
    tk::FormOf<frmResources>().SyncroPointers(main_->PagePicture(), main_->Viewport());
  }
  ~HourglassPointers() {
    // The window may have gone while the loader let events run.
    if (main_ == nullptr || main_ != AttachedPageWindow()) return;
    tk::Form& window = main_->MainForm();
    if (window.MousePointer() == tk::vbHourglass) window.SetMousePointer(mainPointer_);
    tk::PictureBox& page = main_->PagePicture();
    if (page.MousePointer() == tk::vbHourglass) page.SetMousePointer(pagePointer_);
    tk::FormOf<frmResources>().SyncroPointers(main_->PagePicture(), main_->Viewport());
  }
  HourglassPointers(const HourglassPointers&) = delete;
  HourglassPointers& operator=(const HourglassPointers&) = delete;

 private:
  PageWindow* main_;
  int mainPointer_ = 0, pagePointer_ = 0;
};

// The view's pairing walked forward on copies of its state; page ratios are loaded once each.
class ForwardPairing {
 public:
  ForwardPairing(std::string parity, int32_t pageCount, std::set<int16_t> spreads, bool vertical)
      : parity_(std::move(parity)), pageCount_(pageCount), spreads_(std::move(spreads)), vertical_(vertical) {}

  // One step of the walk: plan, test, then keep the flip and the mark for the calls that follow.
  // Each result depends on the earlier calls, so skipping or repeating pages can change it.
  PagePair operator()(int16_t askedPage) {
    PairingState state{true, parity_, pageCount_, 0};
    state.spreadsBefore = static_cast<int32_t>(std::distance(spreads_.begin(), spreads_.lower_bound(askedPage)));
    const SpreadDecision decision = DecideSpread(askedPage, PairFor(askedPage, state), SinglePageRatio, vertical_,
                                                 [this](int16_t page) { return Ratio(page); });
    if (decision.flipParity) parity_ = FlippedParity(parity_);
    if (decision.markedPage != -1) spreads_.insert(decision.markedPage);
    return decision.pair;
  }

 private:
  std::optional<double> Ratio(int16_t page) {
    // Nothing learned: no page is a spread, and none need be loaded to know it.
    if (SinglePageRatio == 0) return std::nullopt;
    const auto known = ratios_.find(page);
    if (known != ratios_.end()) return known->second;
    // A page that failed to load is stored as empty too and is not tried again.
    return ratios_[page] = ThumbnailRatio(page);
  }

  std::string parity_;
  int32_t pageCount_;
  std::set<int16_t> spreads_;
  bool vertical_;
  std::map<int16_t, std::optional<double>> ratios_;
};

// The list positions of the pages the view marked as spreads.
std::set<int16_t> MarkedSpreads() {
  const modMainStart::IFileList& list = modMainStart::FileList();
  std::set<int16_t> spreads;
  for (int32_t i = 0; i < list.ListCount(); ++i) {
    if (modMainStart::SinglePageMarks.count(list.List(i)) > 0) spreads.insert(static_cast<int16_t>(i + 1));
  }
  return spreads;
}

}  // namespace

ForwardPairs ForwardPairsOfView(const std::string& parity, const ViewSettings& settings) {
  if (!SpreadDetectionOn()) return {};
  // The marks and the page count are copied here, so later changes to them do not reach the walk;
  // SinglePageRatio is read afresh at each call. Through the shared pointer, copies of the
  // returned function advance one and the same walk.
  auto pairing = std::make_shared<ForwardPairing>(parity, modMainStart::FileList().ListCount(), MarkedSpreads(),
                                                  settings.stackedPairs);
  return [pairing](int16_t askedPage) { return (*pairing)(askedPage); };
}

std::string FlippedParity(const std::string& parity) {
  return cfg::IsChoice(parity, 1) ? "0" : "1";
}

// With parity "0", no marks and pages 3 and 4 shown, asking for 5 flips to "1", under which
// PairFor gives 4 and 5, so page 4 stays on screen; asking for 2 gives 2 and 3.
std::string ShowLastParity(const std::string& parity, PagePair shown, int16_t askedPage) {
  if (shown.first == -1) return parity;
  const int32_t second = shown.second == -1 ? shown.first : shown.second;
  const int32_t low = std::min<int32_t>(shown.first, second);
  const int32_t high = std::max<int32_t>(shown.first, second);
  return askedPage == low - 1 || askedPage == high + 1 ? FlippedParity(parity) : parity;
}

PagePair PairFor(int16_t askedPage, const PairingState& state) {
  // Each mark before the page moves it one place on, because a spread takes a whole pair's room.
  // With parity "0" and page 3 marked, page 4 counts as 5, which is odd, and so begins the pair 4
  // and 5.
  const int32_t position = askedPage + state.spreadsBefore;
  const bool plain = cfg::IsChoice(state.parity, 0), shifted = cfg::IsChoice(state.parity, 1);
  const bool isSecond =
      state.doublePage && askedPage >= 2 && ((plain && position % 2 == 0) || (shifted && position % 2 != 0));
  PagePair pair{isSecond ? static_cast<int16_t>(askedPage - 1) : askedPage, -1};
  const bool hasSecond = state.doublePage && pair.first < state.pageCount && !(!plain && pair.first == 1);
  // Without a second page the one asked for must be shown, even if it was planned as a second:
  // with page 1 marked and parity "1", page 2 counts as 3, steps back to page 1 and is put back to
  // 2.
  if (hasSecond)
    pair.second = static_cast<int16_t>(pair.first + 1);
  else
    pair.first = askedPage;
  return pair;
}

// Tests the page asked for first; its partner's ratio is fetched only if that page is not a
// spread. A ratio that could not be had counts as no spread.
SpreadDecision DecideSpread(int16_t askedPage, PagePair planned, double singleRatio, bool vertical,
                            const PageRatioLoader& ratioOf) {
  SpreadDecision decision{planned};
  if (planned.second == -1) return decision;
  const bool askedIsSecond = planned.first != askedPage;
  if (const std::optional<double> ratio = ratioOf(askedPage);
      ratio && IsDoubleSpreadRatio(*ratio, singleRatio, vertical)) {
    // Say 5 and 6 are planned under parity "0", and 6 is asked for and is a spread: its mark makes
    // page 7 count as 8, an even place that would pair it back with 6. The flip lets 7 begin a
    // pair. A spread in first place needs no flip, since its mark alone does this.
    decision.flipParity = askedIsSecond;
    decision.pair = {askedPage, -1};
    decision.markedPage = askedPage;
    return decision;
  }
  const int16_t partner = askedIsSecond ? planned.first : planned.second;
  if (const std::optional<double> ratio = ratioOf(partner);
      ratio && IsDoubleSpreadRatio(*ratio, singleRatio, vertical)) {
    decision.pair = {askedPage, -1};
    decision.markedPage = partner;
  }
  return decision;
}

// Compares with the pages still on screen, so it has to run before CurrentPage changes and before
// PairForPage reads the setting.
void AdjustPairingForShowLast(int16_t askedPage, const ViewSettings& settings) {
  if (!settings.doublePage || !settings.showLastOfPair) return;
  const PagePair shown{modMainStart::CurrentPage[0], modMainStart::CurrentPage[1]};
  // In memory only: the pairing the reader moved into is not a setting to keep.
  modMainStart::Setting(cfg::kPairingSlot) = ShowLastParity(modMainStart::Setting(cfg::kPairingSlot), shown, askedPage);
}

PagePair PairForPage(int16_t askedPage, const ViewSettings& settings) {
  PairingState state;
  state.doublePage = settings.doublePage;
  state.parity = modMainStart::Setting(cfg::kPairingSlot);
  state.pageCount = modMainStart::FileList().ListCount();
  // Marks made earlier must not shift the pairs while detection is off.
  state.spreadsBefore = SpreadDetectionOn() ? SpreadsBefore(askedPage) : 0;
  return PairFor(askedPage, state);
}

void ApplySpreadTest(int16_t askedPage, PagePair& pair, const ViewSettings& settings) {
  if (!SpreadDetectionOn() || pair.second == -1) return;
  // A page outside the list is refused by the show; nothing of it is loaded or marked.
  if (askedPage < 1 || askedPage > modMainStart::FileList().ListCount()) return;
  const SpreadDecision decision = DecideSpread(
      askedPage, pair, SinglePageRatio, settings.stackedPairs,
      [askedPage, load = SlotLoadOf(settings)](int16_t page) { return CachedPageRatio(askedPage, page, load); });
  if (decision.flipParity)
    modMainStart::Setting(cfg::kPairingSlot) = FlippedParity(modMainStart::Setting(cfg::kPairingSlot));
  if (decision.markedPage != -1) MarkSpread(decision.markedPage);
  pair = decision.pair;
}

// For a single ratio of 0.7 a spread lies between 1.19 and 1.61, so 1.4 passes. A single ratio of
// 0 means nothing learned, and a page ratio of 0 could not be inverted.
bool IsDoubleSpreadRatio(double a_dRatio, double a_dSingleRatio, bool a_bVertical) {
  if (a_dRatio == 0 || a_dSingleRatio == 0) return false;
  const double ratio = a_bVertical ? 1 / a_dRatio : a_dRatio;
  return kSpreadLow * a_dSingleRatio < ratio && ratio < kSpreadHigh * a_dSingleRatio;
}

std::vector<double> SamplePageRatios(int32_t pageCount, int32_t startPage, int32_t budgetMs,
                                     const PageSampler& sample) {
  std::vector<double> samples;
  const platform::Clock& clock = platform::CurrentClock();
  const int64_t start = clock.Milliseconds();
  // If the clock restarts at midnight, the end is moved back by a day below: a start at 86,390,000
  // with a budget of 20,000 then ends at 10,000.
  int64_t end = start + budgetMs;
  int32_t page = startPage;
  for (int32_t step = 1; step <= pageCount; ++step) {
    if (page > pageCount) page = 1;
    if (page >= kFirstSampledPage) {
      if (const std::optional<double> ratio = sample(page)) samples.push_back(*ratio);
    }
    ++page;
    if (step % kCheckEvery != 0) continue;
    const int64_t now = clock.Milliseconds();
    // Ends early only with at least 31 samples that cover over half the list: 60 pages need 31,
    // 100 pages need 51.
    if (samples.size() > kEnoughSamples && static_cast<double>(pageCount) / static_cast<double>(samples.size()) < 2)
      break;
    // Running out of time is not enough: a slow pass goes on until it has 13 samples or the list
    // is through.
    if (now > end && samples.size() > kSamplesBeforeBudget) break;
    // A clock that went back (a day's clock past midnight) keeps the budget from the start.
    if (now < start) end = start + budgetMs - kDayMs;
  }
  return samples;
}

// Lets each sample stand as the candidate and sums how well all samples, itself included, fit it.
// For 0.7 four times and 1.4 once, the candidate 0.7 scores 4 + 0.7 = 4.7, or 0.94 a sample, and
// ends the search at once.
double BestSinglePageRatio(const std::vector<double>& samples, bool vertical) {
  if (samples.size() < kFewestSamples) return 0;
  std::vector<double> ratios;
  for (double sample : samples) ratios.push_back(vertical ? 1 / sample : sample);
  const double count = static_cast<double>(ratios.size());
  double best = 0, bestScore = 0;
  for (double candidate : ratios) {
    double score = 0;
    for (double other : ratios) {
      const double q = other / candidate;
      if (kSingleLow < q && q < kSingleHigh)
        score += 1 - std::abs(1 - q);
      else if (kSpreadLow < q && q < kSpreadHigh)
        score += kDoubleWeight - std::abs(2 - q) / 2;
    }
    if (score > bestScore) {
      best = candidate;
      bestScore = score;
      if (bestScore / count > kEarlyStopScore) break;
    }
  }
  return best != 0 && bestScore / count > kAcceptScore ? best : 0;
}

void LearnSinglePageRatio(bool a_bForce, int32_t a_lBudgetMs, int16_t a_iStartPage, const ViewSettings& settings) {
  // Cleared first, so the early returns for too few pages or samples leave spread detection
  // without a ratio, while the kept one stays as it was.
  SinglePageRatio = 0;
  if (!SpreadDetectionOn()) {
    // Forgetting the earlier pass makes the next unforced call with detection on sample afresh.
    if (a_bForce) SpreadRatioLearned = false;
    return;
  }
  if (SpreadRatioLearned && !a_bForce) {
    SinglePageRatio = KeptSinglePageRatio;
    return;
  }
  const int32_t pageCount = modMainStart::FileList().ListCount();
  if (pageCount < kFewestPages) return;

  const HourglassPointers hourglass;
  const std::vector<double> samples = SamplePageRatios(pageCount, a_iStartPage, a_lBudgetMs, ThumbnailRatio);
  if (samples.size() < kFewestSamples) return;
  SinglePageRatio = BestSinglePageRatio(samples, settings.stackedPairs);
  // Kept even when it is 0 because the samples disagree: with the pass recorded as done, unforced
  // calls take back that 0 without sampling again.
  KeptSinglePageRatio = SinglePageRatio;
  SpreadRatioLearned = true;
}

void ResetDoublePageState() {
  SinglePageRatio = 0;
  KeptSinglePageRatio = 0;
  SpreadRatioLearned = false;
}

}  // namespace viewer
