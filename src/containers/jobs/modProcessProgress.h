#pragma once

#include <cstdint>
#include <string>

#include "core/HookSlot.h"
#include "imaging/modVisualFunctions.h"

namespace tk {
class ListBox;
}

// The deferred jobs: extracting pages to a folder, creating a comic archive and printing. The
// dialog that collects a job's options stores it here; the command then shows the job's progress
// window modally, and that window runs the job at its first activation. One job of each kind is
// stored at a time; all three share the list of pages (the last store wins).
namespace modProcessProgress {

// What the creation of an archive came to.
enum class CreateOutcome { Built, Failed, Cancelled };

// What does the jobs' work. Extracting and creating are the program's own by default; printing
// sits above them and is installed at start, without it nothing is printed. Tests put fakes in
// their place to drive the progress windows without pages, the rar program or a printer.
class JobRunners {
 public:
  virtual ~JobRunners() = default;

  // Writes pages first to last of the list into the extraction folder, driving frmProgressExtract
  // (IniciarProgreso, AumentarProgreso, FinalizarProgreso) and stopping when its
  // m_bExtraccionCancelada is set.
  virtual void SaveCurrentPageToFolder(tk::ListBox& list, int16_t& first, int16_t& last);
  // Build a ZIP or RAR comic archive of the list's pages at `path`, driving frmProgressCreateCb
  // and stopping when its m_bCreacionCancelada is set. Built only for a complete archive.
  virtual CreateOutcome CreateZipArchive(tk::ListBox& list, const std::string& path);
  virtual CreateOutcome CreateRarArchive(tk::ListBox& list, const std::string& path, const std::string& rarProgram);
  // Prints the pages, driving frmProgressPrint and stopping when its m_bImpresionCancelada is set.
  virtual void PrintPages(tk::ListBox& /*list*/, int16_t& /*first*/, int16_t& /*last*/, int16_t& /*copies*/,
                          int16_t& /*portrait*/, int16_t& /*centred*/, int16_t& /*zoom*/, int16_t /*onlyEven*/,
                          int16_t /*onlyOdd*/, int16_t /*doublePages*/) {}
};

inline JobRunners& CurrentJobRunners() {
  return core::HookSlot<JobRunners>::Current();
}
using ScopedJobRunners = core::HookSlot<JobRunners>::Scoped;

// --- The job store ---
extern tk::ListBox* JobList;  // the pages of the job stored last; not owned
extern bool ExtractJobPending;
extern int16_t ExtractFirstPage, ExtractLastPage;  // 1-based
extern bool ExtractAutoClose;                      // the window closes itself after a job without error
// Set by the page preview's extract items around their call of the extract command: the page
// selected there is the one "the page shown" means.
struct PreviewExtractRequest {
  bool fromPreview = false;
  int16_t page = 0;
};
extern PreviewExtractRequest PreviewExtractPages;
extern bool PrintJobPending;
extern int16_t PrintFirstPage, PrintLastPage, PrintCopies, PrintPortrait, PrintCentred, PrintZoom;
extern int16_t PrintOnlyEven, PrintOnlyOdd, PrintDoublePages;
extern std::string CreateArchivePath;  // the chosen name: the writers replace a file there only when finished
extern bool CreateAsZip;               // ZIP, else RAR
extern std::string CreateRarProgram;
// The view an extraction's or a creation's improved pages are written with: the ASCII-art view and
// the colour improvement. The command that starts the job sets them from the main window's view.
struct JobView {
  bool ascii = false;
  bool normalColour = false;
  bool operator==(const JobView&) const = default;
};
extern JobView JobPageView;
// The job's view out of the main window's view settings (or any view with these two members).
template <class View>
JobView JobViewOf(const View& view) {
  return {.ascii = view.ascii, .normalColour = view.normalColour};
}
// How a job loads a page to write it again: filtered when `improve`, with the job's view, never
// turned by its EXIF orientation.
modVisualFunctions::PageLoadOptions JobPageLoad(bool improve);
// Whether the pages of `container` would come out improved with the job's view.
bool JobImprovementWanted(const std::string& container);

void SetExtractJob(tk::ListBox& list, int16_t first, int16_t last, bool autoClose);
void RunExtractJob();
void SetCreateCbJob(tk::ListBox& list, const std::string& archivePath, bool asZip, const std::string& rarProgram);
void RunCreateCbJob();
void SetPrintJob(tk::ListBox& list, int16_t first, int16_t last, int16_t copies, int16_t portrait, int16_t centred,
                 int16_t zoom, int16_t onlyEven, int16_t onlyOdd, int16_t doublePages);
// Prints, then counts the range in SessionImagesPrinted, also when the user stopped it.
void RunPrintJob();

}  // namespace modProcessProgress
