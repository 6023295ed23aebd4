// The extraction progress window halfway through a stand-in job of 12 pages, saved as a picture:
// xvfb-run build/bin/progress_extract_demo tests/containers/progress-extract-halfway.png
#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <string>

#include "containers/frmProgressExtract.h"
#include "containers/modProcessProgress.h"
#include "language/CLanguage.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "ui/frmResources.h"
#include "viewer/modViewerWaits.h"

namespace {

constexpr int kPages = 12;
constexpr int kShotAtPage = 6;
constexpr float kSecondsPerPage = 0.15f;

// The window as the screen shows it.
bool SaveWindow(const tk::Form& form, const QString& target) {
  auto* peer = dynamic_cast<tk::qt::WidgetPeer*>(form.GetPeer());
  if (peer == nullptr) return false;
  const QRect area = peer->Widget()->window()->frameGeometry();
  return QApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(target);
}

std::string PageName(int page) {
  return std::string("Chapter 3 - The Lighthouse Keeper - page ") + (page < 10 ? "0" : "") + std::to_string(page) +
         ".jpg";
}

// Extracts nothing: each page takes a moment, and the picture is taken at the sixth.
struct StandInExtraction : modProcessProgress::JobRunners {
  QString target;
  bool saved = false;
  void SaveCurrentPageToFolder(tk::ListBox&, int16_t&, int16_t&) override {
    frmProgressExtract& window = tk::FormOf<frmProgressExtract>();
    window.IniciarProgreso(PageName(1), kPages, "/home/reader/Comics/Extracted/");
    for (int page = 2; page <= kPages; ++page) {
      viewer::WaitSeconds(kSecondsPerPage);
      window.AumentarProgreso(PageName(page));
      if (page == kShotAtPage) {
        viewer::WaitSeconds(kSecondsPerPage);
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
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);  // English
  tk::Load(tk::FormOf<frmResources>());
  StandInExtraction extraction;
  extraction.target = QString::fromLocal8Bit(argv[1]);
  modProcessProgress::ScopedJobRunners runners(extraction);
  modProcessProgress::SetExtractJob(tk::FormOf<frmResources>().ListInputAux, 1, kPages, true);
  tk::FormOf<frmProgressExtract>().Show(tk::vbModal);
  tk::DestroyAllForms();
  return extraction.saved ? 0 : 1;
}
