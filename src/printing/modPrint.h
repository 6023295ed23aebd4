#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::printing {
class Printer;
}
namespace tk {
class ListBox;
class PictureBox;
}  // namespace tk

// Printing the pages of a stored job: one page, or one double-page pair, per sheet. The rules that
// group pages into sheets and place a picture on its sheet are plain functions, which the print
// preview follows too. The print dialog's choices are kept here for the rest of the run.
// A job holds at most two pages and their sheet at a time (frmResources.PictureImprimir 0..2); a
// document the printer refuses ends it with "Nothing was printed: " and the printer's name.
namespace modPrint {

// --- The sheet rule and the position filter ---

// The pages of one sheet: `first` alone (second 0) or the pair first, second (list positions).
struct Sheet {
  int32_t first = 0;
  int32_t second = 0;
  bool operator==(const Sheet&) const = default;
};

// The sheet position `page` of the range from..to begins, by the pairing `pairing` ("0": (1,2),
// (3,4)...; "1": 1 alone, then (2,3), (4,5)...). A partner outside the range leaves a page alone.
Sheet SheetFor(int32_t page, int32_t from, int32_t to, const std::string& pairing);

// Whether the p-th position of the range (counted from 1) prints: even-only leaves out odd p,
// odd-only even p.
bool PassesFilter(int32_t position, bool evenOnly, bool oddOnly);

// The view's pair for the next page of a walk forward (second 0: the page alone), where the view
// shows some pages alone (its spread detection); empty where the pairing alone decides.
using ViewPairs = std::function<Sheet(int32_t askedPage)>;
// The view's pairs for its own page list, printed with `pairing`.
ViewPairs CurrentViewPairs(const std::string& pairing);

// The sheets of the range from..to in order, planned forward only as far as they are asked for:
// by the view's pairs when given, else by the sheet rule. A partner outside the range or on an
// earlier sheet leaves a page alone, so every page of the range is on exactly one sheet.
class SheetPlan {
 public:
  SheetPlan(int32_t from, int32_t to, std::string pairing, ViewPairs viewPairs = {});
  // Sheet `index` (0 the first); none past the last.
  std::optional<Sheet> At(size_t index);
  // The index of the sheet that holds `page`; none outside the range.
  std::optional<size_t> IndexOf(int32_t page);

 private:
  bool PlanOneMore();

  int32_t from_, to_;
  std::string pairing_;
  ViewPairs viewPairs_;
  std::vector<Sheet> sheets_;
};

// One step of a job: the position counter (pages, or sheets when printing pairs), the sheet it
// stands for and whether the filter lets it print.
struct PrintStep {
  int32_t position = 0;
  Sheet sheet;
  bool printed = false;
  bool operator==(const PrintStep&) const = default;
};
// The steps of the range from..to one after another, each planned when it is reached; every
// position of the range belongs to one step.
class PrintSteps {
 public:
  PrintSteps(int32_t from, int32_t to, bool evenOnly, bool oddOnly, bool doublePages, const std::string& pairing,
             ViewPairs viewPairs = {});
  std::optional<PrintStep> Next();

