/*
 * Keeps one process-wide hooks pointer, not owned here, and answers with a do-nothing object while
 * it is null.
 */
#include "containers/ArchiveHooks.h"

namespace containers {
namespace {

ArchiveHooks* installed = nullptr;

}  // namespace

ArchiveHooks& CurrentArchiveHooks() {
  static ArchiveHooks doNothing;
  return installed != nullptr ? *installed : doNothing;
}

void SetArchiveHooks(ArchiveHooks* hooks) {
  installed = hooks;
}

}  // namespace containers
