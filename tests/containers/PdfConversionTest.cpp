// A PDF turned into pages by the real poppler tools, and by scripts standing in for them where a
// test needs a tool that fails, talks or takes its time.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "PdfFixture.h"
#include "containers/jobs/PdfConversionRules.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "language/CLanguage.h"
#include "platform/programs/Programs.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "support/EndRequest.h"

namespace pdftest {
namespace {

namespace fs = std::filesystem;
namespace rules = PdfConversionRules;

using tk::vk::kEscape;
const std::string kCrLf = "\r\n";

// A document some other reader left open.
void OpenOtherDocument() {
  modMainStart::FileList().Clear();
  modMainStart::FileList().AddItem("/comics/other/p1.jpg", -1);
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
}

bool ProcessGone(pid_t pid) {
  return pid > 0 && kill(pid, 0) == -1 && errno == ESRCH;
}

class PdfConversionTest : public PdfWindowTest {
 protected:
  // A script that runs `first`, writes its process id where the test finds it, then sleeps.
  std::string SleepingTool(const std::string& relativePath, const std::string& first = "") {
    return FakeTool(relativePath, first + "\necho $$ > '" + marks + "/pid.tmp' && mv '" + marks + "/pid.tmp' '" +
                                      marks + "/pid'\nexec sleep 30");
  }
  // Calls `act` once the sleeping tool has started, from the events the run dispatches.
  void WhenToolRuns(std::function<void(pid_t)> act) {
    actOnTool = [this, act] {
      const std::string pid = pmtest::ReadFile(marks + "/pid");
      if (pid.empty()) {
        tk::PostDeferred(actOnTool);
        return;
      }
      act(static_cast<pid_t>(std::stol(pid)));
    };
    tk::PostDeferred(actOnTool);
  }

  // A tool that wrote a page and waits before the others; `askTheEnd` once it runs. The run then
  // ends as Cancel ends it, the other document staying.
  void ExpectTheEndToStopTheTool(const std::function<void()>& askTheEnd) {
    SleepingTool("pdftohtml", "for a; do root=$a; done\n: > \"$root-1_1.jpg\"");
    modMainStart::AppConfig.Slot(219) = "0";
    OpenOtherDocument();
    pid_t tool = 0;
    bool unloadedByLoop = false;
    Open(Pdf("x.pdf", 2), 1, [&](frmPDF& window) {
      WhenToolRuns([&](pid_t pid) {
        tool = pid;
        askTheEnd();
      });
      RunLoop();
      unloadedByLoop = !window.IsLoaded();
    });
    EXPECT_TRUE(unloadedByLoop);
    EXPECT_TRUE(ProcessGone(tool));
    EXPECT_FALSE(fs::exists(WorkFolder(false)));
    EXPECT_EQ(PageNames(), Strings{"p1.jpg"});
    EXPECT_EQ(viewer.calls, Strings{});
  }

  std::string marks = pmtest::FreshFolder("marks");
  std::function<void()> actOnTool;
};

TEST_F(PdfConversionTest, EachMethodOpensThePagesItsToolWrote) {
  struct Case {
    const char* name;
    const char* method;
    Strings pages;
  };
  const Case cases[] = {
      {"PDFToCairo", "2", NamesOf("x-%02d.jpg", 12)},
      {"PDFtoHTML: renumbered, no html left", "0", NamesOf("x-%02d_1.jpg", 12)},
      {"Complex PDFtoHTML", "1", NamesOf("x%03d.jpg", 12)},
  };
  const std::string pdf = Pdf("x.pdf", 12);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::OpenMode = modMainStart::OpenModes::Nothing;
    modMainStart::AppConfig.Slot(219) = c.method;
    viewer.calls.clear();
    std::string output, closeCaption;
    Open(pdf, 1, [&](frmPDF& window) {
      RunLoop();
      output = window.txtOutput.Text();
      closeCaption = window.cmdCancelar.Caption();
    });
    EXPECT_EQ(PageNames(), c.pages);
    EXPECT_EQ(FilesIn(WorkFolder(false)), c.pages);
    EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Pdf);
    // The page engine saw no work folder of its own yet: it deletes the one named.
    EXPECT_EQ(viewer.calls, (Strings{"save position", "rating", "view 1 12 ", "recent " + pdf}));
    EXPECT_EQ(modMainStart::PdfTempFolder, WorkFolder(false));
    EXPECT_EQ(closeCaption, "Close");
    const int method = rules::MethodOfSetting(c.method);
    const std::string tool = modMainStart::AppConfig.Slot(rules::kToolSlots[method]);
    EXPECT_EQ(output, rules::MethodName(method) + ": " + tool + kCrLf + "Processing image files from x.pdf" + kCrLf +
                          kCrLf + "Image files found: 12");
  }
  // The search found the tools on the PATH and saved them.
  EXPECT_EQ(modMainStart::AppConfig.Slot(315), platform::FindProgramInPath("pdftocairo"));
  EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[315]);
  EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[43]);
}

