// The deferred jobs and the extraction progress window, with fake runners in place of the
// extraction, creation and printing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "containers/ProgressWindow.h"
#include "containers/jobs/frmProgressExtract.h"
#include "containers/jobs/modProcessProgress.h"
#include "core/modMainStartState.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"

namespace {

namespace jobs = modProcessProgress;
using archivetest::ArchiveTest;
using containers::ProgressItemName;

using tk::vk::kEscape;
// The width of the frame, Shape1, which the bar, Shape2, must match when full and must not exceed
// before.
constexpr double kExtractBarWidth = 6135;

// Runs the window's job as the extraction command's runner would, and counts the runs.
struct ScriptedRunners : jobs::JobRunners {
  // Has to be set before the window is shown: calling an empty function throws
  // std::bad_function_call.
  std::function<void(frmProgressExtract&)> extraction;
  int runs = 0;
  void SaveCurrentPageToFolder(tk::ListBox&, int16_t&, int16_t&) override {
    ++runs;
    extraction(tk::FormOf<frmProgressExtract>());
  }
};

// Looks for the window by type in the toolkit's list of forms, so the check itself does not have
// to fetch the window through FormOf.
bool ProgressWindowLoaded() {
  for (tk::Form* form : tk::Forms()) {
    if (dynamic_cast<frmProgressExtract*>(form) != nullptr) return true;
  }
  return false;
}

class ProgressExtractTest : public ArchiveTest {
 protected:
  // The pointer outlives the fixture, so it is cleared here, before the base class is torn down,
  // and the next test does not start with this one's list.
  ~ProgressExtractTest() override { jobs::JobList = nullptr; }

  // Stores an extraction job and shows the window as the commands do.
  void ShowWindow(bool autoClose) {
    jobs::SetExtractJob(holder.ListInputAux, 1, 3, autoClose);
    // Show is modal: the job runs inside this call, and so does the answer a test registers with
    // OnModal. That is why the scripts may capture a test's locals by reference.
    tk::FormOf<frmProgressExtract>().Show(tk::vbModal);
  }

