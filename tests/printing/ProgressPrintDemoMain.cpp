// The print progress window during a real job: 12 generated pages printed in pairs to the PDF
// file printer, the window saved as a picture when the fourth sheet begins:
// xvfb-run build/bin/progress_print_demo tests/printing/progress-print.png
#include <QApplication>
#include <QColor>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/ProgramJobRunners.h"
#include "containers/ProgressDemoSupport.h"
#include "containers/jobs/modProcessProgress.h"
#include "core/modMainStartState.h"
#include "platform/printing/Printer.h"
#include "printing/frmProgressPrint.h"
#include "printing/modPrint.h"
#include "support/PageWindowStandIn.h"
#include "ui/frmResources.h"
#include "ui/modViewerWaits.h"

namespace {

using namespace progressdemo;
using platform::printing::Printer;

// Twelve pages in pairs make six sheets, so the fourth begins in mid-job, with pages 7 and 8.
constexpr int kSheetOfTheShot = 4;

// The PDF file printer, which lingers at each sheet and takes the picture at one of them.
class ShootingPrinter : public Printer {
 public:
  // The wrapped printer is kept by reference and must outlive this object.
  ShootingPrinter(Printer& inner, QString target) : inner_(inner), target_(std::move(target)) {}
  // Stays false if the job ends before the chosen sheet or the picture cannot be saved; main turns
  // it into the exit code.
  bool saved = false;

  std::vector<std::string> PrinterNames() override { return inner_.PrinterNames(); }
  std::string DefaultPrinterName() override { return inner_.DefaultPrinterName(); }
  bool SelectPrinter(const std::string& name) override { return inner_.SelectPrinter(name); }
  std::string DeviceName() override { return inner_.DeviceName(); }
  bool SetCopies(int copies) override { return inner_.SetCopies(copies); }
  bool SetOrientation(int orientation) override { return inner_.SetOrientation(orientation); }
  int Orientation() override { return inner_.Orientation(); }
  int32_t Width() override { return inner_.Width(); }
  int32_t Height() override { return inner_.Height(); }
  platform::printing::DocumentStart BeginDocument() override { return inner_.BeginDocument(); }
  bool NewPage() override {
    ui::WaitSeconds(kSecondsPerPage);
    // The third call raises the count from 3 to 4 and takes the picture. This happens before the
    // call is passed on, so the real printer is still on sheet three at that moment.
    if (++sheet_ == kSheetOfTheShot) saved = SaveWindow(tk::FormOf<frmProgressPrint>(), target_);
    return inner_.NewPage();
  }
  bool EndDocument() override { return inner_.EndDocument(); }
  void AbortDocument() override { inner_.AbortDocument(); }
  bool PaintPicture(const tk::Bitmap32& picture, double x, double y, double width, double height) override {
    return inner_.PaintPicture(picture, x, y, width, height);
  }
  bool ShowPrinterSettings(tk::Form* owner) override { return inner_.ShowPrinterSettings(owner); }

 private:
  Printer& inner_;
  QString target_;
  // Starts at 1 because BeginDocument opens the first sheet without a NewPage call.
  int sheet_ = 1;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  LoadProgram();
  // The process number in the name keeps two runs at the same time out of each other's folder.
  const std::string folder =
      std::filesystem::temp_directory_path() / ("pelmorad-print-demo-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  tk::ListBox& list = tk::FormOf<frmResources>().ListFilesToLoad;
  for (int page = 1; page <= kPages; ++page) {
    QImage image(1240, 1754, QImage::Format_RGB32);
    // Hues lie 30 degrees apart, so the pages differ in colour; the remainder turns page 12's 360
    // into 0.
    image.fill(QColor::fromHsv(page * 30 % 360, 90, 230));
    const std::string path = folder + "/" + PageName(page);
    image.save(QString::fromStdString(path), "JPEG", 85);
    list.AddItem(path);
  }
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  modPrint::PrintPairingMode = "0";

  pmtest::PageWindowStandIn& view = tk::FormOf<pmtest::PageWindowStandIn>();
  view.settings.doublePage = true;
  viewer::ScopedPageWindow useView(view);
  app::ProgramJobRunners runners;
  modProcessProgress::ScopedJobRunners useRunners(runners);
  // The printer, its wrapper and the scoped selection are declared in this order so that they are
  // destroyed in reverse, and none refers to one already gone.
  const auto pdf = platform::printing::MakePdfFilePrinter(folder + "/job.pdf");
  ShootingPrinter printer(*pdf, QString::fromLocal8Bit(argv[1]));
  platform::printing::ScopedPrinter usePrinter(printer);

  // The job is stored first because showing the window is what starts it. The modal call returns
  // once the window has closed, so the PDF can be looked for afterwards.
  modProcessProgress::SetPrintJob(list, 1, kPages, 1, 1, 1, 100, 0, 0, 1);
  tk::FormOf<frmProgressPrint>().Show(tk::vbModal);
  tk::DestroyAllForms();
  // Read before the folder is removed, since the PDF lies inside it.
  const bool printed = std::filesystem::exists(folder + "/job.pdf");
  std::filesystem::remove_all(folder);
  // Success needs both the picture and the PDF; a missing argument has already returned 2.
  return printer.saved && printed ? 0 : 1;
}
