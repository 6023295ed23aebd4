// The print rules as plain functions: which pages share a sheet, which positions print, where a
// picture goes on its sheet, and the dialog's choices kept for the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "printing/modPrint.h"

namespace {

using modPrint::PrintStep;
using modPrint::Sheet;

// The sheets of a plan that print, as "a" or "a,b".
std::vector<std::string> PrintedSheets(const std::vector<PrintStep>& steps) {
  std::vector<std::string> sheets;
  for (const PrintStep& step : steps) {
    if (!step.printed) continue;
    // A second page of 0 means the sheet holds a single page, so {1, 2} becomes "1,2" and {7, 0}
    // becomes "7".
    sheets.push_back(std::to_string(step.sheet.first) +
                     (step.sheet.second != 0 ? "," + std::to_string(step.sheet.second) : ""));
  }
  return sheets;
}

// Pairs are fixed by page number, not by where the range starts. Pairing "0" joins 1 with 2 and 3
// with 4; pairing "1" leaves page 1 alone and joins 2 with 3 and 4 with 5. A page whose partner
// lies outside the range prints alone: with "0", 2..7 starts with "2" because page 1 is not in it,
// and ends with "7" because page 8 is not.
TEST(PrintPlan, PagesShareASheetByThePairingInsideTheRange) {
  struct Case {
    const char* name;
    std::string pairing;
    int from, to;
    std::vector<std::string> sheets;
  };
  const Case cases[] = {
      {"pairs from 1, whole pairs", "0", 1, 6, {"1,2", "3,4", "5,6"}},
      {"pairs from 1, partners outside the range", "0", 2, 7, {"2", "3,4", "5,6", "7"}},
      {"page 1 alone", "1", 1, 6, {"1", "2,3", "4,5", "6"}},
      {"page 1 alone, from 3", "1", 3, 6, {"3", "4,5", "6"}},
      {"one page", "0", 4, 4, {"4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both filters are off and double pages are on, so the pairing and the range alone decide the
    // result.
    EXPECT_EQ(PrintedSheets(modPrint::PlanPrintJob(c.from, c.to, false, false, true, c.pairing)), c.sheets);
  }
}

// A position is a step of the plan counted from 1. In 4..9 page 4 is position 1, so the odd filter
// prints 4, 6 and 8. With double pages a position is a whole sheet: 1..8 makes four sheets, and
// the odd ones are "1,2" and "5,6".
TEST(PrintPlan, TheFilterCountsPositionsOfTheRangeNotPageNumbers) {
  struct Case {
    const char* name;
    int from, to;
    bool evenOnly, oddOnly, doublePages;
    std::vector<std::string> sheets;
  };
  // The two filters exclude each other, so setting both leaves nothing to print, and a range whose
  // start is past its end gives an empty plan rather than a reversed one.
  const Case cases[] = {
      {"odd positions of 3..8", 3, 8, false, true, false, {"3", "5", "7"}},
      {"odd positions of 4..9", 4, 9, false, true, false, {"4", "6", "8"}},
      {"even positions of 4..9", 4, 9, true, false, false, {"5", "7", "9"}},
      {"odd sheets of 1..8", 1, 8, false, true, true, {"1,2", "5,6"}},
      {"no filter", 1, 3, false, false, false, {"1", "2", "3"}},
      {"both filters", 1, 4, true, true, false, {}},
      {"a range of no page", 5, 3, false, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PrintedSheets(modPrint::PlanPrintJob(c.from, c.to, c.evenOnly, c.oddOnly, c.doublePages, "0")), c.sheets);
  }
  // Every position is a step, printed or not, so the progress counts each.
  const std::vector<PrintStep> steps = modPrint::PlanPrintJob(1, 8, false, true, true, "0");
  // Each step holds its position, its sheet and whether it prints. PrintedSheets would hide the
  // skipped steps 2 and 4, so the whole plan is compared here.
  EXPECT_EQ(steps,
            (std::vector<PrintStep>{{1, {1, 2}, true}, {2, {3, 4}, false}, {3, {5, 6}, true}, {4, {7, 8}, false}}));
}

// The picture is first shrunk to fit the sheet if it is too big, then zoomed, then fitted again if
// the zoom made it too big. For 15000 x 12000 the fit factor is 11906 / 15000, which gives 11906 x
// 9524.8; zoom 50 then halves that to 5953 x 4762.4. At zoom 300 a 6000 square becomes 18000 and
// is fitted back to 11906.
TEST(PlacePicture, APictureKeepsItsSizeUnlessItOrTheZoomOutgrowsTheSheet) {
  constexpr double kA4Width = 11906, kA4Height = 16838;
  struct Case {
    const char* name;
    double pw, ph;
    bool centre;
    int zoom;
    float x, y;
    double width, height;
  };
  // Centring puts half of the free space before the picture: (16838 - 9524.8) / 2 = 3656.6 from
  // the top in the first case.
  const Case cases[] = {
      {"1000 x 800 pixels fitted to the width", 15000, 12000, true, 100, 0, 3656.6f, 11906, 9524.8},
      {"the same at 50 %", 15000, 12000, true, 50, 2976.5f, 6037.8f, 5953, 4762.4},
      {"a small picture keeps its size", 1500, 3000, true, 100, 5203, 6919, 1500, 3000},
      {"zoom 300 grows a small picture", 1500, 3000, true, 300, 3703, 3919, 4500, 9000},
      {"zoom 300 past the sheet is fitted back", 6000, 6000, true, 300, 0, 2466, 11906, 11906},
      {"a tall picture fitted to the height", 6000, 33676, true, 100, 4453, 0, 3000, 16838},
      {"centre off: the corner", 1500, 3000, false, 50, 0, 0, 750, 1500},
      {"zoom 0 is 100 %", 1500, 3000, false, 0, 0, 0, 1500, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const modPrint::Placement at = modPrint::PlacePicture(c.pw, c.ph, kA4Width, kA4Height, c.centre, c.zoom);
    // The expected corners are float literals such as 3656.6f, so the result is narrowed to float
    // before comparing. The sizes are compared as doubles with a small tolerance for rounding.
    EXPECT_FLOAT_EQ(static_cast<float>(at.x), c.x);
    EXPECT_FLOAT_EQ(static_cast<float>(at.y), c.y);
    EXPECT_NEAR(at.width, c.width, 1e-9);
    EXPECT_NEAR(at.height, c.height, 1e-9);
  }
  // Nothing to place on no sheet, or of no picture.
  EXPECT_EQ(modPrint::PlacePicture(1500, 3000, 0, 0, true, 100).width, 0);
  EXPECT_EQ(modPrint::PlacePicture(0, 3000, kA4Width, kA4Height, true, 100).width, 0);
}

// The saved choices are globals that outlive a dialog, so they are cleared before and after each
// test; otherwise one test's save would be restored in the next.
class PrintSettingsTest : public testing::Test {
 protected:
  PrintSettingsTest() {
    modMainStart::ResetCoreState();
    modPrint::ClearPrintSettings();
    // A save with a page range is expected to take its pairing from this entry. The value "1"
    // differs from the "0" of a typed list, so a test can tell which rule was used.
    modMainStart::AppConfig.Slot(81) = "1";
  }
  ~PrintSettingsTest() override {
    modPrint::ClearPrintSettings();
    modMainStart::ResetCoreState();
  }
  // A dialog as the user leaves it, with just the range ends varying. The double-page box is clear
  // but still enabled by default, which matters because a disabled box is saved by a different
  // rule.
  static modPrint::PrintDialogState Closed(const std::string& from, const std::string& to) {
    modPrint::PrintDialogState dialog;
    dialog.printer = "Hall inkjet";
    dialog.rangeMode = 3;
    dialog.landscape = true;
    dialog.centre = true;
    dialog.zoom = "80";
    dialog.useDouble = false;
    dialog.from = from;
    dialog.to = to;
    dialog.copies = "2";
    dialog.oddOnly = true;
    dialog.pageList = "5,1-3";
    return dialog;
  }
};

TEST_F(PrintSettingsTest, RestoringBringsBackTheChoicesWithinTheDocument) {
  modPrint::PrintDialogState fresh;
  EXPECT_FALSE(modPrint::RestorePrintSettings(fresh, 10));  // nothing saved yet
  // A restore that finds nothing saved must leave the dialog's fields as they were.
  EXPECT_EQ(fresh.from, "");

  struct Case {
    const char* name;
    std::string from, to;
    std::string restoredFrom, restoredTo;
  };
  // The range is checked against a document of 10 pages. An end past it, or one that is no number,
  // becomes "10"; a start that is no number, or that is the last page, becomes "1", so 10 to 10
  // comes back as 1 to 10. A usable text is kept exactly as typed, blanks included.
  const Case cases[] = {
      {"inside", "4", "7", "4", "7"},
      {"the last page alone", "10", "10", "1", "10"},
      {"past the end", "4", "12", "4", "10"},
      {"not numbers", "", "x9", "1", "10"},
      {"blanks around numbers", " 3 ", "5 ", " 3 ", "5 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modPrint::SavePrintSettings(Closed(c.from, c.to));
    // A new dialog for each case, so the values checked below can come from nowhere but the saved
    // settings.
    modPrint::PrintDialogState dialog;
    dialog.printers = {"Hall inkjet", "Office laser", "Hall inkjet"};
    ASSERT_TRUE(modPrint::RestorePrintSettings(dialog, 10));
    EXPECT_EQ(dialog.from, c.restoredFrom);
    EXPECT_EQ(dialog.to, c.restoredTo);
    EXPECT_EQ(dialog.printerIndex, 2);  // the last equal entry
    EXPECT_EQ(dialog.rangeMode, 3);
    EXPECT_TRUE(dialog.landscape);
    EXPECT_TRUE(dialog.centre);
    EXPECT_EQ(dialog.zoom, "80");
    EXPECT_FALSE(dialog.useDouble);
    EXPECT_EQ(dialog.copies, "2");
    EXPECT_TRUE(dialog.oddOnly);
    EXPECT_FALSE(dialog.evenOnly);
    EXPECT_EQ(dialog.pageList, "5,1-3");
  }
  // A printer no longer installed: the first entry.
  modPrint::PrintDialogState dialog;
  // The loop's last save is still in force, so the name looked for here is "Hall inkjet", which
  // this list lacks.
  dialog.printers = {"Office laser", "Basement plotter"};
  modPrint::RestorePrintSettings(dialog, 10);
  EXPECT_EQ(dialog.printerIndex, 0);
}

TEST_F(PrintSettingsTest, TheDoublePageChoiceAndThePairingFollowTheDialog) {
  // The first save with the box switched off stores True.
  modPrint::PrintDialogState single = Closed("1", "5");
  // The box is clear and disabled. With nothing saved before, its clear state is not taken as a
  // choice.
  single.useDoubleEnabled = false;
  modPrint::SavePrintSettings(single);
  EXPECT_TRUE(modPrint::PrintSavedUseDouble);
  EXPECT_EQ(modPrint::PrintPairingMode, "1");  // the view's, for a range
  // Clear in a double-page view; later saves with the box off keep that.
  modPrint::PrintDialogState doubleView = Closed("1", "5");
  doubleView.useDouble = false;
  modPrint::SavePrintSettings(doubleView);
  EXPECT_FALSE(modPrint::PrintSavedUseDouble);
  // The disabled box now says the opposite of the stored value, which shows that a save ignores it
  // and keeps the earlier False.
  single.useDouble = true;
  modPrint::SavePrintSettings(single);
  EXPECT_FALSE(modPrint::PrintSavedUseDouble);
  // A typed list pairs its own entries from the first; no option selected keeps the last range.
  modPrint::PrintDialogState typed = Closed("1", "5");
  typed.rangeMode = 4;
  modPrint::SavePrintSettings(typed);
  EXPECT_EQ(modPrint::PrintPairingMode, "0");
  typed.rangeMode = 0;
  modPrint::SavePrintSettings(typed);
  EXPECT_EQ(modPrint::PrintSavedRangeMode, 4);
}

TEST_F(PrintSettingsTest, ANewDocumentResetsZoomRangeAndPairsOnly) {
  // Seven entries in the file list, from which the reset takes the new end of the range.
  for (int page = 1; page <= 7; ++page) modMainStart::FileList().AddItem("p" + std::to_string(page), -1);
  modPrint::PrintDialogState dialog = Closed("2", "3");
  // The saved values differ from what the reset should give: zoom 80, pages 2 to 3 and double
  // pages off must turn into 100, 1 to 7 and on, while the copies and the printer stay.
  modPrint::SavePrintSettings(dialog);
  modPrint::ResetPrintRange();
  EXPECT_TRUE(modPrint::PrintSavedUseDouble);
  EXPECT_EQ(modPrint::PrintSavedZoom, "100");
  EXPECT_EQ(modPrint::PrintSavedFrom, "1");
  EXPECT_EQ(modPrint::PrintSavedTo, "7");
  EXPECT_EQ(modPrint::PrintSavedCopies, "2");
  EXPECT_EQ(modPrint::PrintSavedPrinter, "Hall inkjet");
}

}  // namespace
