/* The public header must stay plain C: this file is compiled as C and calls through it. */
#include "libs/tintrel/tintrel.h"

int32_t TintrelHalfTurnFromC(const int32_t* source, int32_t* destination) {
  return tintrel_Rotate(TINTREL_GUARD, TINTREL_ROTATE_HALF, 2, 1, source, destination);
}
