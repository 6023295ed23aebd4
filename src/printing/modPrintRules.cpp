#include "printing/modPrint.h"

#include <algorithm>

#include "core/ConfigAccess.h"

namespace modPrint {
namespace {

constexpr int32_t kWholePercent = 100;

// w x h fitted into W x H with its aspect kept, touching two opposite sides.
void FitInto(double W, double H, double& w, double& h) {
  if (w / W < h / H) {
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

std::vector<PrintStep> PlanPrintJob(int32_t from, int32_t to, bool evenOnly, bool oddOnly, bool doublePages,
                                    const std::string& pairing) {
  std::vector<PrintStep> steps;
  int32_t position = 0;
  for (int32_t page = from; page <= to; ++page) {
    ++position;
    const Sheet sheet = doublePages ? SheetFor(page, from, to, pairing) : Sheet{page, 0};
    page = std::max(page, sheet.second);  // past the pair's second page
    steps.push_back({position, sheet, PassesFilter(position, evenOnly, oddOnly)});
  }
  return steps;
}

Placement PlacePicture(double pw, double ph, double W, double H, bool centre, int32_t zoom) {
  if (pw <= 0 || ph <= 0 || W <= 0 || H <= 0) return {};
  if (zoom < 1) zoom = kWholePercent;  // an unchecked "0" in the dialog
  double w = pw, h = ph;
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
