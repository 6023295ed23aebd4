// The printers behind Printer.h: the system's through Qt's print support (CUPS), and a PDF file.
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/printing/Printer.h"
#include "platform/qt/QtConvert.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/qt/QtPeers.h"

namespace platform::printing {
namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerMillimetre = kTwipsPerInch / 25.4;
constexpr const char* kTemporaryMark = ".pmtmp";

std::vector<std::string> Names(const QStringList& list) {
  std::vector<std::string> names;
  for (const QString& name : list) names.push_back(tk::qt::S(name));
  return names;
}

QWidget* WidgetOf(tk::Form* form) {
  auto* peer = form != nullptr ? dynamic_cast<tk::qt::WidgetPeer*>(form->GetPeer()) : nullptr;
  return peer != nullptr ? peer->Widget()->window() : nullptr;
}

class QtPrinter : public Printer {
 public:
  // With a path, the one printer is a PDF file written there.
  explicit QtPrinter(std::optional<std::string> pdfPath) : pdfPath_(std::move(pdfPath)) {}
  ~QtPrinter() override { AbortDocument(); }

  std::vector<std::string> PrinterNames() override {
    if (pdfPath_) return {kPdfPrinterName};
    return Names(QPrinterInfo::availablePrinterNames());
  }
  std::string DefaultPrinterName() override {
    return pdfPath_ ? kPdfPrinterName : tk::qt::S(QPrinterInfo::defaultPrinterName());
  }
  bool SelectPrinter(const std::string& name) override {
    if (painter_.isActive()) return false;
    for (const std::string& known : PrinterNames()) {
      if (known != name) continue;
      if (!pdfPath_) Device().setPrinterName(tk::qt::Q(name));
      return true;
    }
    return false;
  }
  std::string DeviceName() override { return pdfPath_ ? kPdfPrinterName : tk::qt::S(Device().printerName()); }

  bool SetCopies(int copies) override {
    if (copies < 1) return false;
    Device().setCopyCount(copies);
    return Device().copyCount() == copies;
  }
  bool SetOrientation(int orientation) override {
    if (orientation != kPortrait && orientation != kLandscape) return false;
    return Device().setPageOrientation(orientation == kPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
  }
  int Orientation() override {
    return Device().pageLayout().orientation() == QPageLayout::Landscape ? kLandscape : kPortrait;
  }
  int32_t Width() override { return SheetTwips().first; }
  int32_t Height() override { return SheetTwips().second; }

  bool BeginDocument() override {
    if (painter_.isActive()) return false;
    QPrinter& device = Device();
    device.setFullPage(true);  // the painter's origin at the paper's corner
    if (pdfPath_) {
      temporary_ = *pdfPath_ + kTemporaryMark;
      device.setOutputFileName(tk::qt::Q(temporary_));
    }
    if (!painter_.begin(&device)) {
      RemoveTemporary();
      return false;
    }
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    return true;
  }
  bool NewPage() override { return painter_.isActive() && Device().newPage(); }
  bool EndDocument() override {
    if (!painter_.isActive()) return false;
    const bool ended = painter_.end();
    if (!pdfPath_) return ended;
    std::error_code error;
    if (ended) std::filesystem::rename(temporary_, *pdfPath_, error);
    const bool written = ended && !error;
    if (!written) RemoveTemporary();
    temporary_.clear();
    return written;
  }
  void AbortDocument() override {
    if (!painter_.isActive()) return;
    Device().abort();
    painter_.end();
    RemoveTemporary();
  }
  bool PaintPicture(const tk::Bitmap32& picture, double x, double y, double width, double height) override {
    if (!painter_.isActive() || picture.Width() < 1 || picture.Height() < 1) return false;
    const QImage image = tk::qt::ToQImage(picture, QRect(0, 0, picture.Width(), picture.Height()));
    if (image.isNull()) return false;
    const double scale = Device().resolution() / kTwipsPerInch;
    painter_.drawImage(QRectF(x * scale, y * scale, width * scale, height * scale), image);
    return true;
  }

  bool ShowPrinterSettings(tk::Form* owner) override {
    if (painter_.isActive()) return false;
    QPageSetupDialog dialog(&Device(), WidgetOf(owner));
    return dialog.exec() == QDialog::Accepted;
  }

 private:
  // Made at first use: the system's default printer (the first one when none is the default), or
  // the PDF file on A4.
  QPrinter& Device() {
    if (device_) return *device_;
    device_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (pdfPath_) {
      device_->setOutputFormat(QPrinter::PdfFormat);
      device_->setPageSize(QPageSize(QPageSize::A4));
    } else if (device_->printerName().isEmpty()) {
      const QStringList names = QPrinterInfo::availablePrinterNames();
      if (!names.isEmpty()) device_->setPrinterName(names.front());
    }
    return *device_;
  }
  std::pair<int32_t, int32_t> SheetTwips() {
    // Whole points would move A4 by several twips; millimetres keep it (and inches) exact.
    const QRectF paper = Device().pageLayout().fullRect(QPageLayout::Millimeter);
    return {static_cast<int32_t>(std::lround(paper.width() * kTwipsPerMillimetre)),
            static_cast<int32_t>(std::lround(paper.height() * kTwipsPerMillimetre))};
  }
  void RemoveTemporary() {
    if (temporary_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(temporary_, ignored);
    temporary_.clear();
  }

  std::optional<std::string> pdfPath_;
  std::unique_ptr<QPrinter> device_;
  QPainter painter_;
  std::string temporary_;  // the PDF being written
};

}  // namespace

std::unique_ptr<Printer> MakeSystemPrinter() {
  return std::make_unique<QtPrinter>(std::nullopt);
}

std::unique_ptr<Printer> MakePdfFilePrinter(const std::string& path) {
  return std::make_unique<QtPrinter>(path);
}

}  // namespace platform::printing
