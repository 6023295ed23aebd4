#pragma once

#include "containers/modProcessProgress.h"

// The program's answers behind the deferred jobs' seam, installed at start.
namespace containers {

class ProgramJobRunners : public modProcessProgress::JobRunners {
 public:
  void SaveCurrentPageToFolder(tk::ListBox& list, int16_t& first, int16_t& last) override;
};

// Installs them for the rest of the run.
void InstallJobRunners();

}  // namespace containers
