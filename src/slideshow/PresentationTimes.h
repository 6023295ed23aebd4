#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The arithmetic of a presentation's page times and of its player: what a time box keeps of a
// typed value, which source slot holds a page, when a page turns and which buttons work.
namespace slideshow {

// A presentation page's seconds from a box: below 0.1 gives 0.1, above 999 gives 999; a text that
// is no number keeps `previous`.
double PresentationIntervalOf(std::string_view text, double previous);

// A video page's stored time from the editor's box: -1 when it is the default, 0 (the page is left
// out), or 0.06 to 3600 rounded to two decimals; a text that is no number is the default.
double VideoPageTimeOf(std::string_view text, double defaultSeconds);

// The page after or before `page` counted around the ends of a list of `count` pages.
int32_t WrappedPage(int32_t page, int32_t count);

constexpr int kPlayerSlots = 5;
// The page each source slot holds, 0 for none.
using PlayerSlotPages = std::array<int32_t, kPlayerSlots>;
// The slot for page n while page `shown` is shown: the one holding n, else the first empty one or
// one holding a page outside the two pages around `shown` (counted around the ends); -1 when n is
// no page.
int ChoosePlayerSlot(const PlayerSlotPages& slots, int32_t n, int32_t shown, int32_t count);

struct PlayerButtons {
  bool previous = true, next = true;
};
// The buttons wrap around the ends only while playing a looping presentation.
PlayerButtons PlayerButtonStates(int32_t page, int32_t count, bool editing, bool loop);

// After the tick has been counted: whether the page of `seconds` turns.
bool PlayerPageTurns(int32_t ticks, int32_t intervalMs, double seconds);

}  // namespace slideshow
