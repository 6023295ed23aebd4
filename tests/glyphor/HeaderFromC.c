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

/* The conversion record as C lays it out on this platform: the design's field order, with the
 * pointers at their natural alignment. */
#include <stddef.h>

_Static_assert(offsetof(glyphor_convert_params, l_guard) == 0, "guard first");
_Static_assert(offsetof(glyphor_convert_params, l_width) == 4, "width");
_Static_assert(offsetof(glyphor_convert_params, l_height) == 8, "height");
_Static_assert(offsetof(glyphor_convert_params, pl_pixels) == 16, "pixels");
_Static_assert(offsetof(glyphor_convert_params, d_grey_floor) == 24, "grey floor");
_Static_assert(offsetof(glyphor_convert_params, d_low_fraction) == 32, "low fraction");
_Static_assert(offsetof(glyphor_convert_params, d_high_fraction) == 40, "high fraction");
_Static_assert(offsetof(glyphor_convert_params, d_max_gain) == 48, "max gain");
_Static_assert(offsetof(glyphor_convert_params, d_contrast) == 56, "contrast");
_Static_assert(offsetof(glyphor_convert_params, l_use_colours) == 64, "use colours");
_Static_assert(offsetof(glyphor_convert_params, l_columns) == 68, "columns");
_Static_assert(offsetof(glyphor_convert_params, l_rows) == 72, "rows");
_Static_assert(offsetof(glyphor_convert_params, pl_out_colors) == 80, "out colours");
_Static_assert(offsetof(glyphor_convert_params, pl_out_color_index) == 88, "out colour indexes");
_Static_assert(offsetof(glyphor_convert_params, pl_out_chars) == 96, "out chars");
_Static_assert(sizeof(glyphor_convert_params) == 104, "record size");
_Static_assert(GLYPHOR_GUARD != 0x54524C31, "not the filter library's guard");
