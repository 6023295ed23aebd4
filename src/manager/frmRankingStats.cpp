/*
 * Draws six rating bars and fills them once, when the window loads. The constructor sets what does
 * not depend on the counts: positions, colours, hatching and symbols. The load handler then turns
 * manager::RatingCounts into columns and writes the numbers, the percentages and the bars' final
 * rectangles. One index j ties it together, picking the bar, its three labels and its entries in
 * the colour and symbol tables, so all of these must keep the same order. The counts have to be in
 * place before the load, since they are not read again.
 */
#include "manager/frmRankingStats.h"

#include <array>
#include <string>

#include "core/CoreHooks.h"
#include "language/CLanguage.h"
#include "manager/StatisticsRules.h"
#include "platform/surface/Colors.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"

namespace {

constexpr double kRankingStatsClientWidth = 4785, kRankingStatsClientHeight = 3270;
// A column is 15 wider than the step, so neighbouring bars overlap by that much at their borders.
// The last one ends at 135 + 5 * 750 + 765 = 4650, which leaves 135 of the 4785 client width, the
// same margin as on the left.
constexpr double kStatsColumnLeft = 135, kColumnStep = 750, kColumnWidth = 765;
constexpr const char* kSymbols[] = {"-", "*", "* *", "* * *", "* * * *", "* * * * *"};
// The bars get greener with the stars; finished is grey.
constexpr uint32_t kBarColours[] = {tk::RGB(224, 224, 224), tk::RGB(238, 255, 238), tk::RGB(204, 255, 204),
                                    tk::RGB(159, 255, 159), tk::RGB(96, 255, 96),   tk::RGB(0, 238, 0)};
constexpr uint32_t kFinishedHatch = tk::RGB(0, 0, 0), kStarsHatch = tk::RGB(0, 192, 0);

}  // namespace

frmRankingStats::frmRankingStats() : FiguresWindow("frmRankingStats") {
  PlaceControls();
  Load = [this] { Form_Load(); };
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
}

void frmRankingStats::PlaceControls() {
  SetWidth(kRankingStatsClientWidth + FrameWidth());
  SetHeight(kRankingStatsClientHeight + FrameHeight());
  for (int j = 0; j < 6; ++j) {
    const double left = kStatsColumnLeft + kColumnStep * j;
    tk::Shape& bar = Shape4[j];
    bar.Move(left, kBarTop, kColumnWidth, kBarHeight);
    bar.SetBackStyle(1);
    bar.SetBackColor(kBarColours[j]);
    bar.SetBorderWidth(2);
    bar.SetFillStyle(tk::vbDownwardDiagonal);
    bar.SetFillColor(j == 0 ? kFinishedHatch : kStarsHatch);
    Label4[j].Move(left, j == 0 ? 2005 : 2050, kColumnWidth, 135);
    Label4[j].SetCaption(kSymbols[j]);
    for (tk::Label* label : {&Label4[j], &Label6[j], &Label5[j]}) label->SetAlignment(tk::vbCenter);
    Label6[j].Move(left, 2280, kColumnWidth, 225);
    Label5[j].Move(left, 2520, kColumnWidth, 225);
  }
  cmdAceptar.Move(1822, 2820, 1140, 340);
}

void frmRankingStats::Uploadlanguage() {
  SetCaption(AppLanguage.GetString("FRM1_RANKINGSTATS"));
  cmdAceptar.SetCaption(AppLanguage.GetString("CLOSE"));
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}

void frmRankingStats::Form_Load() {
  modToFlat::ToFlat(Controls(), 1, hWnd());
  Uploadlanguage();
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  const std::array<manager::HistogramColumn, 6> columns = manager::HistogramColumns(manager::RatingCounts);
  for (int j = 0; j < 6; ++j) {
    const manager::HistogramColumn& column = columns[static_cast<size_t>(j)];
    Label6[j].SetCaption(std::to_string(manager::RatingCounts[static_cast<size_t>(j)]));
    Label5[j].SetCaption(std::to_string(column.percent) + "%");
    // The place is worked out from the design top and height, not from the bar's present ones, so
    // the result does not depend on an earlier resize.
    const manager::BarPlace place = manager::PlaceBar(column.bar, kBarTop, kBarHeight);
    Shape4[j].SetTop(place.top);
    Shape4[j].SetHeight(place.height);
  }
}
