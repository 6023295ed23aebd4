/*
 * Keeps the options of the deferred jobs in shared variables and starts the jobs from them. A Set
 * function stores the options, and the matching Run function later hands them to the current
 * JobRunners, whose default versions forward extraction and creation to their modules. JobList
 * serves all the jobs, so storing a second job before the first has run also changes the first
 * one's pages.
 */
#include "containers/jobs/modProcessProgress.h"

#include "containers/jobs/modCreateCompressedFile.h"
#include "containers/jobs/modExtractPages.h"
#include "core/modMainStartState.h"
#include "imaging/PageFilterArguments.h"

namespace modProcessProgress {

// The range arrives by reference but is passed on by value, so this runner leaves the stored range
// unchanged.
void JobRunners::SaveCurrentPageToFolder(tk::ListBox& list, int16_t& first, int16_t& last) {
  modExtractPages::SaveCurrentPageToFolder(list, first, last);
}

CreateOutcome JobRunners::CreateZipArchive(tk::ListBox& list, const std::string& path) {
  return modCreateCompressedFile::CreateZipArchive(list, path);
}

CreateOutcome JobRunners::CreateRarArchive(tk::ListBox& list, const std::string& path, const std::string& rarProgram) {
  return modCreateCompressedFile::CreateRarArchive(list, path, rarProgram);
}

tk::ListBox* JobList = nullptr;
bool ExtractJobPending = false;
int16_t ExtractFirstPage = 0, ExtractLastPage = 0;
bool ExtractAutoClose = false;
PreviewExtractRequest PreviewExtractPages;
bool PrintJobPending = false;
int16_t PrintFirstPage = 0, PrintLastPage = 0, PrintCopies = 0, PrintPortrait = 0, PrintCentred = 0, PrintZoom = 0;
int16_t PrintOnlyEven = 0, PrintOnlyOdd = 0, PrintDoublePages = 0;
std::string CreateArchivePath;
bool CreateAsZip = false;
std::string CreateRarProgram;
JobView JobPageView;

modVisualFunctions::PageLoadOptions JobPageLoad(bool improve) {
  // Only the filters depend on `improve`; the view's ASCII and colour settings are passed either
  // way.
  return modVisualFunctions::ForOpenDocument({.applyFilters = improve,
                                              .skipExif = true,
                                              .toAscii = JobPageView.ascii,
                                              .normalColour = JobPageView.normalColour});
}

bool JobImprovementWanted(const std::string& container) {
  return modVisualFunctions::ImprovementWanted(container, JobPageView.ascii);
}

void SetExtractJob(tk::ListBox& list, int16_t first, int16_t last, bool autoClose) {
  // Only the address is kept, so the list must live until the job has run.
  JobList = &list;
  ExtractFirstPage = first;
  ExtractLastPage = last;
  ExtractAutoClose = autoClose;
  ExtractJobPending = true;
}

void RunExtractJob() {
  if (JobList != nullptr) CurrentJobRunners().SaveCurrentPageToFolder(*JobList, ExtractFirstPage, ExtractLastPage);
  // Cleared after the runner returns, so the job still counts as pending while it works.
  ExtractJobPending = false;
}

void SetCreateCbJob(tk::ListBox& list, const std::string& archivePath, bool asZip, const std::string& rarProgram) {
  JobList = &list;
  CreateArchivePath = archivePath;
  CreateAsZip = asZip;
  CreateRarProgram = rarProgram;
}

void RunCreateCbJob() {
  // Without a stored list nothing runs. The runner's outcome is dropped here, as the progress
  // window has been told the result.
  if (JobList == nullptr) return;
  JobRunners& runners = CurrentJobRunners();
  if (CreateAsZip)
    runners.CreateZipArchive(*JobList, CreateArchivePath);
  else
    runners.CreateRarArchive(*JobList, CreateArchivePath, CreateRarProgram);
}

void SetPrintJob(tk::ListBox& list, int16_t first, int16_t last, int16_t copies, int16_t portrait, int16_t centred,
                 int16_t zoom, int16_t onlyEven, int16_t onlyOdd, int16_t doublePages) {
  JobList = &list;
  PrintFirstPage = first;
  PrintLastPage = last;
  PrintCopies = copies;
  PrintPortrait = portrait;
  PrintCentred = centred;
  PrintZoom = zoom;
  PrintOnlyEven = onlyEven;
  PrintOnlyOdd = onlyOdd;
  PrintDoublePages = doublePages;
  PrintJobPending = true;
}

void RunPrintJob() {
  if (JobList != nullptr) {
    // The runner gets the range by reference, and the count below reads the same variables
    // afterwards, so a runner that changes them changes the count. Pages 3 to 7 count as 5,
    // whatever the copies or the even and odd choice.
    CurrentJobRunners().PrintPages(*JobList, PrintFirstPage, PrintLastPage, PrintCopies, PrintPortrait, PrintCentred,
                                   PrintZoom, PrintOnlyEven, PrintOnlyOdd, PrintDoublePages);
  }
  PrintJobPending = false;
  // A range of no page prints nothing and counts nothing.
  if (PrintLastPage >= PrintFirstPage) modMainStart::SessionImagesPrinted += PrintLastPage - PrintFirstPage + 1;
}

}  // namespace modProcessProgress