TEST_F(PdfConversionTest, ConvertingAgainWhileViewingKeepsThePagesOnScreenUntilTheSwitch) {
  const std::string pdf = Pdf("x.pdf", 3);
  const Strings pages = {"x-1.jpg", "x-2.jpg", "x-3.jpg"};
  Open(pdf, 1, [this](frmPDF&) { RunLoop(); });
  ASSERT_EQ(modMainStart::PdfTempFolder, WorkFolder(false));
  // A page file left behind in the other folder, hidden as a dot-file, is no page of the new run.
  modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::PdfAlternate, true);
  pmtest::WriteFile(WorkFolder(true) + ".x-4.jpg", "");
  Strings onScreenAtSwitch;
  viewer.atStartViewing = [&] { onScreenAtSwitch = FilesIn(modMainStart::PdfTempFolder); };

  Open(pdf, 1, [this](frmPDF&) { RunLoop(); });
  EXPECT_EQ(onScreenAtSwitch, pages);
  EXPECT_EQ(modMainStart::PdfTempFolder, WorkFolder(true));
  EXPECT_EQ(PageNames(), pages);
  EXPECT_FALSE(fs::exists(WorkFolder(false)));

  Open(pdf, 1, [this](frmPDF&) { RunLoop(); });
  EXPECT_EQ(modMainStart::PdfTempFolder, WorkFolder(false));
  EXPECT_EQ(FilesIn(WorkFolder(false)), pages);
  EXPECT_FALSE(fs::exists(WorkFolder(true)));
}

// What went wrong stands between the count and the hints; the pages open before stay.
TEST_F(PdfConversionTest, AFailedRunShowsTheToolsOwnWordsAndTheHints) {
  const std::string whole = pmtest::ReadFile(Pdf("whole.pdf", 3));
  const std::string cut = folder + "/cut.pdf";
  pmtest::WriteFile(cut, whole.substr(0, 400));
  // A tool the user chose once that cannot run.
  const std::string unrunnable = folder + "/pdftohtml";
  pmtest::WriteFile(unrunnable, "not a program");
  struct Case {
    const char* name;
    const char* method;
    std::string pdf;
    std::string words;
  };
  const Case cases[] = {
      {"a damaged PDF", "2", cut, "Couldn't read xref table"},
      {"a tool that cannot start", "0", folder + "/whole.pdf",
       unrunnable + ": the program could not be started" + kCrLf},
  };
  modMainStart::AppConfig.Slot(43) = unrunnable;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    modMainStart::AppConfig.Slot(219) = c.method;
    OpenOtherDocument();
    std::string output;
    Open(c.pdf, 1, [&](frmPDF& window) {
      RunLoop();
      output = window.txtOutput.Text();
    });
    const std::string found = "Image files found: 0" + kCrLf;
    const std::string failed = kCrLf + kCrLf + "It could not process image files from the pdf file" + kCrLf +
                               "Have you tried selecting PDFToCairo or Complex PDFtoHTML? " + kCrLf +
                               "https://www.pelmorad.org/toolslinks#pdftohtml (Download pdftohtml)" + kCrLf;
    ASSERT_NE(output.find(found), std::string::npos) << output;
    EXPECT_LT(output.find(found), output.find(c.words));
    EXPECT_NE(output.find(c.words), std::string::npos) << output;
    EXPECT_TRUE(output.ends_with(failed)) << output;
    EXPECT_EQ(PageNames(), Strings{"p1.jpg"});
    EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Archive);
    EXPECT_EQ(viewer.calls, Strings{});
    EXPECT_FALSE(fs::exists(WorkFolder(false)));
  }
}

