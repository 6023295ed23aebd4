// The creation progress window halfway through a stand-in job of 12 pages, and its closing line,
// saved as pictures:
// xvfb-run build/bin/progress_create_demo tests/containers/progress-create-halfway.png
//   tests/containers/progress-create-end.png
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <fstream>

#include "ProgressDemoSupport.h"
#include "containers/jobs/frmProgressCreateCb.h"
#include "containers/jobs/modProcessProgress.h"
#include "platform/toolkit/EventLoop.h"
#include "ui/frmResources.h"
#include "ui/modViewerWaits.h"

namespace {

using namespace progressdemo;

// Takes the closing picture once the job has returned and the window shows how it went.
void SaveWhenEnded(const QString& target, bool& saved) {
  frmProgressCreateCb& window = tk::FormOf<frmProgressCreateCb>();
  if (!window.cmdAceptar.Enabled()) {
    tk::PostDeferred([target, &saved] { SaveWhenEnded(target, saved); });
    return;
  }
  window.Refresh();
  ui::WaitSeconds(kSecondsPerPage);
  saved = SaveWindow(window, target);
  window.cmdAceptar.SetValue(true);
}

// Adds nothing: each page takes a moment, the first picture is taken at the sixth, and a small
// file stands for the archive.
struct StandInCreation : modProcessProgress::JobRunners {
  QString halfway, end;
  bool savedHalfway = false, savedEnd = false;
  modProcessProgress::CreateOutcome CreateZipArchive(tk::ListBox&, const std::string& path) override {
    frmProgressCreateCb& window = tk::FormOf<frmProgressCreateCb>();
    window.IniciarProgreso(path, PageName(1), kPages);
    for (int page = 2; page <= kPages; ++page) {
      ui::WaitSeconds(kSecondsPerPage);
      window.AumentarProgreso(PageName(page));
      if (page == kShotAtPage) {
        ui::WaitSeconds(kSecondsPerPage);
        savedHalfway = SaveWindow(window, halfway);
      }
    }
    std::ofstream(path) << "a comic";
    window.FinalizarProgreso(false);
    tk::PostDeferred([this] { SaveWhenEnded(end, savedEnd); });
    return modProcessProgress::CreateOutcome::Built;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) return 2;
  LoadProgram();
  QTemporaryDir folder;
  const std::string comic = QDir(folder.path()).filePath("The Lighthouse Keeper.cbz").toStdString();
  StandInCreation creation;
  creation.halfway = QString::fromLocal8Bit(argv[1]);
  creation.end = QString::fromLocal8Bit(argv[2]);
  modProcessProgress::ScopedJobRunners runners(creation);
  modProcessProgress::SetCreateCbJob(tk::FormOf<frmResources>().ListInputAux, comic, true, "");
  tk::FormOf<frmProgressCreateCb>().Show(tk::vbModal);
  tk::DestroyAllForms();
  return creation.savedHalfway && creation.savedEnd ? 0 : 1;
}
