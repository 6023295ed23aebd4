// pdf-open [PAGES] [RUNS]: writes a PDF of PAGES (300) letter pages, each a 1200 x 900 picture and a
// line of text, and prints the best of RUNS (3) wall times, in milliseconds, of
//   open        the PDF opened through OpenPath in the shown main window (offscreen unless a display
//               is set), the PDF window converting it with the real pdftocairo, up to its first page
//               on screen ("Play when finish" ticked, so the window closes there);
//   pdftocairo  `pdftocairo -jpeg` of the whole document, as one process;
//   pdftoppm    `pdftoppm -jpeg -f 1 -l 1`, the first page alone: the floor of a viewer that would
//               render pages one at a time.
// and the number of processes the conversion ran at once. A first opening goes before the timed
// ones. Exits 1 when the first page was not shown, 2 for a wrong command line.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchDialogs.h"
#include "BenchShownWindow.h"
#include "PdfWriter.h"
#include "app/modMainStartOpen.h"
#include "containers/ZipProgramMessages.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "imaging/modXLibrary.h"
#include "language/CLanguage.h"
#include "platform/Process.h"
#include "platform/WorkPool.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"

namespace {

void Run(const std::string& program, std::vector<std::string> arguments) {
  platform::ProcessRequest request;
  request.program = program;
  request.arguments = std::move(arguments);
  platform::RunProcess(request);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3) {
    std::fprintf(stderr, "usage: pdf-open [PAGES] [RUNS]\n");
    return 2;
  }
  const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // A run of its own: it must not take the hand-off from a viewer the user has open.
  const std::string work = modMainStart::TempFolder =
      modManageFiles::CreateTempFolder(modManageFiles::WorkFolder::Run, true);
  if (work.empty()) return 1;
  setenv("XDG_RUNTIME_DIR", work.c_str(), 1);
  QApplication app(argc, argv);

  const std::string pdf = work + "book.pdf";
  pdftest::PdfShape shape;
  shape.pages = pages;
  shape.widthPt = 612;
  shape.heightPt = 792;
  shape.pictureWidth = 1200;
  shape.pictureHeight = 900;
  if (!pdftest::WritePdf(pdf, shape)) return 1;

  // Message boxes take their default answer; the PDF window runs its own modal loop.
  benchdialogs::NobodyThere nobody;
  tk::SetDialogService(&nobody);
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  ZipMessages::UseProgramServices();
  modXLibrary::StartGdiPlus();
  benchshown::ShowMainWindow();
  tk::DoEvents();
  modMainStart::AppConfig.Slot(cfg::kPdfWhenDoneSlot).assign(1, '1');

  const auto open = [&] { app::OpenPath(pdf, false, false, modMainStart::kLastPath, 1, false); };
  open();
  const double openMs = benchshown::BestMs(runs, open);
  const bool shown = modMainStart::CurrentPage[0] == 1 && modMainStart::FileList().ListCount() == pages;

  const std::string out = work + "peer/";
  modManageFiles::CreateFolderIfMissing(out);
  const double cairoMs = benchshown::BestMs(runs, [&] { Run("pdftocairo", {"-jpeg", pdf, out + "cairo"}); });
  const double ppmMs = benchshown::BestMs(runs, [&] {
    Run("pdftoppm", {"-jpeg", "-f", "1", "-l", "1", pdf, out + "ppm"});
  });
  std::printf("open %.0f ms\npdftocairo %.0f ms\npdftoppm %.0f ms\nprocesses %d\n", openMs, cairoMs, ppmMs,
              std::min(platform::ParallelThreads(), pages));
  std::fflush(stdout);
  if (!shown) std::fprintf(stderr, "the first page was not shown\n");

  tk::DestroyAllForms();
  modXLibrary::StopGdiPlus();
  for (const modManageFiles::WorkFolder folder :
       {modManageFiles::WorkFolder::Pdf, modManageFiles::WorkFolder::PdfAlternate})
    modManageFiles::DeleteFolderTree(modManageFiles::MadeTempFolder(folder), false);
  modManageFiles::DeleteFolderTree(work, true);
  return shown ? 0 : 1;
}