 private:
  SheetPlan plan_;
  int32_t from_, to_;
  bool evenOnly_, oddOnly_, doublePages_;
  int32_t position_ = 0;
};
// All the steps at once.
std::vector<PrintStep> PlanPrintJob(int32_t from, int32_t to, bool evenOnly, bool oddOnly, bool doublePages,
                                    const std::string& pairing, const ViewPairs& viewPairs = {});

// --- The placement rule ---

// Where a picture of natural size pw x ph goes on a sheet of W x H (all in twips): its own size
// when it fits inside, else fitted with its aspect kept; then times zoom / 100, fitted again when
// that outgrows the sheet; centred or at the corner.
struct Placement {
  double x = 0, y = 0, width = 0, height = 0;
};
Placement PlacePicture(double pw, double ph, double W, double H, bool centre, int32_t zoom);

// Paints the box's picture on the printer's current sheet by the placement rule, its natural size
// being the box's size in twips. A failure leaves the sheet as far as it was drawn.
void PaintPictureFit(platform::printing::Printer& printer, tk::PictureBox& picture, bool centre, int32_t zoom);

// --- A sheet's pictures, for the loop and the preview alike ---

// The page at `position` of `pages` (entry position - 1, the list's tag its container) loaded into
// a slot as the view loads it, whole, with its filters and turned by the turn-all items (not the
// page's own turn), errors not shown; false when it cannot be had.
bool LoadSheetPage(tk::PictureBox& slot, tk::ListBox& pages, int32_t position);
// A slot's picture let go and the slot shrunk to 1 x 1.
void EmptySlot(tk::PictureBox& slot);
// The sheet's picture in `target`: `first` alone, or beside `second` as the view pairs pages, on
// white.
void ComposeSheet(tk::PictureBox& first, tk::PictureBox* second, tk::PictureBox& target);

// --- The print loop ---

// What the loop tells while it prints: the progress window's calls and its cancel flag.
class PrintProgress {
 public:
  virtual ~PrintProgress() = default;
  virtual void IniciarProgreso(const std::string& name, int16_t count) = 0;
  virtual void AumentarProgreso(const std::string& name) = 0;
  virtual void FinalizarProgreso(bool error) = 0;
  // m_bImpresionCancelada.
  virtual bool Cancelled() = 0;
};

struct PrintJob {
  int32_t from = 1, to = 1;
  int32_t copies = 1;
  bool portrait = true;
  bool centre = false;
  int32_t zoom = 100;
  bool evenOnly = false, oddOnly = false;
  bool useDouble = false;  // pairs, when the double-page view is on as the job runs
};

// The job's pages of `pages` (entry i - 1 is position i, its tag the container) to `printer`, one
// document, through the resource window's print slots. A range of no page prints nothing; a
// document the printer refuses ends the job with a message naming the printer.
void PrintList(tk::ListBox& pages, const PrintJob& job, platform::printing::Printer& printer, PrintProgress& progress);

// The job runner's entry: the job to the current printer, reported to frmProgressPrint. The flags
// are true when not 0.
void PrintPages(tk::ListBox& pages, int16_t from, int16_t to, int16_t copies, int16_t portrait, int16_t centre,
                int16_t zoom, int16_t evenOnly, int16_t oddOnly, int16_t useDouble);

// --- The print dialog's choices, kept for the run ---

// What the dialog's controls hold, as the store saves and restores them.
struct PrintDialogState {
  std::vector<std::string> printers;       // cmbImpresoras' entries
  int32_t printerIndex = -1;               // its selection (restored)
  std::string printer;                     // its text (saved)
  int16_t rangeMode = 0;                   // Option1..Option4 selected: 1..4; 0 none
  bool landscape = false;                  // OptionHorizontal (OptionVertical is the other)
  bool centre = false;                     // chkCentrar not clear
  std::string zoom;                        // txtZoom
  bool useDoubleEnabled = true;            // chkUseDouble can be changed (the double-page view is on)
  bool useDouble = false;                  // chkUseDouble ticked
  std::string from, to, copies;            // txtDesde, txtHasta, txtNumeroCopias
  bool oddOnly = false, evenOnly = false;  // chkSoloImpares, chkSoloPares
  std::string pageList;                    // txtInputPages
};

extern bool PrintSettingsSaved;  // the dialog was closed at least once in this run
extern std::string PrintSavedPrinter;
extern int16_t PrintSavedRangeMode;
extern bool PrintSavedLandscape, PrintSavedCentre;
extern std::string PrintSavedZoom;
extern bool PrintSavedUseDouble;
extern std::string PrintSavedFrom, PrintSavedTo, PrintSavedCopies;
extern bool PrintSavedOddOnly, PrintSavedEvenOnly;
extern std::string PrintSavedPageList;
// The pairing the loop and the preview use: the view's (cfg::kPairingSlot) for a range, "0" for a typed
// list, whose positions are the list's.
extern std::string PrintPairingMode;

// The dialog's controls into the store, as it closes.
void SavePrintSettings(const PrintDialogState& dialog);
// The store into the dialog's controls for a document of `pageCount` pages: false, and nothing
// changed, before the first save. A first or last page that is not a number below the page count
// comes back as "1" or the page count.
bool RestorePrintSettings(PrintDialogState& dialog, int32_t pageCount);
// A new document: both pages of a pair, 100 %, the whole page list.
void ResetPrintRange();
// The store as the run starts (tests).
void ClearPrintSettings();

}  // namespace modPrint
