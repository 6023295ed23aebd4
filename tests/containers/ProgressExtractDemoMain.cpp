// The extraction progress window halfway through a stand-in job of 12 pages, saved as a picture:
// xvfb-run build/bin/progress_extract_demo tests/containers/progress-extract-halfway.png
#include <QApplication>

#include "ProgressDemoSupport.h"
#include "containers/jobs/frmProgressExtract.h"
#include "containers/jobs/modProcessProgress.h"
#include "ui/frmResources.h"
#include "ui/modViewerWaits.h"

namespace {

using namespace progressdemo;

// Extracts nothing: each page takes a moment, and the picture is taken at the sixth.
struct StandInExtraction : modProcessProgress::JobRunners {
  QString target;
  bool saved = false;
  void SaveCurrentPageToFolder(tk::ListBox&, int16_t&, int16_t&) override {
    frmProgressExtract& window = tk::FormOf<frmProgressExtract>();
    window.IniciarProgreso(PageName(1), kPages, "/home/reader/Comics/Extracted/");
    for (int page = 2; page <= kPages; ++page) {
      ui::WaitSeconds(kSecondsPerPage);
      window.AumentarProgreso(PageName(page));
      if (page == kShotAtPage) {
        ui::WaitSeconds(kSecondsPerPage);
        saved = SaveWindow(window, target);
      }
    }
    window.FinalizarProgreso(false);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  LoadProgram();
  StandInExtraction extraction;
  extraction.target = QString::fromLocal8Bit(argv[1]);
  modProcessProgress::ScopedJobRunners runners(extraction);
  modProcessProgress::SetExtractJob(tk::FormOf<frmResources>().ListInputAux, 1, kPages, true);
  tk::FormOf<frmProgressExtract>().Show(tk::vbModal);
  tk::DestroyAllForms();
  return extraction.saved ? 0 : 1;
}
