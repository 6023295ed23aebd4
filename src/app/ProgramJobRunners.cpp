#include "app/ProgramJobRunners.h"

#include "containers/jobs/modCreateCompressedFile.h"
#include "containers/jobs/modExtractPages.h"
#include "printing/modPrint.h"

namespace containers {

void ProgramJobRunners::SaveCurrentPageToFolder(tk::ListBox& list, int16_t& first, int16_t& last) {
  modExtractPages::SaveCurrentPageToFolder(list, first, last);
}

modProcessProgress::CreateOutcome ProgramJobRunners::CreateZipArchive(tk::ListBox& list, const std::string& path) {
  return modCreateCompressedFile::CreateZipArchive(list, path);
}

modProcessProgress::CreateOutcome ProgramJobRunners::CreateRarArchive(tk::ListBox& list, const std::string& path,
                                                                      const std::string& rarProgram) {
  return modCreateCompressedFile::CreateRarArchive(list, path, rarProgram);
}

void ProgramJobRunners::PrintPages(tk::ListBox& list, int16_t& first, int16_t& last, int16_t& copies,
                                   int16_t& portrait, int16_t& centred, int16_t& zoom, int16_t onlyEven,
                                   int16_t onlyOdd, int16_t doublePages) {
  modPrint::PrintPages(list, first, last, copies, portrait, centred, zoom, onlyEven, onlyOdd, doublePages);
}

void InstallProgramJobRunners() {
  static ProgramJobRunners runners;
  core::HookSlot<modProcessProgress::JobRunners>::Install(&runners);
}

}  // namespace containers
