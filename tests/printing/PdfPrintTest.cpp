// A real job to the PDF file printer: pages decoded by the program's page loader from generated
// files, the PDF counted by pdfinfo and rendered back by pdftoppm, its sheets read by pixels.
#include <QColor>
#include <QImage>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "PrintFixture.h"
#include "app/ProgramJobRunners.h"
#include "containers/jobs/modProcessProgress.h"
#include "core/modMainStartState.h"
#include "printing/frmProgressPrint.h"
#include "support/Placements.h"
#include "support/QtApplication.h"
#include "support/TestFolders.h"

namespace {

namespace fs = std::filesystem;
namespace jobs = modProcessProgress;
using printtest::PageColour;

constexpr int kRenderDpi = 36;  // an A4 sheet becomes 298 x 421 pixels

std::string RunCommand(const std::string& command) {
  std::string output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return output;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) output.append(buffer, got);
  return output;
}

int PdfPages(const std::string& pdf) {
  const std::string info = RunCommand("pdfinfo '" + pdf + "' 2>/dev/null");
  const size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// Close to the colour, as the PDF's compression of the picture allows.
bool Near(QRgb pixel, uint32_t rgb) {
  const QColor want((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  const QColor got(pixel);
  return std::abs(got.red() - want.red()) < 24 && std::abs(got.green() - want.green()) < 24 &&
         std::abs(got.blue() - want.blue()) < 24;
}

class PdfPrintTest : public printtest::PrintTest {
 protected:
  PdfPrintTest() : folder(pmtest::FreshFolder("pdf")), pdf(folder + "/job.pdf") {
    pmtest::EnsureQtApplication();
    modMainStart::OpenMode = modMainStart::OpenModes::Images;
    List().Clear();
    for (int page = 1; page <= 8; ++page) {
      QImage image(400, 600, QImage::Format_RGB32);
      image.fill(QColor::fromRgb(PageColour(page)));
      const std::string path = folder + "/" + printtest::PageName(page) + ".png";
      image.save(QString::fromStdString(path));
      List().AddItem(path);
    }
  }
  ~PdfPrintTest() override { jobs::JobList = nullptr; }

  // The rendered sheets, or none when pdftoppm failed.
  std::vector<QImage> Sheets() {
    RunCommand("pdftoppm -r " + std::to_string(kRenderDpi) + " -png '" + pdf + "' '" + folder + "/sheet'");
    std::vector<QImage> sheets;
    for (int n = 1; fs::exists(folder + "/sheet-" + std::to_string(n) + ".png"); ++n)
      sheets.emplace_back(QString::fromStdString(folder + "/sheet-" + std::to_string(n) + ".png"));
    return sheets;
  }

  std::string folder, pdf;
  // The program's own page loading over the fixture's fake pages: the pages are real files.
  imaging::ImagingHooks programLoader;
  imaging::ScopedImagingHooks useProgramLoader{programLoader};
  std::unique_ptr<platform::printing::Printer> pdfPrinter = platform::printing::MakePdfFilePrinter(pdf);
  platform::printing::ScopedPrinter usePdf{*pdfPrinter};
};

TEST_F(PdfPrintTest, PairsOfARangeBecomeSheetsOfTheFile) {
  EXPECT_EQ(pdfPrinter->PrinterNames(), std::vector<std::string>{"PDF file"});
  EXPECT_EQ(pdfPrinter->Width(), 11906);  // A4
  EXPECT_EQ(pdfPrinter->Height(), 16838);
  app::ProgramJobRunners runners;
  jobs::ScopedJobRunners useRunners(runners);
  view.on = true;
  jobs::SetPrintJob(List(), 2, 7, 1, 1, 1, 100, 0, 0, 1);
  tk::FormOf<frmProgressPrint>().Show(tk::vbModal);

  ASSERT_EQ(PdfPages(pdf), 4);
  const std::vector<QImage> sheets = Sheets();
  ASSERT_EQ(sheets.size(), 4u);
  // Pages 2 and 7 alone at their own size, centred: 6000 x 9000 twips.
  for (const auto& [sheet, page] : {std::pair{0, 2}, std::pair{3, 7}}) {
    SCOPED_TRACE(page);
    const QImage& image = sheets[static_cast<size_t>(sheet)];
    EXPECT_TRUE(Near(image.pixel(149, 210), PageColour(page)));
    EXPECT_TRUE(Near(image.pixel(80, 105), PageColour(page)));
    EXPECT_TRUE(Near(image.pixel(217, 316), PageColour(page)));
    for (const auto& [x, y] : {std::pair{65, 210}, std::pair{232, 210}, std::pair{149, 90}, std::pair{149, 331}})
      EXPECT_TRUE(Near(image.pixel(x, y), 0xFFFFFF)) << x << "," << y;
  }
  // The pairs 3|4 and 5|6 fitted to the width.
  for (const auto& [sheet, left] : {std::pair{1, 3}, std::pair{2, 5}}) {
    SCOPED_TRACE(left);
    const QImage& image = sheets[static_cast<size_t>(sheet)];
    EXPECT_TRUE(Near(image.pixel(74, 210), PageColour(left)));
    EXPECT_TRUE(Near(image.pixel(223, 210), PageColour(left + 1)));
    EXPECT_TRUE(Near(image.pixel(149, 60), 0xFFFFFF));
    EXPECT_TRUE(Near(image.pixel(149, 360), 0xFFFFFF));
  }
}

// The system's printers always end with "PDF file", the current one where the system has none;
// the file is asked for as the job begins, and a file given up there prints nothing and says
// nothing.
TEST_F(PdfPrintTest, TheSystemsPrintersEndWithAPdfFileChosenWhenTheJobBegins) {
  const std::unique_ptr<platform::printing::Printer> system = platform::printing::MakeSystemPrinter();
  const std::vector<std::string> names = system->PrinterNames();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), "PDF file");
  if (names.size() == 1) {
    EXPECT_EQ(system->DefaultPrinterName(), "PDF file");
    EXPECT_EQ(system->DeviceName(), "PDF file");
  }
  ASSERT_TRUE(system->SelectPrinter("PDF file"));
  EXPECT_EQ(system->DeviceName(), "PDF file");

  const std::string chosen = folder + "/chosen.pdf";
  struct Case {
    const char* name;
    bool accepted;
    int pages;  // of the chosen file, -1 for none
  } cases[] = {{"a file chosen", true, 3}, {"the choice given up", false, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(chosen);
    tk::FileDialogResult answer;
    answer.accepted = c.accepted;
    if (c.accepted) answer.files = {chosen};
    host.AnswerSaveFile(answer);
    const size_t requests = host.FileRequests().size(), boxes = host.MsgBoxes().size();
    printtest::RecordingProgress progress;
    modPrint::PrintList(List(), modPrint::PrintJob{1, 3}, *system, progress);
    ASSERT_EQ(host.FileRequests().size(), requests + 1);
    const tk::FileDialogRequest& request = host.FileRequests().back();
    EXPECT_EQ(request.filters, (std::vector<std::pair<std::string, std::string>>{{"PDF file", "*.pdf"}}));
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_EQ(PdfPages(chosen), c.pages);
    EXPECT_EQ(host.MsgBoxes().size(), boxes);
    EXPECT_EQ(progress.calls.back(), "end 0");
  }
  // The pages alone: no temporary file left.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 8);
}

TEST_F(PdfPrintTest, AnOldFileStaysUntilANewDocumentIsWhole) {
  ASSERT_TRUE(pmtest::WriteFile(pdf, "the last job"));
  printtest::RecordingProgress progress;
  progress.cancel = [&] { return progress.calls.size() > 2; };  // after the first sheet
  modPrint::PrintList(List(), modPrint::PrintJob{1, 3}, *pdfPrinter, progress);
  EXPECT_EQ(pmtest::ReadFile(pdf), "the last job");
  EXPECT_EQ(fs::directory_iterator(folder) == fs::directory_iterator(), false);
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().string().find(".pmtmp"), std::string::npos) << entry.path();

  progress = {};
  modPrint::PrintList(List(), modPrint::PrintJob{1, 3}, *pdfPrinter, progress);
  EXPECT_EQ(PdfPages(pdf), 3);
}

// A document printed over an earlier file is on the disk before it takes the name, and the folder
// after it; one under a new name waits for nothing.
TEST_F(PdfPrintTest, TheDocumentIsOnTheDiskBeforeItTakesTheNameOfAnEarlierFile) {
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "over an earlier file" : "a new name");
    if (earlier) {
      ASSERT_TRUE(pmtest::WriteFile(pdf, "the last job"));
    }
    const platform::ScopedPlacementRecord record;
    printtest::RecordingProgress progress;
    modPrint::PrintList(List(), modPrint::PrintJob{1, 2}, *pdfPrinter, progress);
    EXPECT_EQ(PdfPages(pdf), 2);
    EXPECT_EQ(pmtest::PlacementOf(record.Steps(), pdf), earlier ? pmtest::kOnDisk : pmtest::Placement{.renamed = true});
  }
}

