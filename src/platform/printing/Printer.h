#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/surface/Surface.h"

namespace tk {
class Form;
}

// The system's printers and the one the program prints to. Sizes and places are twips (1/1440
// inch) of the whole sheet, counted from the paper's corner: the printable area plays no part, so a
// picture that reaches into the printer's margin is cut there by the printer.
//
// One document at a time: BeginDocument, then pictures, NewPage between sheets, and EndDocument
// (nothing reaches the printer, or the file, before it) or AbortDocument (nothing is printed).
// Everything runs on the UI thread.
namespace platform::printing {

constexpr int kPortrait = 1;
constexpr int kLandscape = 2;

// How a document began: Refused by the printer (its service not running, a file that cannot be
// written), or Declined by the user, who gave up the file a PDF file printer asked for.
enum class DocumentStart { Begun, Refused, Declined };

class Printer {
 public:
  virtual ~Printer() = default;

  // The installed printers' names in the system's order, and the system's default ("" for none).
  virtual std::vector<std::string> PrinterNames() = 0;
  virtual std::string DefaultPrinterName() = 0;
  // Makes the named printer current; false (the current one kept) when no printer has that name.
  virtual bool SelectPrinter(const std::string& name) = 0;
  // The current printer ("" when none is installed).
  virtual std::string DeviceName() = 0;

  // The copies the printer makes of the document, and the orientation (kPortrait, kLandscape);
  // false when refused, the printer keeping its own.
  virtual bool SetCopies(int copies) = 0;
  virtual bool SetOrientation(int orientation) = 0;
  virtual int Orientation() = 0;
  // The whole sheet for the current orientation, rounded to whole twips.
  virtual int32_t Width() = 0;
  virtual int32_t Height() = 0;

  virtual DocumentStart BeginDocument() = 0;
  virtual bool NewPage() = 0;
  // False when the document could not be handed over: then nothing was printed.
  virtual bool EndDocument() = 0;
  virtual void AbortDocument() = 0;
  // The picture scaled smoothly into the rectangle; false when nothing could be painted.
  virtual bool PaintPicture(const tk::Bitmap32& picture, double x, double y, double width, double height) = 0;

  // The printer's own settings dialog over `owner`; true when the user accepted it.
  virtual bool ShowPrinterSettings(tk::Form* owner) = 0;
};

// The system's printers through its print service (CUPS), and after them always "PDF file", which
// writes each document to a file the user chooses when it begins (the toolkit's save dialog), as
// the printer that writes PDF files does on the platform the program comes from. The current one
// at first is the system's default printer, else its first, else "PDF file".
std::unique_ptr<Printer> MakeSystemPrinter();
// One printer, "PDF file", that writes each document to `path` without asking. Either PDF file
// printer writes through a temporary name, so an aborted or failed document leaves no file and an
// old one stays until the new one is whole, and keeps the old one's mode.
std::unique_ptr<Printer> MakePdfFilePrinter(const std::string& path);
constexpr const char* kPdfPrinterName = "PDF file";
// The environment variable that makes the program print to a PDF file at the path it holds.
constexpr const char* kPdfEnvironmentVariable = "PELMORAD_PRINT_PDF";

// The printer in force: an installed one, else (made at first use) the PDF file printer when the
// environment names a path, else the system's printers.
Printer& CurrentPrinter();
// Installs a printer (not owned); nullptr goes back to the default.
void SetPrinter(Printer* printer);

class ScopedPrinter {
 public:
  explicit ScopedPrinter(Printer& printer) { SetPrinter(&printer); }
  ~ScopedPrinter() { SetPrinter(nullptr); }
  ScopedPrinter(const ScopedPrinter&) = delete;
  ScopedPrinter& operator=(const ScopedPrinter&) = delete;
};

}  // namespace platform::printing
