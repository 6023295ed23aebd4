/*
 * Carries the print dialog's choices from one opening to the next in global variables.
 * SavePrintSettings copies a dialog state into them; RestorePrintSettings copies them back,
 * looking the printer up again and checking the page range against the current document.
 * PrintSettingsSaved gates the way back: until a save sets it, a restore changes nothing, even
 * after ResetPrintRange has filled in its values.
 */
#include "printing/modPrint.h"

#include <charconv>

#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"

namespace modPrint {
namespace {

// Also the highest range mode, so it bounds the checks on save and restore.
constexpr int16_t kTypedList = 4;

// The text's whole number, blanks around it allowed.
bool ReadNumber(const std::string& text, int64_t& value) {
  constexpr const char* kBlanks = " \t";
  const size_t begin = text.find_first_not_of(kBlanks);
  if (begin == std::string::npos) return false;
  const char* first = text.data() + begin;
  const char* last = text.data() + text.find_last_not_of(kBlanks) + 1;
  const auto [stop, error] = std::from_chars(first, last, value);
  // Requiring the parse to stop at the end rejects text such as "12a"; a number too large for 64
  // bits fails through `error`.
  return error == std::errc() && stop == last;
}

// A saved page when it is a number below the page count, else `otherwise`.
std::string PageBelowCount(const std::string& saved, int32_t pageCount, const std::string& otherwise) {
  int64_t page = 0;
  // A last page equal to the count fails this test too, but its fallback is the same number: "10"
  // of 10 pages comes back as "10".
  return ReadNumber(saved, page) && page < pageCount ? saved : otherwise;
}

}  // namespace

bool PrintSettingsSaved = false;
std::string PrintSavedPrinter;
int16_t PrintSavedRangeMode = 0;
bool PrintSavedLandscape = false, PrintSavedCentre = false;
std::string PrintSavedZoom;
bool PrintSavedUseDouble = false;
std::string PrintSavedFrom, PrintSavedTo, PrintSavedCopies;
bool PrintSavedOddOnly = false, PrintSavedEvenOnly = false;
std::string PrintSavedPageList;
std::string PrintPairingMode;

void SavePrintSettings(const PrintDialogState& dialog) {
  // Must run before the flag is set: a first save with the box switched off then stores true, not
  // the initial false.
  if (!PrintSettingsSaved) PrintSavedUseDouble = true;
  PrintSettingsSaved = true;
  PrintSavedPrinter = dialog.printer;
  if (dialog.rangeMode >= 1 && dialog.rangeMode <= kTypedList) PrintSavedRangeMode = dialog.rangeMode;
  PrintSavedLandscape = dialog.landscape;
  PrintSavedCentre = dialog.centre;
  PrintSavedZoom = dialog.zoom;
  // A box switched off (single-page view) keeps the choice made while it was on.
  if (dialog.useDoubleEnabled) PrintSavedUseDouble = dialog.useDouble;
  PrintSavedFrom = dialog.from;
  PrintSavedTo = dialog.to;
  PrintSavedCopies = dialog.copies;
  PrintSavedOddOnly = dialog.oddOnly;
  PrintSavedEvenOnly = dialog.evenOnly;
  // Reads the stored mode, not the dialog's, so it must follow that assignment: with no option
  // selected (0), the earlier mode still decides.
  PrintPairingMode = PrintSavedRangeMode == kTypedList ? "0" : modMainStart::AppConfig.Slot(cfg::kPairingSlot);
  PrintSavedPageList = dialog.pageList;
}

bool RestorePrintSettings(PrintDialogState& dialog, int32_t pageCount) {
  if (!PrintSettingsSaved) return false;
  if (!dialog.printers.empty()) {
    // The first entry, then every equal one in turn: the last equal entry wins.
    dialog.printerIndex = 0;
    for (size_t i = 0; i < dialog.printers.size(); ++i) {
      if (dialog.printers[i] == PrintSavedPrinter) dialog.printerIndex = static_cast<int32_t>(i);
    }
    // With no equal entry the first printer is taken, and its text replaces the dialog's.
    dialog.printer = dialog.printers[static_cast<size_t>(dialog.printerIndex)];
  }
  if (PrintSavedRangeMode >= 1 && PrintSavedRangeMode <= kTypedList) dialog.rangeMode = PrintSavedRangeMode;
  dialog.landscape = PrintSavedLandscape;
  dialog.centre = PrintSavedCentre;
  dialog.zoom = PrintSavedZoom;
  dialog.useDouble = PrintSavedUseDouble;
  dialog.from = PageBelowCount(PrintSavedFrom, pageCount, "1");
  dialog.to = PageBelowCount(PrintSavedTo, pageCount, std::to_string(pageCount));
  dialog.copies = PrintSavedCopies;
  dialog.oddOnly = PrintSavedOddOnly;
  dialog.evenOnly = PrintSavedEvenOnly;
  dialog.pageList = PrintSavedPageList;
  return true;
}

// Leaves the printer, copies, range mode and odd/even choices as they were.
void ResetPrintRange() {
  PrintSavedUseDouble = true;
  PrintSavedZoom = "100";
  PrintSavedFrom = "1";
  PrintSavedTo = std::to_string(modMainStart::FileList().ListCount());
}

void ClearPrintSettings() {
  PrintSettingsSaved = false;
  PrintSavedPrinter.clear();
  PrintSavedRangeMode = 0;
  PrintSavedLandscape = PrintSavedCentre = false;
  PrintSavedZoom.clear();
  PrintSavedUseDouble = false;
  PrintSavedFrom.clear();
  PrintSavedTo.clear();
  PrintSavedCopies.clear();
  PrintSavedOddOnly = PrintSavedEvenOnly = false;
  PrintSavedPageList.clear();
  PrintPairingMode.clear();
}

}  // namespace modPrint
