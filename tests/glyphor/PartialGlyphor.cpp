// Exports only the two functions without state, and reports a version of its own so a test can
// tell which library the loader found.
#include "libs/glyphor/glyphor.h"

extern "C" {

int32_t glyphor_TestLibrary(void) {
  return 1;
}

int32_t glyphor_GetVersion(void) {
  return 7;
}

}  // extern "C"
