/* The public header must stay plain C: this file is compiled as C and calls through it. */
#include "libs/glyphor/glyphor.h"

int32_t GlyphorColumnsFromC(void) {
  int32_t sampling_width = 0;
  int32_t sampling_height = 0;
  int32_t columns = 0;
  int32_t rows = 0;
  if (glyphor_ComputeRescaleAndConvertSize(800, 1200, 640, 480, 8, 16, &sampling_width, &sampling_height, &columns,
                                           &rows) != 1) {
    return -1;
  }
  return columns;
}
