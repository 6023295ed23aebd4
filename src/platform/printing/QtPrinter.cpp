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

#include "platform/EndRequest.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "platform/printing/Printer.h"
#include "platform/qt/QtConvert.h"
#include "platform/toolkit/Dialogs.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/qt/QtPeers.h"

namespace platform::printing {
namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerMillimetre = kTwipsPerInch / 25.4;
constexpr const char* kPdfDialogTitle = "Print to a PDF file";

std::vector<std::string> Names(const QStringList& list) {
  std::vector<std::string> names;
  for (const QString& name : list) names.push_back(tk::qt::S(name));
  return names;
}

QWidget* WidgetOf(tk::Form* form) {
  auto* peer = form != nullptr ? dynamic_cast<tk::qt::WidgetPeer*>(form->GetPeer()) : nullptr;
  return peer != nullptr ? peer->Widget()->window() : nullptr;
}

// The file of a PDF document, asked for as the document begins; nullopt when the user gave it up.
std::optional<std::string> AskPdfFile(std::string& lastFolder) {
  tk::FileDialogRequest request;
  request.title = kPdfDialogTitle;
  request.filters = {{kPdfPrinterName, "*.pdf"}};
  request.defaultExtension = "pdf";
  request.overwritePrompt = true;
  request.initialFolder = lastFolder.empty() ? HomeFolder() : lastFolder;
  const tk::FileDialogResult chosen = tk::Dialogs().SaveFile(request);
  if (!chosen.accepted || chosen.files.empty() || chosen.files.front().empty()) return std::nullopt;
  lastFolder = std::filesystem::path(chosen.files.front()).parent_path().string();
  return chosen.files.front();
}

class QtPrinter : public Printer {
 public:
  // With a path, the one printer is a PDF file written there; without, the system's printers and a
  // PDF file asked for at each document.
  explicit QtPrinter(std::optional<std::string> pdfPath) : fixedPdfPath_(std::move(pdfPath)) {}
  ~QtPrinter() override { AbortDocument(); }

  std::vector<std::string> PrinterNames() override {
    std::vector<std::string> names = fixedPdfPath_ ? std::vector<std::string>{} : SystemNames();
    names.push_back(kPdfPrinterName);
    return names;
  }
  std::string DefaultPrinterName() override {
    if (fixedPdfPath_) return kPdfPrinterName;
    const std::string name = tk::qt::S(QPrinterInfo::defaultPrinterName());
    return name.empty() && SystemNames().empty() ? kPdfPrinterName : name;
  }
  bool SelectPrinter(const std::string& name) override {
    if (painter_.isActive()) return false;
    for (const std::string& known : PrinterNames()) {
      if (known != name) continue;
      if (name == kPdfPrinterName) {
        ToPdf();
      } else {
        pdf_ = false;
        Device().setOutputFileName(QString());  // back to the print service, no file
        Device().setPrinterName(tk::qt::Q(name));
      }
      return true;
    }
    return false;
  }
  std::string DeviceName() override {
    QPrinter& device = Device();
    return pdf_ ? kPdfPrinterName : tk::qt::S(device.printerName());
  }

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

  DocumentStart BeginDocument() override {
    if (painter_.isActive()) return DocumentStart::Refused;
    QPrinter& device = Device();
    device.setFullPage(true);  // the painter's origin at the paper's corner
    if (pdf_) {
      const std::optional<std::string> file = fixedPdfPath_ ? fixedPdfPath_ : AskPdfFile(lastFolder_);
      if (!file) return DocumentStart::Declined;
      pdfPath_ = *file;
      // Qt opens the file by its name, following a link: the name is one made ours first.
      temporary_ = MakeTemporaryBeside(pdfPath_);
      if (temporary_.empty()) return DocumentStart::Refused;
      device.setOutputFileName(tk::qt::Q(temporary_));
    }
    if (!painter_.begin(&device)) {
      RemoveTemporary();
      return DocumentStart::Refused;
    }
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    return DocumentStart::Begun;
  }
  bool NewPage() override { return painter_.isActive() && Device().newPage(); }
  bool EndDocument() override {
    if (!painter_.isActive()) return false;
    const bool ended = painter_.end();
    if (temporary_.empty()) return ended;
    // Over a file the document is on the disk before it takes the name; a new name loses nothing.
    const bool written = ended && TakeModeOfReplaced(temporary_, pdfPath_) &&
                         RenameIntoPlace(temporary_, pdfPath_, Durability::WhenReplacing);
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

  // As the toolkit's dialogs (tk::Dialogs()): not shown once the end is asked for, nobody would
  // answer it; one open when the end came is cancelled.
  bool ShowPrinterSettings(tk::Form* owner) override {
    if (painter_.isActive() || EndRequested()) return false;
    QPageSetupDialog dialog(&Device(), WidgetOf(owner));
    return dialog.exec() == QDialog::Accepted && !EndRequested();
  }

 private:
  static std::vector<std::string> SystemNames() { return Names(QPrinterInfo::availablePrinterNames()); }

  // Made at first use: the system's default printer (the first one when none is the default), or,
  // without one, the PDF file on A4.
  QPrinter& Device() {
    if (device_) return *device_;
    device_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!fixedPdfPath_ && device_->printerName().isEmpty()) {
      const QStringList names = QPrinterInfo::availablePrinterNames();
      if (!names.isEmpty()) device_->setPrinterName(names.front());
    }
    if (fixedPdfPath_ || device_->printerName().isEmpty()) {
      ToPdf();
      device_->setPageSize(QPageSize(QPageSize::A4));
    }
    return *device_;
  }
  void ToPdf() {
    pdf_ = true;
    Device().setOutputFormat(QPrinter::PdfFormat);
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

  std::optional<std::string> fixedPdfPath_;
  std::unique_ptr<QPrinter> device_;
  bool pdf_ = false;        // "PDF file" is the current printer
  std::string lastFolder_;  // where the last PDF file was chosen
  std::string pdfPath_;     // the PDF being written, and its temporary name
  std::string temporary_;
  QPainter painter_;
};

}  // namespace

std::unique_ptr<Printer> MakeSystemPrinter() {
  return std::make_unique<QtPrinter>(std::nullopt);
}

std::unique_ptr<Printer> MakePdfFilePrinter(const std::string& path) {
  return std::make_unique<QtPrinter>(path);
}

}  // namespace platform::printing
