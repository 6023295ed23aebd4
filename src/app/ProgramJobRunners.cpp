/*
 * Sends the print step of deferred jobs to modPrint, handing on the caller's own variables for
 * range, copies and layout. The runner is static because its slot keeps being used after
 * installation.
 */
#include "app/ProgramJobRunners.h"

#include "printing/modPrint.h"

namespace app {

void ProgramJobRunners::PrintPages(tk::ListBox& list, int16_t& first, int16_t& last, int16_t& copies, int16_t& portrait,
                                   int16_t& centred, int16_t& zoom, int16_t onlyEven, int16_t onlyOdd,
                                   int16_t doublePages) {
  modPrint::PrintPages(list, first, last, copies, portrait, centred, zoom, onlyEven, onlyOdd, doublePages);
}

void InstallProgramJobRunners() {
  static ProgramJobRunners runners;
  core::HookSlot<modProcessProgress::JobRunners>::Install(&runners);
}

}  // namespace app
