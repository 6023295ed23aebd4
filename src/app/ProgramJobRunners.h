#pragma once

#include "containers/jobs/modProcessProgress.h"

// The printing of the program's deferred jobs, above the job store; extraction and creation are
// the store's own defaults.
namespace app {

class ProgramJobRunners : public modProcessProgress::JobRunners {
 public:
  void PrintPages(tk::ListBox& list, int16_t& first, int16_t& last, int16_t& copies, int16_t& portrait,
                  int16_t& centred, int16_t& zoom, int16_t onlyEven, int16_t onlyOdd, int16_t doublePages) override;
};

// Installs the program's runners for the rest of the run.
void InstallProgramJobRunners();

}  // namespace app
