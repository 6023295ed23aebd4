/*
 * Computes the figures that the statistics windows show, with no window code of its own. For the
 * histogram, CountRatings tallies the results, HistogramColumns turns the tallies into percentages
 * and PlaceBar turns a percentage into a position. StatisticsValues is independent of that path:
 * it fetches stored texts through the callback it is given and adds the counts of the current run.
 * RatingCounts is the shared state through which tallies can be handed on.
 */
#include "manager/StatisticsRules.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modPUC.h"
#include "platform/win32/LocaleInfo.h"

namespace manager {

std::array<int32_t, 6> RatingCounts{};

namespace {

// Larger stored values are no count the program wrote, and would not convert exactly.
constexpr double kLargestCount = 9007199254740992.0;

// Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int Rounded(double value) {
  return static_cast<int>(modMainStart::RoundHalfToEven(value));
}

std::optional<int64_t> WholeNumber(const std::string& text) {
  const std::optional<double> number = modMainStart::NumberOf(text);
  if (!number || !std::isfinite(*number) || std::fabs(*number) >= kLargestCount) return std::nullopt;
  return static_cast<int64_t>(modMainStart::RoundHalfToEven(*number));
}

// An unusable stored text gives "" even when this run has counted something.
std::string Sum(const std::string& stored, int64_t counted) {
  const std::optional<int64_t> value = WholeNumber(stored);
  return value ? platform::FormatGroupedNumber(*value + counted) : std::string();
}

}  // namespace

std::array<int32_t, 6> CountRatings(const std::vector<modSearchCache::SearchResultEntry>& results) {
  std::array<int32_t, 6> counts{};
  for (const modSearchCache::SearchResultEntry& result : results) {
    // The range check also protects the index: rating 2 lands in entry 0 and rating 7 in entry 5.
    if (result.Rating >= modSearchCache::kRatingFinished && result.Rating <= modSearchCache::kRatingBest)
      ++counts[static_cast<size_t>(result.Rating - modSearchCache::kRatingFinished)];
  }
  return counts;
}

std::array<HistogramColumn, 6> HistogramColumns(const std::array<int32_t, 6>& counts) {
  double sum = 0, largest = 0;
  for (int32_t count : counts) {
    sum += count;
    largest = std::max<double>(largest, count);
  }
  // Counts 3 and 1 with four zeros give sum 4, largest 3 and scale 2.4 + 0.8 = 3.2. The shares are
  // 75 and 25 per cent, the bars 93.75 and 31.25, rounded to 94 and 31.
  const double scale = 0.8 * largest + 0.2 * sum;
  std::array<HistogramColumn, 6> columns{};
  // With no results both divisions below would be by zero.
  if (scale == 0 || sum == 0) return columns;
  for (size_t j = 0; j < counts.size(); ++j) {
    columns[j].percent = Rounded(counts[j] * 100.0 / sum);
    columns[j].bar = Rounded(counts[j] * 100.0 / scale);
  }
  return columns;
}

BarPlace PlaceBar(int bar, double designTop, double designHeight) {
  BarPlace place;
  place.height = modMainStart::RoundHalfToEven(bar * designHeight / 100);
  // Design top 200 and height 1500 with bar 50 give height 750 and top 950, so the bottom stays at
  // 1700.
  place.top = designHeight + designTop - place.height;
  return place;
}

std::array<std::string, 9> StatisticsValues(const std::function<std::string(int slot)>& stored,
                                            const modMainStart::SessionCounts& run) {
  // The run counter has to be decoded before it can be read as a number; adding 0 merely formats
  // it.
  const std::string runs = modPUC::DecodeString(stored(cfg::kStartCounterSlot), false);
  return {stored(cfg::kFirstUseSlot),         Sum(runs, 0),
          Sum(stored(11), run.minutes),       Sum(stored(63), run.comicsOpened),
          Sum(stored(66), run.foldersOpened), Sum(stored(83), run.pdfsOpened),
          Sum(stored(85), run.imagesPrinted), Sum(stored(289), run.imagesExtracted),
          Sum(stored(288), run.comicsCreated)};
}

}  // namespace manager
