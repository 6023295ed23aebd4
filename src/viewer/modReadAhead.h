#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "imaging/PageRotation.h"

class PictureCache;
struct SlotLoad;

namespace modMainStart {
class IFileList;
}

// Reading ahead around the pages on screen: after each show the pages next to it are decoded into
// the cache, so that the next turn finds them ready. The window of a show whose first page is p
// and whose last loaded page is L is [p - behind, L + ahead].
namespace viewer {

struct ReadAheadWindow {
  int16_t first = -1;  // p; -1 before the first show of a list
  int16_t last = -1;   // L
  int ahead = 0;
  int behind = 0;
  int Low() const { return first - behind; }
  int High() const { return last + ahead; }
};

// The pages a pass reads, in its order, when every page loads: forward from L + 1 while short of
// `ahead` and not back at p, then backward from p - 1 while short of `behind` and not at L,
// wrapping round a list of `count` pages.
std::vector<int16_t> PagesToReadAhead(const ReadAheadWindow& window, int count);

// The window in force: the last show's, following the removals of the pass.
const ReadAheadWindow& CurrentReadAheadWindow();
// A show fixes the window (also when it reads nothing ahead).
void SetReadAheadWindow(int16_t first, int16_t last, int ahead, int behind);
// The read-ahead pass in the window in force: `ahead` pages forward from L + 1 and `behind`
// pages backward from p - 1, wrapping round the list; a page that cannot be found is removed
// from the list and the page that takes its place is asked for. A page removed below the shown
// pages moves the window and CurrentPage down with the pages.
void ReadAheadPass();
// Pages still being read ahead (decoding, or waiting to be taken into a slot).
int ReadAheadUnderWay();
// A new list: whatever is under way is dropped.
void CancelReadAhead();
// The slots' renumbering, applied to the pages still being read ahead (-1: dropped).
void RenumberReadAhead(const std::function<int16_t(int16_t)>& renumber);

// What became of a page asked for by a show while it was being read ahead.
enum class ReadAheadClaim {
  NotUnderWay,  // nothing was under way for it: load it
  Installed,    // its result is now the slot's page
  Missing,      // its file could not be found
};
// A show needs page `page` of `list` in `slot`: a page being read ahead is waited for, with the
// window's events running, and taken instead of being decoded twice, and finished as `load` says;
// once the program's end is asked for it is let go (NotUnderWay).
ReadAheadClaim ClaimReadAhead(int16_t page, const modMainStart::IFileList& list, PictureCache& slot, bool keepRotation,
                              PageRotation rotation, const SlotLoad& load);
// A show has ended: the results that waited for it are taken in at the next turn of the loop.
void ResumeReadAheadResults();
// A page read ahead is being extracted, with events running: whatever the reader asks meanwhile
// makes it give way (platform::GivenUp), and the page is left to its show.
bool ReadAheadExtracting();
}  // namespace viewer