// A tool that writes more than a document could need is stopped; what it wrote is no page.
TEST_F(PdfConversionTest, AToolWritingPastItsBudgetIsStoppedAndItsPagesDropped) {
  // Pictures as large as the file limit lets it make, their disk taken at once: past the budget at
  // the second.
  const std::string tool =
      FakeTool("pdftohtml",
               "for last; do :; done\nfor i in 1 2 3; do fallocate -l 256M \"$last-$i\"_1.jpg; done\n"
               "sleep 30");
  modMainStart::AppConfig.Slot(219) = "0";
  OpenOtherDocument();
  std::string output;
  Open(Pdf("x.pdf", 2), 1, [&](frmPDF& window) {
    RunLoop();
    output = window.txtOutput.Text();
  });
  EXPECT_NE(output.find("Image files found: 0" + kCrLf + tool + ": stopped, it took too long or wrote too much"),
            std::string::npos)
      << output;
  EXPECT_EQ(PageNames(), Strings{"p1.jpg"});
  EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Archive);
  EXPECT_EQ(viewer.calls, Strings{});
  EXPECT_FALSE(fs::exists(WorkFolder(false)));
}

TEST_F(PdfConversionTest, APathOfBlanksQuotesAndShellWordsIsOnlyAPath) {
  const std::string odd = folder + "/a b \"q\" $(touch pwned); c.pdf";
  fs::rename(Pdf("plain.pdf", 2), odd);
  Open(odd, 1, [this](frmPDF& window) {
    RunLoop();
    EXPECT_EQ(window.Caption(), "a b \"q\" $(touch pwned); c.pdf");
  });
  EXPECT_EQ(PageNames(), (Strings{"a b \"q\" $(touch pwned); c-1.jpg", "a b \"q\" $(touch pwned); c-2.jpg"}));
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(folder + "/pwned"));
}

TEST_F(PdfConversionTest, APdftohtmlWithoutTheComplexOptionsMakesPdftohtmlTheMethod) {
  const std::string usage = "Usage: pdftohtml [options] <PDF-file> [<html-file> <xml-file>]";
  const std::string tool = FakeTool("PDFtoHTML_Complex/pdftohtml", "echo '" + usage + "'\nexit 99");
  modMainStart::AppConfig.Slot(219) = "1";
  OpenOtherDocument();
  std::string output;
  Open(Pdf("x.pdf", 2), 1, [&](frmPDF& window) {
    RunLoop();
    output = window.txtOutput.Text();
  });
  EXPECT_EQ(output, "Complex PDFtoHTML: " + tool + kCrLf + "Processing image files from x.pdf" + kCrLf + kCrLf +
                        "Image files found: 0" + kCrLf + usage + kCrLf + kCrLf +
                        "It could not process image files from the pdf file" + kCrLf + kCrLf +
                        AppLanguage.GetString("FRMPPDF_PDFTOHTMLNOCOMPLEXAVAILABLE") + kCrLf +
                        "https://www.pelmorad.org/toolslinks#pdftohtml (Download pdftohtml)" + kCrLf);
  EXPECT_EQ(modMainStart::AppConfig.Slot(219), "0");
  EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[219]);
  EXPECT_FALSE(fs::exists(WorkFolder(false)));
  EXPECT_EQ(PageNames(), Strings{"p1.jpg"});
  EXPECT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Archive);
}

// Cancel, Esc and the desktop's close request stop the tool at once and close the window.
TEST_F(PdfConversionTest, AStopKillsTheToolRemovesItsFolderAndClosesTheWindow) {
  struct Case {
    const char* name;
    std::function<void(frmPDF&)> stop;
  };
  const Case cases[] = {
      {"Cancel", [](frmPDF& window) { window.cmdCancelar.SetValue(true); }},
      {"Esc", [](frmPDF& window) { tk::input::KeyPress(window.txtOutput, kEscape); }},
      {"the desktop's close request", [](frmPDF& window) { EXPECT_FALSE(tk::Unload(window, tk::vbFormControlMenu)); }},
  };
  SleepingTool("pdftohtml");
  modMainStart::AppConfig.Slot(219) = "0";
  const std::string pdf = Pdf("x.pdf", 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(marks + "/pid");
    OpenOtherDocument();
    pid_t tool = 0;
    std::string output;
    bool unloadedByLoop = false;
    Open(pdf, 1, [&](frmPDF& window) {
      WhenToolRuns([&](pid_t pid) {
        tool = pid;
        c.stop(window);
        output = window.txtOutput.Text();
        EXPECT_TRUE(window.IsLoaded());
        EXPECT_FALSE(window.cmdCancelar.Enabled());
      });
      RunLoop();
      unloadedByLoop = !window.IsLoaded();
    });
    EXPECT_TRUE(unloadedByLoop);
    EXPECT_TRUE(ProcessGone(tool));
    EXPECT_TRUE(output.ends_with(kCrLf + "Cancelling...")) << output;
    EXPECT_FALSE(fs::exists(WorkFolder(false)));
    EXPECT_EQ(PageNames(), Strings{"p1.jpg"});
    EXPECT_EQ(viewer.calls, Strings{});
  }
}

