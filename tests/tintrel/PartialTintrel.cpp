// Exports only the two functions without pixel work, and reports a version of its own so a
// test can tell which library the loader found.
#include "libs/tintrel/tintrel.h"

extern "C" {

int32_t tintrel_TestLibrary(void) {
  return 1;
}

int32_t tintrel_GetVersion(void) {
  return 7;
}

}  // extern "C"
