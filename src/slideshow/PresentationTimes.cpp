/*
 * Turns typed times into page times and does the player's arithmetic for slots, buttons and page
 * turns. No state is kept between calls, so the caller passes in the slots, ticks and page numbers
 * and acts on the answer. Both time readers parse with modMainStart::NumberOf and then force the
 * value into their range.
 */
#include "slideshow/PresentationTimes.h"

#include <cmath>

#include "core/modMainStart.h"

namespace slideshow {
namespace {

constexpr double kShortestInterval = 0.1, kLongestInterval = 999;
constexpr double kShortestVideoPage = 0.06, kLongestVideoPage = 3600;
constexpr int kSlotReach = 2;

}  // namespace

double PresentationIntervalOf(std::string_view text, double previous) {
  const std::optional<double> value = modMainStart::NumberOf(text);
  if (!value) return previous;
  if (*value < kShortestInterval) return kShortestInterval;
  if (*value > kLongestInterval) return kLongestInterval;
  return *value;
}

double VideoPageTimeOf(std::string_view text, double defaultSeconds) {
  double value = modMainStart::NumberOf(text).value_or(defaultSeconds);
  if (value < 0) value = 0;
  if (value > 0 && value < kShortestVideoPage) value = kShortestVideoPage;
  if (value > kLongestVideoPage) value = kLongestVideoPage;
  value = std::round(value * 100) / 100;
  // Compared after rounding: 5.001 with a default of 5 becomes 5 and gives -1.
  return value == defaultSeconds ? -1 : value;
}

// Wraps once only, so `page` must lie within one `count` of the range: of 5 pages, 6 gives 1 and 0
// gives 5.
int32_t WrappedPage(int32_t page, int32_t count) {
  if (page > count) return page - count;
  if (page < 1) return page + count;
  return page;
}

int ChoosePlayerSlot(const PlayerSlotPages& slots, int32_t n, int32_t shown, int32_t count) {
  if (n < 1 || n > count) return -1;
  for (int s = 0; s < kPlayerSlots; ++s)
    if (slots[s] == n) return s;
  for (int s = 0; s < kPlayerSlots; ++s) {
    const int32_t d = slots[s];
    if (d == 0) return s;
    // Both tests also look around the ends: with 10 pages and page 1 shown, a slot holding 8 is
    // given up, but 9 stays, being two pages before 1.
    const bool below = d < shown - kSlotReach && d + count > shown + kSlotReach;
    const bool above = d > shown + kSlotReach && d - count < shown - kSlotReach;
    if (below || above) return s;
  }
  return -1;
}

PlayerButtons PlayerButtonStates(int32_t page, int32_t count, bool editing, bool loop) {
  const bool stops = editing || !loop;
  return {.previous = !(page == 1 && stops), .next = !(page == count && stops)};
}

bool PlayerPageTurns(int32_t ticks, int32_t intervalMs, double seconds) {
  // Strictly more: at 100 ms a page of 1 second still stands at tick 10 and turns at tick 11.
  return static_cast<double>(intervalMs) * ticks / 1000 > seconds;
}

}  // namespace slideshow