// A termination signal ends the session: the tool is killed, its folder and the window go, and
// the program ends as soon as the run has returned.
TEST_F(PdfConversionTest, TheEndOfTheSessionStopsTheToolAtOnce) {
  ExpectTheEndToStopTheTool([] { tk::EndSession(); });
  EXPECT_EQ(tk::RunMainLoop(), 0);
  EXPECT_TRUE(tk::Forms().empty());
}

// A signal's handler asks for the end at once, and its event ends the session at a later turn of
// the events: a run that meets the request first stops as for the session's end.
TEST_F(PdfConversionTest, ATerminationSignalStopsTheToolBeforeItsEventIsHandled) {
  const pmtest::EndRequestCleared cleared;
  ExpectTheEndToStopTheTool([] { platform::RequestEnd(); });
}

TEST_F(PdfConversionTest, AnotherMethodChosenDuringARunStartsItASecondLater) {
  SleepingTool("pdftohtml");
  FakeTool("PDFtoHTML_Complex/pdftohtml",
           "for a in \"$@\"; do last=$a; done\n: > \"$last-1_1.jpg\"; : > \"$last-2_1.jpg\"; : > \"$last-1.html\"");
  modMainStart::AppConfig.Slot(219) = "0";
  pid_t first = 0;
  int64_t clickedAt = 0, viewedAt = 0;
  std::string output;
  viewer.atStartViewing = [&] { viewedAt = clock.Milliseconds(); };
  Open(Pdf("x.pdf", 2), 1, [&](frmPDF& window) {
    WhenToolRuns([&](pid_t pid) {
      first = pid;
      clickedAt = clock.Milliseconds();
      window.Option1[rules::kComplexPdfToHtml].SetValue(true);
      EXPECT_TRUE(window.txtOutput.Text().ends_with(kCrLf + "Cancelling..."));
      EXPECT_FALSE(window.cmdCancelar.Enabled());
      EXPECT_FALSE(window.Command1[rules::kPdfToHtml].Enabled());
      EXPECT_TRUE(window.Command1[rules::kPdfToCairo].Enabled());
      // Esc does nothing while Cancel cannot be pressed.
      tk::input::KeyPress(window.txtOutput, kEscape);
    });
    RunLoop();
    output = window.txtOutput.Text();
  });
  EXPECT_TRUE(ProcessGone(first));
  EXPECT_GE(viewedAt - clickedAt, 1000);
  EXPECT_EQ(PageNames(), (Strings{"x-1_1.jpg", "x-2_1.jpg"}));
  EXPECT_TRUE(output.starts_with("Complex PDFtoHTML: ")) << output;
  EXPECT_EQ(modMainStart::AppConfig.Slot(219), "1");
  EXPECT_EQ(
      std::count_if(viewer.calls.begin(), viewer.calls.end(), [](auto& call) { return call.starts_with("view"); }), 1);
}

