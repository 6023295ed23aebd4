// A stand-in libglyphor.so that counts calibrations, conversions and unloads, answers each
// calibration as the test says, and converts every cell to "x" in palette colour 1. The test reads
// and sets it through counting_Calls and counting_SetCalibrationResult.
#include "libs/glyphor/glyphor.h"

namespace {
int32_t calibrations = 0, conversions = 0, unloads = 0;
int32_t calibrationResult = 1;
}  // namespace

extern "C" {

GLYPHOR_EXPORT int32_t glyphor_TestLibrary(void) {
  return 1;
}

GLYPHOR_EXPORT int32_t glyphor_Unload(void) {
  ++unloads;
  return 1;
}

GLYPHOR_EXPORT int32_t glyphor_CalibrateDefaultChars(const int32_t*, const int32_t*, int32_t, const int32_t*, int32_t) {
  ++calibrations;
  return calibrationResult;
}

GLYPHOR_EXPORT int32_t glyphor_Convert(glyphor_convert_params params) {
  ++conversions;
  if (params.l_columns <= 0 || params.l_rows <= 0 || params.l_width != 3 * params.l_columns ||
      params.l_height != 5 * params.l_rows)
    return 0;
  for (int32_t i = 0; i < params.l_columns * params.l_rows; ++i) {
    params.pl_out_chars[i] = 'x';
    params.pl_out_colors[i] = 0x00FFFF;
    params.pl_out_color_index[i] = 1;
  }
  return 1;
}

GLYPHOR_EXPORT void counting_Calls(int32_t* calibrationCalls, int32_t* conversionCalls, int32_t* unloadCalls) {
  *calibrationCalls = calibrations;
  *conversionCalls = conversions;
  *unloadCalls = unloads;
}

GLYPHOR_EXPORT void counting_SetCalibrationResult(int32_t result) {
  calibrationResult = result;
}

}  // extern "C"
