// The print loop against the recording printer, with pages of one colour each from a fake page
// loader: what reaches the printer, and what the progress window is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PrintFixture.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Dialogs.h"
#include "printing/modPrint.h"
#include "ui/frmResources.h"
#include "viewer/modDoublePages.h"

namespace {

using printtest::PrintTest;
using printtest::RecordingProgress;

modPrint::PrintJob Job(int from, int to) {
  modPrint::PrintJob job;
  job.from = from;
  job.to = to;
  job.centre = true;
  return job;
}

class PrintLoopTest : public PrintTest {
 protected:
  void Print(const modPrint::PrintJob& job) { modPrint::PrintList(List(), job, printer, progress); }
  bool SlotsEmpty() {
    auto& slots = tk::FormOf<frmResources>().PictureImprimir;
    return !slots[0].Picture() && !slots[1].Picture() && !slots[2].Picture();
  }
  RecordingProgress progress;
};

TEST_F(PrintLoopTest, SinglePagesGoOnePerSheetWithEveryPositionReported) {
  view.window.settings.turnAll = PageRotation::QuarterClockwise;
  ListPages({1, 2, 3, 4, 5, 6});
  modPrint::PrintJob job = Job(2, 6);
  job.oddOnly = true;
  job.portrait = false;
  job.copies = 2;
  Print(job);
  EXPECT_EQ(printer.calls, (std::vector<std::string>{"copies 2", "orientation 2", "begin", "paint", "new page", "paint",
                                                     "new page", "paint", "end"}));
  EXPECT_EQ(PaintedSheets(), (std::vector<std::string>{"c2", "c4", "c6"}));
  // 100 x 150 pixels at 15 twips each, centred on a landscape A4 sheet.
  for (const auto& paint : printer.paints) {
    EXPECT_EQ(paint.x, 7669);
    EXPECT_EQ(paint.y, 4828);
    EXPECT_EQ(paint.width, 1500);
    EXPECT_EQ(paint.height, 2250);
  }
  // Left-out positions move the count on under the last name and are never cancelled.
  EXPECT_EQ(progress.calls, (std::vector<std::string>{"start p2.jpg 5", "poll", "step p2.jpg", "step p4.jpg", "poll",
                                                      "step p4.jpg", "step p6.jpg", "poll", "end 0"}));
  EXPECT_EQ(pages.loads, (std::vector<std::string>{"Scans/p2.jpg filters turn-all", "Scans/p4.jpg filters turn-all",
                                                   "Scans/p6.jpg filters turn-all"}));
  EXPECT_TRUE(SlotsEmpty());
}

TEST_F(PrintLoopTest, APairIsComposedOnOneSheetAndCountsTwoPages) {
  ListPages({1, 2, 3, 4, 5, 6, 7, 8});
  view.on = true;
  modPrint::PrintJob job = Job(2, 7);
  job.useDouble = true;
  Print(job);
  EXPECT_EQ(PaintedSheets(), (std::vector<std::string>{"c2", "c3|c4", "c5|c6", "c7"}));
  EXPECT_EQ(printer.paints[1].picture.Width(), 200);
  // The pair's natural size, 3000 x 2250 twips, centred on portrait A4.
  EXPECT_EQ(printer.paints[1].x, 4453);
  EXPECT_EQ(printer.paints[1].y, 7294);
  EXPECT_EQ(progress.calls, (std::vector<std::string>{"start p2.jpg  6", "poll", "step p3.jpg p4.jpg",
                                                      "step p3.jpg p4.jpg", "poll", "step p5.jpg p6.jpg",
                                                      "step p5.jpg p6.jpg", "poll", "step p7.jpg ", "poll", "end 0"}));
  EXPECT_TRUE(SlotsEmpty());
}

TEST_F(PrintLoopTest, TheViewAndMissingPagesDecideWhatEachSheetHolds) {
  struct Case {
    const char* name;
    std::vector<int> list;
    std::vector<int> missing;
    bool viewOn, useDouble;
    std::vector<std::string> sheets;
  };
  const Case cases[] = {
      {"pairs asked, the double-page view off", {1, 2, 3, 4}, {}, false, true, {"c1", "c2", "c3", "c4"}},
      {"a pair's second page missing", {1, 2, 3, 4}, {2}, true, true, {"c1", "c3|c4"}},
      {"a pair's first page missing", {1, 2, 3, 4}, {3}, true, true, {"c1|c2", "c4"}},
      {"neither page of a pair", {1, 2, 3, 4}, {1, 2}, true, true, {"c3|c4"}},
      {"a single page missing", {1, 2, 3, 4}, {2}, false, false, {"c1", "c3", "c4"}},
      {"a typed list 5,1-3 in pairs", {5, 1, 2, 3}, {}, true, true, {"c5|c1", "c2|c3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    printer = {};
    progress = {};
    pages.pages.clear();
    ListPages(c.list, 100, 150, c.missing);
    view.on = c.viewOn;
    modPrint::PrintJob job = Job(1, 4);
    job.useDouble = c.useDouble;
    Print(job);
    EXPECT_EQ(PaintedSheets(), c.sheets);
    const auto newPages = std::count(printer.calls.begin(), printer.calls.end(), "new page");
    EXPECT_EQ(newPages, static_cast<long>(c.sheets.size()) - 1);
    EXPECT_EQ(progress.calls.back(), "end 0");
    EXPECT_TRUE(SlotsEmpty());
  }
}

// With spread detection on, a sheet holds what the view shows: a spread alone, a page whose
// partner is a spread alone, and the pages after a spread paired anew.
TEST_F(PrintLoopTest, PagesTheViewShowsAloneArePrintedAlone) {
  modMainStart::AppConfig.Slot(cfg::kSpreadDetectionSlot) = "1";
  viewer::SinglePageRatio = 100.0 / 150;
  ListPages({1, 2, 3, 4, 5, 6, 7, 8});
  for (int spread : {3, 7}) pages.pages["Scans/" + printtest::PageName(spread)].width = 200;
  view.on = true;
  modPrint::PrintJob job = Job(1, 8);
  job.useDouble = true;
  Print(job);
  EXPECT_EQ(PaintedSheets(), (std::vector<std::string>{"c1|c2", "c3", "c4|c5", "c6", "c7", "c8"}));
  EXPECT_EQ(progress.calls.back(), "end 0");
  viewer::ResetDoublePageState();
}

TEST_F(PrintLoopTest, CancelAbortsTheDocumentBeforeTheNextSheet) {
  for (size_t sheets : {0u, 1u, 3u}) {
    SCOPED_TRACE(sheets);
    printer = {};
    progress = {};
    pages.loads.clear();
    ListPages({1, 2, 3, 4, 5});
    progress.cancel = [&] { return printer.paints.size() >= sheets; };
    Print(Job(1, 5));
    EXPECT_EQ(printer.paints.size(), sheets);
    EXPECT_EQ(pages.loads.size(), sheets);
    // A document begun is aborted, never ended; one not begun leaves nothing to abort.
    EXPECT_EQ(printer.calls.back(), sheets == 0 ? "orientation 1" : "abort");
    EXPECT_EQ(std::count(printer.calls.begin(), printer.calls.end(), "end"), 0);
    EXPECT_EQ(progress.calls.back(), "end 0");
    EXPECT_EQ(progress.calls[progress.calls.size() - 2], "poll");
  }
}

TEST_F(PrintLoopTest, ADocumentThePrinterRefusesIsToldOnce) {
  const std::string nothing = "Nothing was printed: ";
  struct Case {
    const char* name;
    bool installed;
    bool refuseDocument, refuseHandOver;
    std::string message;
    size_t paints;
  };
  const Case cases[] = {
      {"no printer installed", false, true, false,
       nothing + "no printer is installed; printing needs CUPS (Debian package cups)", 0},
      {"the printer refuses the document", true, true, false, nothing + "Office laser", 0},
      {"the printer refuses it at its end", true, false, true, nothing + "Office laser", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    printer = {};
    progress = {};
    if (!c.installed) {
      printer.names.clear();
      printer.current.clear();
    }
    printer.refuseDocument = c.refuseDocument;
    printer.refuseHandOver = c.refuseHandOver;
    ListPages({1, 2, 3});
    const size_t boxes = host.MsgBoxes().size();
    host.AnswerMsgBox(tk::vbOK);
    Print(Job(1, 3));
    ASSERT_EQ(host.MsgBoxes().size(), boxes + 1);
    EXPECT_EQ(host.MsgBoxes().back().prompt, c.message);
    EXPECT_EQ(printer.paints.size(), c.paints);
    EXPECT_EQ(progress.calls.back(), "end 1");
    EXPECT_TRUE(SlotsEmpty());
  }
}

// A PDF file the user gives up when the document begins ends the job as Cancel does: no sheet,
// nothing to tell.
TEST_F(PrintLoopTest, AFileTheUserGivesUpEndsTheJobQuietly) {
  printer.declineDocument = true;
  ListPages({1, 2, 3});
  const size_t boxes = host.MsgBoxes().size();
  Print(Job(1, 3));
  EXPECT_EQ(host.MsgBoxes().size(), boxes);
  EXPECT_EQ(std::count(printer.calls.begin(), printer.calls.end(), "begin"), 1);
  EXPECT_EQ(printer.calls.back(), "begin");
  EXPECT_TRUE(printer.paints.empty());
  EXPECT_EQ(progress.calls.back(), "end 0");
  EXPECT_TRUE(SlotsEmpty());
}

TEST_F(PrintLoopTest, AnUncheckedJobIsMadeSafe) {
  ListPages({1, 2, 3});
  // A range of no page: nothing reaches the printer, and no count to divide by.
  Print(Job(3, 2));
  EXPECT_TRUE(printer.calls.empty());
  EXPECT_EQ(progress.calls, (std::vector<std::string>{"end 0"}));
  // No copies and no zoom print one copy at 100 %.
  modPrint::PrintJob job = Job(1, 1);
  job.copies = 0;
  job.zoom = 0;
  job.centre = false;
  Print(job);
  EXPECT_EQ(printer.calls.front(), "copies 1");
  ASSERT_EQ(printer.paints.size(), 1u);
  EXPECT_EQ(printer.paints[0].width, 1500);
  EXPECT_EQ(printer.paints[0].x, 0);
}

}  // namespace
