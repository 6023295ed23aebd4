/*
 * Decides which pages share a sheet, which steps of a job print and where a picture lands, as
 * plain arithmetic with no drawing. PrintSteps walks a range, taking sheets from its SheetPlan
 * when printing pairs and making one-page sheets itself otherwise. SheetPlan grows its list on
 * demand, from the view's pairs or from SheetFor, so both At and IndexOf may extend it.
 * PlacePicture stands apart and works from its arguments alone.
 */
#include "printing/modPrint.h"

#include <algorithm>
#include <utility>

#include "core/ConfigAccess.h"

namespace modPrint {
namespace {

constexpr int32_t kWholePercent = 100;

// w x h fitted into W x H with its aspect kept, touching two opposite sides.
void FitInto(double W, double H, double& w, double& h) {
  if (w / W < h / H) {
    // The width is worked out from the old height, so h must be overwritten last; the other branch
    // mirrors this.
    w = w * H / h;
    h = H;
  } else {
    h = h * W / w;
    w = W;
  }
}

}  // namespace

Sheet SheetFor(int32_t page, int32_t from, int32_t to, const std::string& pairing) {
  const bool shifted = cfg::IsChoice(pairing, 1);
  // A right-hand page steps back to its left one, so both give the same sheet. With "0" and range
  // 2..5, page 4 gives {3, 4}, while 2 and 5 stand alone because 1 and 6 are outside.
  const bool rightHand = (cfg::IsChoice(pairing, 0) && page % 2 == 0) || (shifted && page % 2 == 1 && page > 1);
  const int32_t left = rightHand ? page - 1 : page;
  if (left < from) return {page, 0};
  if (shifted && left == 1) return {1, 0};
  if (left < to) return {left, left + 1};
  return {left, 0};
}

bool PassesFilter(int32_t position, bool evenOnly, bool oddOnly) {
  return position % 2 == 1 ? !evenOnly : !oddOnly;
}

SheetPlan::SheetPlan(int32_t from, int32_t to, std::string pairing, ViewPairs viewPairs)
    : from_(from), to_(to), pairing_(std::move(pairing)), viewPairs_(std::move(viewPairs)) {}

std::optional<Sheet> SheetPlan::At(size_t index) {
  while (sheets_.size() <= index) {
    if (!PlanOneMore()) return std::nullopt;
  }
  return sheets_[index];
}

std::optional<size_t> SheetPlan::IndexOf(int32_t page) {
  if (page < from_ || page > to_) return std::nullopt;
  for (size_t index = 0;; ++index) {
    const std::optional<Sheet> sheet = At(index);
    if (!sheet) return std::nullopt;
    if (std::max(sheet->first, sheet->second) >= page) return index;
  }
}

bool SheetPlan::PlanOneMore() {
  const int32_t page = sheets_.empty() ? from_ : std::max(sheets_.back().first, sheets_.back().second) + 1;
  if (page > to_) return false;
  if (!viewPairs_) {
    sheets_.push_back(SheetFor(page, from_, to_, pairing_));
    return true;
  }
  Sheet sheet = viewPairs_(page);
  // A pair that starts earlier would repeat a page already planned, and an empty answer names
  // none; both leave `page` alone.
  if (sheet.first != page) sheet = {page, 0};
  if (sheet.second > to_) sheet.second = 0;
  sheets_.push_back(sheet);
  return true;
}

PrintSteps::PrintSteps(int32_t from, int32_t to, bool evenOnly, bool oddOnly, bool doublePages,
                       const std::string& pairing, ViewPairs viewPairs)
    : plan_(from, to, pairing, std::move(viewPairs)),
      from_(from),
      to_(to),
      evenOnly_(evenOnly),
      oddOnly_(oddOnly),
      doublePages_(doublePages) {}

std::optional<PrintStep> PrintSteps::Next() {
  const auto index = static_cast<size_t>(position_);
  std::optional<Sheet> sheet;
  if (doublePages_)
    sheet = plan_.At(index);
  else if (from_ + position_ <= to_)
    sheet = Sheet{from_ + position_, 0};
  if (!sheet) return std::nullopt;
  ++position_;
  // The filter tests the 1-based counter, not the page number: in single pages from 4 on,
  // even-only prints page 5, which is position 2.
  return PrintStep{position_, *sheet, PassesFilter(position_, evenOnly_, oddOnly_)};
}

std::vector<PrintStep> PlanPrintJob(int32_t from, int32_t to, bool evenOnly, bool oddOnly, bool doublePages,
                                    const std::string& pairing, const ViewPairs& viewPairs) {
  std::vector<PrintStep> steps;
  PrintSteps planned(from, to, evenOnly, oddOnly, doublePages, pairing, viewPairs);
  while (const std::optional<PrintStep> step = planned.Next()) steps.push_back(*step);
  return steps;
}

Placement PlacePicture(double pw, double ph, double W, double H, bool centre, int32_t zoom) {
  if (pw <= 0 || ph <= 0 || W <= 0 || H <= 0) return {};
  if (zoom < 1) zoom = kWholePercent;  // an unchecked "0" in the dialog
  double w = pw, h = ph;
  // A 3000 x 1000 picture on 2000 x 2000 is fitted to 2000 x 666.7; zoom 50 makes that 1000 x
  // 333.3, centred at about (500, 833.3).
  if (!(ph < H && pw < W)) FitInto(W, H, w, h);
  w = w * zoom / kWholePercent;
  h = h * zoom / kWholePercent;
  if (h > H || w > W) FitInto(W, H, w, h);
  Placement placed{0, 0, w, h};
  if (centre) {
    placed.x = static_cast<float>((W - w) / 2);
    placed.y = static_cast<float>((H - h) / 2);
  }
  return placed;
}

}  // namespace modPrint