// The browse comes between the runs; the start it asks for joins the loop's own restart, so the
// next run still waits its second and runs once.
TEST_F(PdfConversionTest, ABrowseDuringARunChoosesTheToolOfTheNextRun) {
  SleepingTool("pdftohtml");
  const std::string images = folder + "/tools/pdfimages";
  fs::create_directories(folder + "/tools");
  pmtest::WriteFile(images, "#!/bin/sh\necho \"$@\" >> '" + marks +
                                "/arguments'\nfor a in \"$@\"; do last=$a; done\n"
                                ": > \"$last-000.jpg\"; : > \"$last-001.jpg\"\n");
  fs::permissions(images, fs::perms::owner_all);
  modMainStart::AppConfig.Slot(219) = "0";
  host.AnswerOpenFile({true, {images}, 1});
  int64_t clickedAt = 0, viewedAt = 0;
  viewer.atStartViewing = [&] { viewedAt = clock.Milliseconds(); };
  const std::string pdf = Pdf("x.pdf", 2);
  Open(pdf, 1, [&](frmPDF& window) {
    WhenToolRuns([&](pid_t) {
      clickedAt = clock.Milliseconds();
      window.Command1[rules::kPdfToCairo].SetValue(true);
      EXPECT_TRUE(window.Command1[rules::kPdfToHtml].Enabled());
      EXPECT_FALSE(window.Option1[rules::kPdfToCairo].Enabled());
    });
    RunLoop();
    // Nothing is left to start once the window shows its pages.
    RunLoop();
  });
  ASSERT_EQ(host.FileRequests().size(), 1u);
  EXPECT_EQ(host.FileRequests()[0].title, "PDFtoHTML.exe");
  EXPECT_EQ(modMainStart::AppConfig.Slot(315), images);
  EXPECT_EQ(modMainStart::AppConfig.Slot(219), "2");
  EXPECT_EQ(pmtest::ReadFile(marks + "/arguments"), "-j " + pdf + " " + WorkFolder(false) + "x\n");
  EXPECT_EQ(PageNames(), (Strings{"x-000.jpg", "x-001.jpg"}));
  EXPECT_GE(viewedAt - clickedAt, 1000);
  EXPECT_EQ(
      std::count_if(viewer.calls.begin(), viewer.calls.end(), [](auto& call) { return call.starts_with("view"); }), 1);
}

TEST_F(PdfConversionTest, WithoutPopplerTheUserIsToldThePackageAndAskedForATool) {
  ScopedPath emptyPath(pmtest::FreshFolder("empty-path"));
  OpenOtherDocument();
  const std::string pdf = Pdf("x.pdf", 2);
  const std::string notFound = AppLanguage.GetString("FRMPDF_PDFTOHTMLNECCESARY");
  host.AnswerMsgBox(tk::vbOK);
  host.AnswerOpenFile({});
  std::string output;
  Open(pdf, 1, [&](frmPDF& window) {
    RunLoop();
    output = window.txtOutput.Text();
  });
  ASSERT_EQ(host.MsgBoxes().size(), 1u);
  EXPECT_EQ(host.MsgBoxes()[0].prompt, notFound + kCrLf + "Debian package: poppler-utils");
  EXPECT_EQ(host.MsgBoxes()[0].buttons, tk::vbExclamation);
  EXPECT_EQ(host.MsgBoxes()[0].title, "Error");
  ASSERT_EQ(host.FileRequests().size(), 1u);
  const tk::FileDialogRequest& browse = host.FileRequests()[0];
  EXPECT_EQ(browse.title, "pdftocairo.exe / pdftohtml.exe not found");
  EXPECT_EQ(browse.filters, (std::vector<std::pair<std::string, std::string>>{
                                {"pdftocairo;pdftohtml", "pdftocairo;pdftohtml"}, {"All files(*.*)", "*.*"}}));
  EXPECT_TRUE(browse.fileMustExist);
  EXPECT_EQ(output, AppLanguage.GetString("FRMPDF_PDFTOHTMLNECCESARY2") + kCrLf + "Debian package: poppler-utils");
  EXPECT_EQ(PageNames(), Strings{"p1.jpg"});
  EXPECT_EQ(viewer.calls, Strings{});

  // A pdftohtml chosen in the browse becomes PDFtoHTML's tool and the method of a new run.
  const std::string chosen = folder + "/tools/pdftohtml";
  fs::create_directories(folder + "/tools");
  fs::copy_file(FakeTool("made/pdftohtml", "for a in \"$@\"; do last=$a; done\n: > \"$last-1_1.png\""), chosen);
  fs::remove_all(env.program + "/made");
  host.AnswerMsgBox(tk::vbOK);
  host.AnswerOpenFile({true, {chosen}, 1});
  Open(pdf, 1, [&](frmPDF& window) {
    RunLoop();
    EXPECT_TRUE(window.Option1[rules::kPdfToHtml].Value());
    EXPECT_EQ(window.txtPDFTOHTMLPATH.Text(), chosen);
  });
  EXPECT_EQ(modMainStart::AppConfig.Slot(43), chosen);
  EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[43]);
  EXPECT_EQ(modMainStart::AppConfig.Slot(219), "0");
  EXPECT_EQ(PageNames(), Strings{"x-1_1.png"});
}

}  // namespace
}  // namespace pdftest
