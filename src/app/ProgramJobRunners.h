#pragma once

#include "containers/modProcessProgress.h"

// What the program's deferred jobs run: extraction, creation and printing.
namespace containers {

class ProgramJobRunners : public modProcessProgress::JobRunners {
 public:
  void SaveCurrentPageToFolder(tk::ListBox& list, int16_t& first, int16_t& last) override;
  modProcessProgress::CreateOutcome CreateZipArchive(tk::ListBox& list, const std::string& path) override;
  modProcessProgress::CreateOutcome CreateRarArchive(tk::ListBox& list, const std::string& path,
                                                     const std::string& rarProgram) override;
  void PrintPages(tk::ListBox& list, int16_t& first, int16_t& last, int16_t& copies, int16_t& portrait,
                  int16_t& centred, int16_t& zoom, int16_t onlyEven, int16_t onlyOdd, int16_t doublePages) override;
};

// Installs the program's runners for the rest of the run.
void InstallProgramJobRunners();

}  // namespace containers
