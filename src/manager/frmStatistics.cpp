/*
 * Lays out rows of two labels and fills them with usage figures when the window loads. The
 * constructor places the controls and ties Form_Load to the load event. Form_Load gets the values
 * as ready strings, made from the stored settings and the current session's counts, and sets them
 * beside captions in the selected language. The window gets shorter when the language lacks a
 * caption for either of the last two rows.
 */
#include "manager/frmStatistics.h"

#include <array>
#include <string>

#include "core/CoreHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "manager/StatisticsRules.h"
#include "ui/frmResources.h"
#include "ui/modToFlat.h"

namespace {

constexpr double kStatisticsClientWidth = 5265, kStatisticsClientHeight = 4200;
constexpr double kFirstRowTop = 120, kRowStep = 360, kRowHeight = 255;
constexpr double kCaptionLeft = 120, kCaptionWidth = 3285, kValueLeft = 3640, kValueWidth = 1500;
// What the window loses when its last two rows are hidden.
constexpr double kTwoRowsLess = 700;
// Rows that carry a figure; Row() also knows a tenth, which is placed but kept hidden.
constexpr int kRows = 9;

}  // namespace

frmStatistics::frmStatistics() : FiguresWindow("frmStatistics") {
  PlaceControls();
  Load = [this] { Form_Load(); };
}

// Counts from 1 and checks no range: 1 to 10 are valid. Row 7 is label1, despite its name.
tk::ControlArray<tk::Label>* frmStatistics::Row(int row) {
  tk::ControlArray<tk::Label>* rows[] = {&lbl1, &lbl2, &lbl3, &lbl4, &lbl5, &lbl6, &label1, &lbl8, &lbl9, &lbl10};
  return rows[row - 1];
}

void frmStatistics::PlaceControls() {
  SetWidth(kStatisticsClientWidth + FrameWidth());
  SetHeight(kStatisticsClientHeight + FrameHeight());
  for (int row = 1; row <= kRows + 1; ++row) {
    tk::ControlArray<tk::Label>& labels = *Row(row);
    // Row 1 starts at 120 and row 9 at 120 + 8 * 360 = 3000.
    const double top = kFirstRowTop + (row - 1) * kRowStep;
    labels[0].Move(kCaptionLeft, top, kCaptionWidth, kRowHeight);
    labels[1].Move(kValueLeft, top, kValueWidth, kRowHeight);
    labels[1].SetAlignment(tk::vbRightJustify);
  }
  for (int i : {0, 1}) lbl10[i].SetVisible(false);
  cmdAceptar.Move(2062, 3700, 1140, 340);
}

// Each row stands on its own: a figure that is not a number leaves its value empty and the
// window opens all the same.
void frmStatistics::Form_Load() {
  modToFlat::ToFlat(Controls(), 1, hWnd());
  SetTopmost(core::CurrentCoreHooks().IsAlwaysOnTopChecked());
  const std::array<std::string, kRows> values = manager::StatisticsValues(
      [](int slot) { return modMainStart::AppConfig.Slot(slot); }, modMainStart::CurrentSessionCounts());
  const std::string missing = AppLanguage.GetNotFoundString();
  // One missing text is enough to hide both rows.
  const bool lastTwo = AppLanguage.GetString("FRMSTATS_8") != missing && AppLanguage.GetString("FRMSTATS_9") != missing;
  const int shown = lastTwo ? kRows : kRows - 2;
  for (int row = 1; row <= kRows; ++row) {
    tk::ControlArray<tk::Label>& labels = *Row(row);
    if (row > shown) {
      for (int i : {0, 1}) labels[i].SetVisible(false);
      continue;
    }
    labels[0].SetCaption(AppLanguage.GetString("FRMSTATS_" + std::to_string(row)));
    labels[1].SetCaption(values[static_cast<size_t>(row - 1)]);
    labels[1].SetTop(labels[0].Top());
  }
  // The button moves up with the lower edge, from 3700 to 3000, still below row 7, which ends at
  // 2535.
  if (!lastTwo) {
    SetHeight(Height() - kTwoRowsLess);
    cmdAceptar.SetTop(cmdAceptar.Top() - kTwoRowsLess);
  }
  SetCaption(AppLanguage.GetString("FRM1_MENU_STATISTICS"));
  cmdAceptar.SetCaption(AppLanguage.GetString("OK"));
  tk::FormOf<frmResources>().SetCommonFontsOf(*this);
}
