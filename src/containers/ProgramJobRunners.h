#pragma once

#include "containers/modProcessProgress.h"

// What the program's deferred jobs run. Printing still does nothing here.
namespace containers {

class ProgramJobRunners : public modProcessProgress::JobRunners {
 public:
  void SaveCurrentPageToFolder(tk::ListBox& list, int16_t& first, int16_t& last) override;
  modProcessProgress::CreateOutcome CreateZipArchive(tk::ListBox& list, const std::string& path) override;
  modProcessProgress::CreateOutcome CreateRarArchive(tk::ListBox& list, const std::string& path,
                                                     const std::string& rarProgram) override;
};

// Installs the program's runners for the rest of the run.
void InstallProgramJobRunners();

}  // namespace containers
