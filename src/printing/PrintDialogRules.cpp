/*
 * Turns the texts of the print dialog's boxes into corrected texts and numbers, and page numbers
 * into the sheet to show, from the arguments alone. The Valid functions read their texts through
 * BoxNumber but return text, so an acceptable entry keeps its spelling. The page functions come in
 * kinds for a range, a typed list and a SheetPlan, and they differ in whether they count pages,
 * list positions or sheets.
 */
#include "printing/PrintDialogRules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/ConfigAccess.h"
#include "core/modMainStart.h"
#include "platform/toolkit/KeyCodes.h"
#include "printing/modPrint.h"

namespace modPrint {
namespace {

constexpr int32_t kMostCopies = 99, kFewestCopies = 1;
constexpr int32_t kZoomStep = 5, kZoomStepsUpBelow = 995, kZoomStepsDownAbove = 5;
constexpr const char* kOneCopy = "1";
constexpr const char* kWholeSize = "100";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// Clamping after each digit keeps the product inside 64 bits however long the text is:
// "99999999999" gives 2147483647. Reading stops at the first other character, so "12a" is 12 and
// "-5" is -5.
int32_t BoxNumber(const std::string& text) {
  size_t at = text.find_first_not_of(" \t");
  if (at == std::string::npos) return 0;
  const bool negative = text[at] == '-';
  if (negative) ++at;
  int64_t value = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    value = std::min<int64_t>(value * 10 + (text[at] - '0'), std::numeric_limits<int32_t>::max());
  }
  return static_cast<int32_t>(negative ? -value : value);
}

int16_t ToInt16(int32_t value) {
  return static_cast<int16_t>(
      std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

bool KeyAllowed(int keyAscii, bool pageList) {
  if (keyAscii == tk::vk::kBackspace || (keyAscii >= '0' && keyAscii <= '9')) return true;
  return pageList && (keyAscii == ',' || keyAscii == '-');
}

// The last page wins a conflict here: "8" with a last page of "5" becomes "5".
std::string ValidFrom(const std::string& from, const std::string& to) {
  const int32_t first = BoxNumber(from);
  if (from.empty() || first <= 0) return "1";
  return BoxNumber(to) < first ? to : from;
}

// In a 10-page file "12" becomes "10"; "3" with a first page of "5" becomes "5", so here the first
// page wins.
std::string ValidTo(const std::string& to, const std::string& from, int32_t pageCount) {
  const int32_t last = BoxNumber(to);
  if (to.empty() || last > pageCount) return std::to_string(pageCount);
  return BoxNumber(from) > last ? from : to;
}

std::string ValidCopies(const std::string& copies) {
  return BoxNumber(copies) <= 0 ? kOneCopy : copies;
}

std::string ValidZoom(const std::string& zoom) {
  return BoxNumber(zoom) <= 0 ? kWholeSize : zoom;
}

int32_t StepCopies(int32_t copies, bool up) {
  if (up) return copies < kMostCopies ? copies + 1 : copies;
  return copies > kFewestCopies ? copies - 1 : copies;
}

int32_t StepZoom(int32_t zoom, bool up) {
  if (up) return zoom < kZoomStepsUpBelow ? zoom + kZoomStep : zoom;
  return zoom > kZoomStepsDownAbove ? zoom - kZoomStep : zoom;
}

PageRange OnScreenRange(int32_t firstOnScreen, int32_t pageCount, bool pairs, const std::string& pairing) {
  PageRange range{firstOnScreen, firstOnScreen};
  if (!pairs) return range;
  const bool odd = firstOnScreen % 2 != 0;
  const bool plain = cfg::IsChoice(pairing, 0);
  // Plain pairing has even pages on the right, pairing 1 odd ones: page 4 gives 3..4 in the first,
  // page 5 gives 4..5 in the second.
  const bool rightHand = (plain && !odd) || (cfg::IsChoice(pairing, 1) && odd);
  if (firstOnScreen > 1 && rightHand) range.from = firstOnScreen - 1;
  if ((plain || range.from != 1) && range.from < pageCount) range.to = range.from + 1;
  return range;
}

int32_t FilteredPage(int32_t page, int32_t from, int32_t to, bool pairs, bool oddOnly, bool evenOnly) {
  // With pairs the filter counts sheets: k + 1 is the sheet of a left-hand page.
  const int32_t step = pairs ? 2 : 1;
  // Positions count from the start of the range, not from page 1: in 4..8 page 5 is second, so
  // odd-only moves it on to 6, while in 4..5 it goes back to 4.
  const int32_t count = pairs ? (page - from + 1) / 2 + 1 : page - from + 1;
  const bool leftOut = (count % 2 == 0 && oddOnly) || (count % 2 != 0 && evenOnly);
  if (!leftOut) return page;
  const bool backFits = page - step >= from, forwardFits = page + step <= to;
  if (evenOnly) {
    if (backFits) return page - step;
    return forwardFits ? page + step : page;
  }
  if (forwardFits) return page + step;
  return backFits ? page - step : page;
}

int32_t PlannedFilteredPage(SheetPlan& plan, int32_t page, bool oddOnly, bool evenOnly) {
  const std::optional<size_t> index = plan.IndexOf(page);
  if (!index) return page;
  // The filter takes positions from 1 while the index counts from 0, and the even flag is passed
  // before the odd one.
  if (PassesFilter(static_cast<int32_t>(*index) + 1, evenOnly, oddOnly)) return plan.At(*index)->first;
  const std::optional<Sheet> before = *index > 0 ? plan.At(*index - 1) : std::nullopt;
  const std::optional<Sheet> after = plan.At(*index + 1);
  const std::optional<Sheet>& tried = evenOnly ? before : after;
  const std::optional<Sheet>& other = evenOnly ? after : before;
  if (tried) return tried->first;
  return other ? other->first : plan.At(*index)->first;
}

int32_t PlannedArrowPage(SheetPlan& plan, int32_t page, bool filtered, bool next) {
  const std::optional<size_t> index = plan.IndexOf(page);
  const size_t step = filtered ? 2 : 1;
  // The index is unsigned, so this test has to come before the subtraction, which would otherwise
  // wrap around.
  if (!index || (!next && *index < step)) return -1;
  const std::optional<Sheet> sheet = plan.At(next ? *index + step : *index - step);
  return sheet ? sheet->first : -1;
}

int32_t RangeArrowPage(int32_t page, bool twoPages, bool pairs, bool filtered, bool next) {
  const int32_t sheet = pairs && twoPages ? 2 : 1;
  // A filter skips the sheet (or page) that does not print.
  if (!pairs) return page + (next ? 1 : -1) * (filtered ? 2 : 1);
  // Sheet 5-6 leads forward to 7, or to 9 when filtered, and back to 4, or to 2: going back lands
  // on the last page of the earlier sheet.
  if (next) return page + sheet + (filtered ? 2 : 0);
  return page - (filtered ? 3 : 1);
}

int32_t ListArrowIndex(int32_t index, int32_t lastIndex, bool pairs, bool next) {
  const int32_t step = pairs ? 2 : 1;
  // With pairs and a last index of 5, index 2 leads to 4, and index 4, whose partner is 5, leads
  // nowhere.
  if (next) return index < lastIndex - (step - 1) ? index + step : -1;
  return index >= step ? index - step : -1;
}

Arrows RangeArrows(int32_t page, int32_t page2, int32_t from, int32_t to) {
  if (page2 <= 0) return {page > from, page < to};
  return {page > from && page2 > from, page < to && page2 < to};
}

Arrows ListArrows(int32_t index, int32_t lastIndex, bool twoPages) {
  return {index > 0, index < lastIndex - (twoPages ? 1 : 0)};
}

// The side that overflows more sets the scale: 200 x 400 in a 100 x 100 frame is shown 50 x 100 at
// 0.5, with left 25. A sheet without size returns zeros before anything is divided by it.
SheetInFrame FitSheetInFrame(double W, double H, double frameWidth, double frameHeight) {
  SheetInFrame shown;
  if (W <= 0 || H <= 0) return shown;
  if (W < frameWidth && H < frameHeight) {
    shown.width = W;
    shown.height = H;
  } else if (W / frameWidth < H / frameHeight) {
    shown.height = frameHeight;
    shown.width = W * frameHeight / H;
  } else {
    shown.width = frameWidth;
    shown.height = H * frameWidth / W;
  }
  shown.scale = shown.width / W;
  shown.left = CentredOffset(frameWidth, shown.width);
  shown.top = CentredOffset(frameHeight, shown.height);
  return shown;
}

double CentredOffset(double outer, double inner) {
  return std::trunc(modMainStart::RoundHalfToEven(outer - inner) / 2);
}

}  // namespace modPrint
