// The print progress window through the test host: its sending line, its bar, its one job per
// showing and its Cancel, with a scripted job, then with the program's own print job.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PrintFixture.h"
#include "app/ProgramJobRunners.h"
#include "containers/jobs/modProcessProgress.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Forms.h"
#include "printing/frmProgressPrint.h"
#include "support/EndRequest.h"

namespace {

namespace jobs = modProcessProgress;
using printtest::PrintTest;

constexpr double kBarWidth = 6135;

// Plays the print loop's part on the window.
struct ScriptedJob : jobs::JobRunners {
  std::function<void(frmProgressPrint&)> job;
  int runs = 0;
  void PrintPages(tk::ListBox&, int16_t&, int16_t&, int16_t&, int16_t&, int16_t&, int16_t&, int16_t, int16_t,
                  int16_t) override {
    ++runs;
    job(tk::FormOf<frmProgressPrint>());
  }
};

class frmOther : public tk::Form {
 public:
  frmOther() : Form("frmOther") {}
};

bool WindowLoaded() {
  for (tk::Form* form : tk::Forms()) {
    if (dynamic_cast<frmProgressPrint*>(form) != nullptr) return true;
  }
  return false;
}

class ProgressPrintTest : public PrintTest {
 protected:
  ~ProgressPrintTest() override { jobs::JobList = nullptr; }
  // Stores a job of `pages` pages and shows the window as the print command does.
  void ShowWindow(int16_t pages = 10) {
    jobs::SetPrintJob(List(), 1, pages, 1, 1, 1, 100, 0, 0, 0);
    tk::FormOf<frmProgressPrint>().Show(tk::vbModal);
  }
  ScriptedJob scripted;
};

TEST_F(ProgressPrintTest, TheSendingLineNamesThePageAndItsPlace) {
  scripted.job = [](frmProgressPrint& window) {
    EXPECT_EQ(window.Caption(), "Printing");
    EXPECT_EQ(window.cmdCancelar.Caption(), "Cancel");
    EXPECT_EQ(window.lblProgress.Caption(), "");
    window.IniciarProgreso("001.jpg", 10);
    EXPECT_EQ(window.lblProgress.Caption(), "Sending to printer 001.jpg (1/10)");
    window.AumentarProgreso("002.jpg");
    window.AumentarProgreso("003.jpg");
    EXPECT_EQ(window.lblProgress.Caption(), "Sending to printer 003.jpg (3/10)");
    window.FinalizarProgreso(false);
  };
  jobs::ScopedJobRunners use(scripted);
  ShowWindow();
  EXPECT_EQ(scripted.runs, 1);
  EXPECT_FALSE(jobs::PrintJobPending);
  EXPECT_FALSE(WindowLoaded());  // closed as soon as the job returned
}

TEST_F(ProgressPrintTest, TheBarGrowsByPagesAndNeverPastItsFrame) {
  struct Case {
    const char* name;
    int16_t total;
    int steps;
    std::vector<double> widths;  // after the start and after each step
  };
  const Case cases[] = {
      {"one page", 1, 0, {1}},
      {"three pages", 3, 2, {1, 1 + kBarWidth / 3, 1 + 2 * kBarWidth / 3}},
      {"more steps than pages", 3, 4, {1, 1 + kBarWidth / 3, 1 + 2 * kBarWidth / 3, kBarWidth, kBarWidth}},
      {"no page", 0, 1, {kBarWidth, kBarWidth}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> widths;
    scripted.job = [&](frmProgressPrint& window) {
      EXPECT_EQ(window.Shape1.Width(), kBarWidth);
      window.IniciarProgreso("a.jpg", c.total);
      widths.push_back(window.Shape2.Width());
      for (int step = 0; step < c.steps; ++step) {
        window.AumentarProgreso("b.jpg");
        widths.push_back(window.Shape2.Width());
      }
      window.FinalizarProgreso(false);
      EXPECT_EQ(window.Shape2.Width(), kBarWidth);
    };
    jobs::ScopedJobRunners use(scripted);
    ShowWindow();
    ASSERT_EQ(widths.size(), c.widths.size());
    for (size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], c.widths[i], 1e-6) << i;
  }
}

TEST_F(ProgressPrintTest, AnotherActivationDuringTheJobDoesNotStartItAgain) {
  scripted.job = [](frmProgressPrint& window) {
    window.IniciarProgreso("a.jpg", 2);
    tk::FormOf<frmOther>().Show();  // another window in front, then this one again
    window.Show();
    tk::Unload(tk::FormOf<frmOther>());
    window.AumentarProgreso("b.jpg");
    window.FinalizarProgreso(false);
  };
  jobs::ScopedJobRunners use(scripted);
  ShowWindow();
  EXPECT_EQ(scripted.runs, 1);
  // A new showing is a new job.
  ShowWindow();
  EXPECT_EQ(scripted.runs, 2);
}

TEST_F(ProgressPrintTest, CancelSetsTheFlagAndFillsTheBar) {
  scripted.job = [](frmProgressPrint& window) {
    window.IniciarProgreso("a.jpg", 4);
    EXPECT_FALSE(window.m_bImpresionCancelada);
    window.cmdCancelar.SetValue(true);
    EXPECT_TRUE(window.m_bImpresionCancelada);
    EXPECT_EQ(window.Shape2.Width(), kBarWidth);
    EXPECT_TRUE(window.cmdCancelar.Enabled());
    // Closing the window while the job runs asks the job to stop instead.
    EXPECT_FALSE(tk::Unload(window, tk::vbFormControlMenu));
    EXPECT_TRUE(window.IsLoaded());
    window.FinalizarProgreso(false);
  };
  jobs::ScopedJobRunners use(scripted);
  ShowWindow();
  EXPECT_FALSE(WindowLoaded());
}

// The program's end asked for (a termination signal, the session's end) stops the job as Cancel does.
TEST_F(ProgressPrintTest, TheProgramsJobPrintsUntilCancelIsPressedOrTheEndAsked) {
  struct Case {
    const char* name;
    std::function<void(frmProgressPrint&)> cancel;
  };
  const Case cases[] = {
      {"Cancel", [](frmProgressPrint& window) { window.cmdCancelar.SetValue(true); }},
      {"the end asked", [](frmProgressPrint&) { platform::RequestEnd(); }},
  };
  app::ProgramJobRunners runners;
  jobs::ScopedJobRunners use(runners);
  platform::printing::ScopedPrinter usePrinter(printer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pmtest::EndRequestCleared cleared;
    printer = {};
    ListPages({1, 2, 3, 4, 5});
    std::vector<std::string> lines;
    pages.onLoad = [&](const std::string& page) {
      frmProgressPrint& window = tk::FormOf<frmProgressPrint>();
      lines.push_back(window.lblProgress.Caption());
      if (page == "Scans/p3.jpg") c.cancel(window);
    };
    modMainStart::SessionImagesPrinted = 0;
    ShowWindow(5);
    // The page in hand when Cancel came is printed; the next one is not.
    EXPECT_EQ(PaintedSheets(), (std::vector<std::string>{"c1", "c2", "c3"}));
    EXPECT_EQ(printer.calls.back(), "abort");
    EXPECT_EQ(lines, (std::vector<std::string>{"Sending to printer p1.jpg (1/5)", "Sending to printer p2.jpg (2/5)",
                                               "Sending to printer p3.jpg (3/5)"}));
    EXPECT_FALSE(WindowLoaded());
    EXPECT_EQ(modMainStart::SessionImagesPrinted, 5);
  }
}

// The end asked while the last page loads: that page may come as a stand-in, so the job is
// dropped, not sent.
TEST_F(ProgressPrintTest, TheEndAskedDuringTheLastPageSendsNothing) {
  app::ProgramJobRunners runners;
  jobs::ScopedJobRunners use(runners);
  platform::printing::ScopedPrinter usePrinter(printer);
  const pmtest::EndRequestCleared cleared;
  ListPages({1, 2, 3});
  pages.onLoad = [](const std::string& page) {
    if (page == "Scans/p3.jpg") platform::RequestEnd();
  };
  ShowWindow(3);
  EXPECT_EQ(printer.calls.back(), "abort");
  EXPECT_EQ(std::count(printer.calls.begin(), printer.calls.end(), "end"), 0);
}

TEST_F(ProgressPrintTest, ARangeOfNoPagePrintsAndCountsNothing) {
  app::ProgramJobRunners runners;
  jobs::ScopedJobRunners use(runners);
  platform::printing::ScopedPrinter usePrinter(printer);
  ListPages({1, 2, 3});
  modMainStart::SessionImagesPrinted = 4;
  jobs::SetPrintJob(List(), 5, 2, 1, 1, 1, 100, 0, 0, 0);
  tk::FormOf<frmProgressPrint>().Show(tk::vbModal);
  EXPECT_TRUE(printer.calls.empty());
  EXPECT_FALSE(WindowLoaded());
  EXPECT_EQ(modMainStart::SessionImagesPrinted, 4);
}

}  // namespace