  // Must stay declared above scopedRunners, which is constructed from it: members are destroyed in
  // reverse order, so the scope ends while the runners still exist.
  ScriptedRunners runners;
  jobs::ScopedJobRunners scopedRunners{runners};
};

TEST(ProgressItemName, ANameOfUpTo25CharactersIsShownWhole) {
  struct Case {
    const char* name;
    std::string item;
    std::string shown;
  };
  // A longer name becomes three dots and its last 22 characters, 25 in all: in the 26-character
  // case the dots take the place of "abcd". Characters count, not bytes: the last name has 26
  // characters in 28 bytes.
  const Case cases[] = {
      {"24", "abcdefghijklmnopqrst.jpg", "abcdefghijklmnopqrst.jpg"},
      {"25", "abcdefghijklmnopqrstu.jpg", "abcdefghijklmnopqrstu.jpg"},
      {"26", "abcdefghijklmnopqrstuv.jpg", "...efghijklmnopqrstuv.jpg"},
      {"40", "0123456789abcdefghijklmnopqrstuvwxyz.jpg", "...ijklmnopqrstuvwxyz.jpg"},
      {"26 with letters of two bytes", "\u00E9bcdefghijklmnopqrstu\u00E9.jpg", "...efghijklmnopqrstu\u00E9.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProgressItemName(c.item), c.shown);
  }
}

TEST_F(ProgressExtractTest, TheJobsItemsGoOnTheTextAndTheBar) {
  std::vector<double> widths;
  runners.extraction = [&](frmProgressExtract& window) {
    EXPECT_EQ(window.Caption(), "Extract image files to folder");
    EXPECT_EQ(window.Shape1.Width(), kExtractBarWidth);
    // This name has 30 characters and still appears whole: the first item is not shortened, while
    // AumentarProgreso cuts names of more than 25.
    window.IniciarProgreso("the first page of them all.jpg", 3, "/out/");
    EXPECT_EQ(window.lblProgress.Caption(), "Extracting the first page of them all.jpg to /out/ (1/3)");
    EXPECT_FALSE(window.cmdAceptar.Enabled());
    EXPECT_TRUE(window.cmdDetener.Enabled());
    widths.push_back(window.Shape2.Width());
    window.AumentarProgreso("abcdefghijklmnopqrstu.jpg");
    EXPECT_EQ(window.lblProgress.Caption(), "Extracting abcdefghijklmnopqrstu.jpg to /out/ (2/3)");
    widths.push_back(window.Shape2.Width());
    window.AumentarProgreso("abcdefghijklmnopqrstuv.jpg");
    EXPECT_EQ(window.lblProgress.Caption(), "Extracting ...efghijklmnopqrstuv.jpg to /out/ (3/3)");
    widths.push_back(window.Shape2.Width());
    window.FinalizarProgreso(false);
  };
  // Answers the window once the job has ended. Without automatic closing it waits for the user,
  // and pressing cmdAceptar is what lets ShowWindow return.
  host.OnModal<frmProgressExtract>([](frmProgressExtract& window) {
    EXPECT_EQ(window.lblProgress.Caption(), "Image files successfully extracted to /out/");
    EXPECT_EQ(window.Shape2.Width(), kExtractBarWidth);
    EXPECT_FALSE(window.cmdDetener.Enabled());
    window.cmdAceptar.SetValue(true);
  });
  ShowWindow(false);
  EXPECT_EQ(runners.runs, 1);
  // While item n of 3 is named, n - 1 items are done, so the width is 1 + (n - 1) * 6135 / 3: 1,
  // 2046 and 4091. FinalizarProgreso then sets the full 6135.
  EXPECT_EQ(widths, (std::vector<double>{1, 1 + kExtractBarWidth / 3, 1 + 2 * kExtractBarWidth / 3}));
}

TEST_F(ProgressExtractTest, TheBarNeverOutgrowsItsFrame) {
  // 6135 does not divide evenly by 7, and a total of 0 leaves no share per item to work out, so
  // there the bar is expected full from the start.
  for (int16_t total : {1, 3, 7, 0}) {
    SCOPED_TRACE(total);
    runners.extraction = [total](frmProgressExtract& window) {
      window.IniciarProgreso("a.jpg", total, "/out/");
      if (total == 0) {
        EXPECT_EQ(window.Shape2.Width(), kExtractBarWidth);
      }
      // The job may show more items than it announced.
      for (int step = 1; step < total + 3; ++step) {
        // Runs total + 2 times after the first item, three items more than announced. With a total
        // of 3 the fifth step would give 1 + 5 * 2045 = 10226 if nothing held the width at 6135.
        window.AumentarProgreso("b.jpg");
        EXPECT_LE(window.Shape2.Width(), kExtractBarWidth);
      }
      window.FinalizarProgreso(false);
      EXPECT_EQ(window.Shape2.Width(), kExtractBarWidth);
    };
    // Closing is asked for and no error is reported, so the window goes by itself and no OnModal
    // answer is needed.
    ShowWindow(true);
  }
}

TEST_F(ProgressExtractTest, TheWindowClosesItselfOnlyAfterAWholeJobItWasAskedToClose) {
  // The window closes alone only if autoClose is set and there was neither an error nor a stop.
  // Either of those is enough for the notAll text, so a stopped job counts as incomplete even when
  // it reports no error.
  struct Case {
    const char* name;
    bool error;
    bool autoClose;
    bool stop;
    bool closes;
    std::string text;
  };
  const std::string all = "Image files successfully extracted to /out/";
  const std::string notAll = "Some files have not been extracted";
  const Case cases[] = {
      {"no error, closing asked", false, true, false, true, all},
      {"no error, not asked", false, false, false, false, all},
      {"an error", true, true, false, false, notAll},
      {"Stop, the job saying no error", false, true, true, false, notAll},
      {"Stop and an error, not asked", true, false, true, false, notAll},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The runners belong to the fixture and are shared by all the cases, so the count starts again
    // for each.
    runners.runs = 0;
    int64_t endedAt = 0;
    runners.extraction = [&](frmProgressExtract& window) {
      window.IniciarProgreso("a.jpg", 2, "/out/");
      // Esc does nothing while the job runs.
      tk::input::KeyPress(window.cmdDetener, kEscape);
      EXPECT_TRUE(window.IsLoaded());
      // Stop raises the flag but does not break off the running job: the script goes on to name
      // the next item and finish.
      if (c.stop) window.cmdDetener.SetValue(true);
      EXPECT_EQ(window.m_bExtraccionCancelada, c.stop);
      window.AumentarProgreso("b.jpg");
      endedAt = clock.Milliseconds();
      window.FinalizarProgreso(c.error);
      // In the closing case the window is already unloaded here, so its label has to remain
      // readable after unloading.
      EXPECT_EQ(window.lblProgress.Caption(), c.text);
      EXPECT_EQ(!window.IsLoaded(), c.closes);
    };
    // Only a window that stays open needs an answer. Esc, which did nothing during the job, closes
    // it now that the job is over.
    if (!c.closes) {
      host.OnModal<frmProgressExtract>([](frmProgressExtract& window) {
        EXPECT_TRUE(window.cmdAceptar.Enabled());
        tk::input::KeyPress(window.cmdAceptar, kEscape);
      });
    }
    ShowWindow(c.autoClose);
    EXPECT_EQ(runners.runs, 1);
    EXPECT_FALSE(jobs::ExtractJobPending);
    EXPECT_FALSE(ProgressWindowLoaded());
    if (c.closes) {
      // The window keeps its final text for 100 ms before closing, measured on the fixture's clock
      // from just before FinalizarProgreso until Show has returned.
      EXPECT_EQ(clock.Milliseconds() - endedAt, 100);
    }
  }
}

// The creation job goes to the runner of its kind with the chosen name (the writers replace a
// file there only when finished), and the rar program only to the RAR runner.
TEST_F(ProgressExtractTest, ACreationJobGoesToItsKindsRunnerWithTheChosenName) {
  // Replaces the fixture's runners for this test. It is declared before the scope that installs
  // it, so it outlives that scope.
  struct Creator : jobs::JobRunners {
    std::vector<std::string> calls;
    jobs::CreateOutcome CreateZipArchive(tk::ListBox& list, const std::string& path) override {
      calls.push_back("zip " + list.Name() + " " + path);
      return jobs::CreateOutcome::Built;
    }
    jobs::CreateOutcome CreateRarArchive(tk::ListBox& list, const std::string& path,
                                         const std::string& rarProgram) override {
      calls.push_back("rar " + list.Name() + " " + path + " \"" + rarProgram + "\"");
      return jobs::CreateOutcome::Built;
    }
  } creator;
  jobs::ScopedJobRunners scoped(creator);
  // The flag picks the kind: true goes to CreateZipArchive, false to CreateRarArchive. The rar
  // program is passed in both cases, but the zip runner has no parameter for it.
  jobs::SetCreateCbJob(holder.ListInputAux, "/a/x.cbz", true, "/usr/bin/rar");
  jobs::RunCreateCbJob();
  jobs::SetCreateCbJob(holder.ListInputAux, "/a/x.cbr", false, "/usr/bin/rar");
  jobs::RunCreateCbJob();
  jobs::SetCreateCbJob(holder.ListInputAux, "/a/y.cbr", false, "");
  jobs::RunCreateCbJob();
  EXPECT_EQ(creator.calls,
            (std::vector<std::string>{"zip ListInputAux /a/x.cbz", "rar ListInputAux /a/x.cbr \"/usr/bin/rar\"",
                                      "rar ListInputAux /a/y.cbr \"\""}));
}

TEST_F(ProgressExtractTest, TheStoreHandsItsJobsToTheRunners) {
  struct Recorder : jobs::JobRunners {
    std::vector<std::string> calls;
    void SaveCurrentPageToFolder(tk::ListBox& list, int16_t& first, int16_t& last) override {
      calls.push_back("extract " + list.Name() + " " + std::to_string(first) + "-" + std::to_string(last));
    }
    void PrintPages(tk::ListBox& list, int16_t& first, int16_t& last, int16_t& copies, int16_t& portrait,
                    int16_t& centred, int16_t& zoom, int16_t onlyEven, int16_t onlyOdd, int16_t doublePages) override {
      // Portrait and centred are written as two digits, the even, odd and double flags as three,
      // so "10 100% 010" reads as portrait, not centred, full size, odd pages only.
      calls.push_back("print " + list.Name() + " " + std::to_string(first) + "-" + std::to_string(last) + " x" +
                      std::to_string(copies) + " " + std::to_string(portrait) + std::to_string(centred) + " " +
                      std::to_string(zoom) + "% " + std::to_string(onlyEven) + std::to_string(onlyOdd) +
                      std::to_string(doublePages));
    }
  } recorder;
  jobs::ScopedJobRunners scoped(recorder);
  // A start other than zero shows that printed pages are added to the count and do not overwrite
  // it.
  modMainStart::SessionImagesPrinted = 10;

  jobs::SetExtractJob(holder.ListInputAux, 2, 9, false);
  EXPECT_TRUE(jobs::ExtractJobPending);
  jobs::RunExtractJob();
  EXPECT_FALSE(jobs::ExtractJobPending);

  // The print job stored last: its list wins. The pages are counted also when the user stopped it.
  jobs::SetPrintJob(holder.ListPreview, 3, 7, 2, 1, 0, 100, 0, 1, 0);
  EXPECT_TRUE(jobs::PrintJobPending);
  jobs::RunPrintJob();
  EXPECT_FALSE(jobs::PrintJobPending);
  // 10 plus the five pages from 3 to 7. Neither the two copies nor the odd-only flag, which would
  // leave pages 3, 5 and 7, changes what is counted.
  EXPECT_EQ(modMainStart::SessionImagesPrinted, 15);
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"extract ListInputAux 2-9", "print ListPreview 3-7 x2 10 100% 010"}));
}

}  // namespace
