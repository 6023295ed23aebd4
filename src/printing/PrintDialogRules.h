#pragma once

#include <cstdint>
#include <string>

// The print dialog's rules without a window: what its boxes accept and correct, its steppers, and
// how its preview finds the range, the page and the place of the sheet in its frame.
namespace modPrint {

class SheetPlan;

// The whole number a box's text begins with, after blanks ("" and text without digits: 0).
int32_t BoxNumber(const std::string& text);

// A number as the job's 16-bit pages, copies and zoom hold it, clamped to their range.
int16_t ToInt16(int32_t value);

// Whether a key typed into a box reaches it: digits and Backspace, and "," and "-" in the page list.
bool KeyAllowed(int keyAscii, bool pageList);

// The boxes' texts as they are left: the first page at least 1 and not above the last; the last
// page the page count at most and not below the first; copies and zoom by their number, 0 or none
// giving one copy and 100 %.
std::string ValidFrom(const std::string& from, const std::string& to);
std::string ValidTo(const std::string& to, const std::string& from, int32_t pageCount);
std::string ValidCopies(const std::string& copies);
std::string ValidZoom(const std::string& zoom);

// "+" (up) and "-": copies go 1 at a time within 1..99, zoom 5 at a time from below 995 and down
// to above 5, so it ends where it started off the grid (994 + 5 = 999, 7 - 5 = 2).
int32_t StepCopies(int32_t copies, bool up);
int32_t StepZoom(int32_t zoom, bool up);

// --- The preview ---

struct PageRange {
  int32_t from = 0, to = 0;
  bool operator==(const PageRange&) const = default;
};

// The pages the page-on-screen option previews: the first page on screen, and with pairs its
// left-hand partner or the page after it, by the pairing ("1" leaves page 1 alone).
PageRange OnScreenRange(int32_t firstOnScreen, int32_t pageCount, bool pairs, const std::string& pairing);

// The page the preview shows in from..to once the odd/even filter is applied: a page (or, with
// pairs, a sheet) the filter leaves out moves to the neighbour that prints, even-only looking back
// first and odd-only forward; it stays when neither neighbour is in the range.
int32_t FilteredPage(int32_t page, int32_t from, int32_t to, bool pairs, bool oddOnly, bool evenOnly);

// Where an arrow leads from the sheet `page` (with `twoPages` on it) of a range: the filters make
// it skip the sheet that does not print. The caller refuses a page outside the range.
int32_t RangeArrowPage(int32_t page, bool twoPages, bool pairs, bool filtered, bool next);
// The same in a typed list, by index: -1 when the arrow leads nowhere.
int32_t ListArrowIndex(int32_t index, int32_t lastIndex, bool pairs, bool next);

// The same two rules on the sheets of a plan, where the view pairs the pages: the sheet of
// `page` or its neighbour that prints; the first page of the sheet an arrow leads to, -1 for none.
int32_t PlannedFilteredPage(SheetPlan& plan, int32_t page, bool oddOnly, bool evenOnly);
int32_t PlannedArrowPage(SheetPlan& plan, int32_t page, bool filtered, bool next);

// Which arrows can move from the sheet shown.
struct Arrows {
  bool previous = false, next = false;
};
// page2 is 0 for a sheet of one page.
Arrows RangeArrows(int32_t page, int32_t page2, int32_t from, int32_t to);
Arrows ListArrows(int32_t index, int32_t lastIndex, bool twoPages);

// A W x H sheet (twips) shown in a frame: at its own size when smaller both ways, else fitted with
// its aspect kept, centred; `scale` is shown width / W.
struct SheetInFrame {
  double left = 0, top = 0, width = 0, height = 0, scale = 0;
};
SheetInFrame FitSheetInFrame(double W, double H, double frameWidth, double frameHeight);
// The offset that centres `inner` in `outer`: their difference rounded, halved, the fraction dropped.
double CentredOffset(double outer, double inner);

}  // namespace modPrint
