// print-pages PATH OUT.pdf: opens PATH as the viewer opens its command line's path and prints every
// page, one per sheet at its own size or fitted, centred, to the PDF file printer writing OUT.pdf,
// through the print loop as a print job runs it (its progress is told to nobody). Exits 0 when the
// PDF was written, 1 when nothing could be opened or printed, 2 for a wrong command line.
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "BenchOpen.h"
#include "platform/printing/Printer.h"
#include "printing/modPrint.h"

namespace {

struct Unseen : modPrint::PrintProgress {
  void IniciarProgreso(const std::string&, int16_t) override {}
  void AumentarProgreso(const std::string&) override {}
  void FinalizarProgreso(bool) override {}
  bool Cancelled() override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: print-pages PATH OUT.pdf\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchopen::ViewerRun run;
  if (!run.Open(argv[1], modMainStart::kLastPath)) return 1;
  tk::ListBox& pages = tk::FormOf<frmResources>().ListFilesToLoad;
  modPrint::PrintJob job;
  job.from = 1;
  job.to = pages.ListCount();
  job.centre = true;
  const auto printer = platform::printing::MakePdfFilePrinter(argv[2]);
  Unseen progress;
  modPrint::PrintList(pages, job, *printer, progress);
  return std::filesystem::exists(argv[2]) ? 0 : 1;
}
