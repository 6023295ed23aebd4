// The exported C functions: thin wrappers over the state and the size arithmetic.
#include "libs/glyphor/Rescale.h"
#include "libs/glyphor/State.h"
#include "libs/glyphor/glyphor.h"

namespace {

constexpr int32_t kDone = 1;
constexpr int32_t kRefused = 0;

int32_t Result(bool done) {
  return done ? kDone : kRefused;
}

}  // namespace

extern "C" {

int32_t glyphor_TestLibrary(void) {
  return kDone;
}

int32_t glyphor_GetVersion(void) {
  return GLYPHOR_VERSION;
}

int32_t glyphor_Unload(void) {
  glyphor::TheState().Unload();
  return kDone;
}

int32_t glyphor_ComputeRescaleAndConvertSize(int32_t width, int32_t height, int32_t first_limit, int32_t second_limit,
                                             int32_t cell_width, int32_t cell_height, int32_t* out_sampling_width,
                                             int32_t* out_sampling_height, int32_t* out_columns, int32_t* out_rows) {
  if (out_sampling_width == nullptr || out_sampling_height == nullptr || out_columns == nullptr ||
      out_rows == nullptr) {
    return kRefused;
  }
  const glyphor::RescaleSize size =
      glyphor::ComputeRescaleAndConvertSize(width, height, first_limit, second_limit, cell_width, cell_height);
  *out_sampling_width = size.samplingWidth;
  *out_sampling_height = size.samplingHeight;
  *out_columns = size.columns;
  *out_rows = size.rows;
  return kDone;
}

int32_t glyphor_CalibrationStart(const int32_t* num_div, const int32_t* offset_div, int32_t refchars_num,
                                 int32_t ref_color_num, const int32_t* ref_colors, int32_t inverted_colours) {
  return Result(glyphor::TheState().CalibrationStart(
      {num_div, offset_div, refchars_num, ref_color_num, ref_colors, inverted_colours}));
}

int32_t glyphor_CalibrateDefaultChars(const int32_t* num_div, const int32_t* offset_div, int32_t ref_color_num,
                                      const int32_t* ref_colors, int32_t inverted_colours) {
  return Result(glyphor::TheState().CalibrateDefaultChars(
      {num_div, offset_div, GLYPHOR_DEFAULT_GLYPHS, ref_color_num, ref_colors, inverted_colours}));
}

}  // extern "C"
