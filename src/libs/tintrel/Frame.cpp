// The two exports that do no pixel work. Load and unload need nothing beyond the platform's
// start-up code, so the library has no entry routine of its own.
#include "libs/tintrel/tintrel.h"

extern "C" {

int32_t tintrel_TestLibrary(void) {
  return 1;
}

int32_t tintrel_GetVersion(void) {
  return TINTREL_VERSION;
}

}  // extern "C"
