/*
 * Passes the deferred page save on to modExtractPages and installs one static runner object, since
 * the slot receives its address.
 */
#include "containers/ProgramJobRunners.h"

#include "containers/modExtractPages.h"

namespace containers {

void ProgramJobRunners::SaveCurrentPageToFolder(tk::ListBox& list, int16_t& first, int16_t& last) {
  modExtractPages::SaveCurrentPageToFolder(list, first, last);
}

void InstallJobRunners() {
  static ProgramJobRunners runners;
  core::HookSlot<modProcessProgress::JobRunners>::Install(&runners);
}

}  // namespace containers
