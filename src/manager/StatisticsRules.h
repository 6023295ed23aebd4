#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/modMainStart.h"
#include "manager/modSearchCache.h"

// The values of the two statistics windows without the windows: the usage figures of
// frmStatistics and the bars of frmRankingStats. Whole numbers are rounded half to even.
namespace manager {

// --- The rating histogram ---

// Results rated finished (entry 0) and one to five stars (entries 1 to 5) in the manager's
// list; filled by the manager before it shows the histogram.
extern std::array<int32_t, 6> RatingCounts;
// Ratings 2 to 7 counted; not seen, started and anything off the scale are not.
std::array<int32_t, 6> CountRatings(const std::vector<modSearchCache::SearchResultEntry>& results);

// A column's share of all counted results and its bar, both in per cent: the bar of the
// scale 0.8 x the largest count + 0.2 x the sum, so a bar reaches the full height only when one
// rating has every result. Both 0 when nothing is counted.
struct HistogramColumn {
  int percent = 0;
  int bar = 0;
};
std::array<HistogramColumn, 6> HistogramColumns(const std::array<int32_t, 6>& counts);

// A bar of `bar` per cent of the design bar (top and height in twips, whole): its height, and its
// top so that every bar stands on the design bar's bottom.
struct BarPlace {
  double top = 0, height = 0;
};
BarPlace PlaceBar(int bar, double designTop, double designHeight);

// --- The usage statistics ---

// The nine values by row: the date of first use as stored (cfg::kFirstUseSlot), the runs (cfg::kStartCounterSlot,
// scrambled), then stored plus this run's minutes, comics, folders, PDF files, printed images,
// extracted images and created comics (slots 11, 63, 66, 83, 85, 289, 288), grouped with the
// user's thousands separator. A stored value that is not a number leaves its row "".
// The run's counts reach the stored figures only when the program closes.
std::array<std::string, 9> StatisticsValues(const std::function<std::string(int slot)>& stored,
                                            const modMainStart::SessionCounts& run);

}  // namespace manager