// The file is written under a new name of its own and renamed into place: a link to a file of the
// user's or a FIFO planted first under the name beside it that the file printer once used, or
// under the file's own name, gets nothing and blocks nothing, and the document is written whole.
TEST_F(PdfPrintTest, NothingPlantedBesideTheFileIsWrittenThrough) {
  const std::string mine = pmtest::FreshFolder("mine") + "/notes.txt";
  struct Case {
    const char* name;
    std::string planted;
    bool fifo;
  };
  const Case cases[] = {
      {"a link beside the file", pdf + ".pmtmp", false},
      {"a FIFO beside the file", pdf + ".pmtmp", true},
      {"a link under the file's name", pdf, false},
      {"a FIFO under the file's name", pdf, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(pmtest::WriteFile(mine, "mine"));
    fs::remove(pdf);
    fs::remove(pdf + ".pmtmp");
    // A FIFO is read without waiting, so a document written into it would not block the job.
    int reader = -1;
    if (c.fifo) {
      ASSERT_EQ(mkfifo(c.planted.c_str(), 0600), 0);
      reader = open(c.planted.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    } else {
      ASSERT_EQ(symlink(mine.c_str(), c.planted.c_str()), 0);
    }
    printtest::RecordingProgress progress;
    modPrint::PrintList(List(), modPrint::PrintJob{1, 3}, *pdfPrinter, progress);
    EXPECT_EQ(pmtest::ReadFile(mine), "mine");
    if (reader >= 0) {
      char got = 0;
      EXPECT_LE(read(reader, &got, 1), 0) << "the document went into the FIFO";
      close(reader);
    }
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(pdf)));
    EXPECT_EQ(PdfPages(pdf), 3);
  }
}

}  // namespace
