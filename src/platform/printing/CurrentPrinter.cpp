#include <cstdlib>

#include "platform/printing/Printer.h"

namespace platform::printing {
namespace {

Printer* installed = nullptr;

Printer& DefaultPrinter() {
  // Made once and never destroyed: its Qt printer must not outlive the display application.
  static Printer* made = [] {
    const char* pdf = std::getenv(kPdfEnvironmentVariable);
    return (pdf != nullptr && *pdf != '\0' ? MakePdfFilePrinter(pdf) : MakeSystemPrinter()).release();
  }();
  return *made;
}

}  // namespace

Printer& CurrentPrinter() {
  return installed != nullptr ? *installed : DefaultPrinter();
}

void SetPrinter(Printer* printer) {
  installed = printer;
}

}  // namespace platform::printing
