// The exported C functions: thin wrappers over the state and the size arithmetic.
#include <string>

#include "libs/glyphor/Convert.h"
#include "libs/glyphor/Rescale.h"
#include "libs/glyphor/State.h"
#include "libs/glyphor/Tools.h"
#include "libs/glyphor/glyphor.h"

namespace {

constexpr int32_t kDone = 1;
constexpr int32_t kRefused = 0;

int32_t Result(bool done) {
  return done ? kDone : kRefused;
}

}  // namespace

extern "C" {

// Touches no state, so it answers the same with or without a calibration.
int32_t glyphor_TestLibrary(void) {
  return kDone;
}

int32_t glyphor_GetVersion(void) {
  return GLYPHOR_VERSION;
}

// Succeeds with nothing loaded too. Afterwards glyphor_Convert refuses until a new calibration is
// in place.
int32_t glyphor_Unload(void) {
  glyphor::TheState().Unload();
  return kDone;
}

int32_t glyphor_ComputeRescaleAndConvertSize(int32_t width, int32_t height, int32_t first_limit, int32_t second_limit,
                                             int32_t cell_width, int32_t cell_height, int32_t* out_sampling_width,
                                             int32_t* out_sampling_height, int32_t* out_columns, int32_t* out_rows) {
  // All four pointers are tested before the first write, so a refused call leaves the outputs
  // untouched.
  if (out_sampling_width == nullptr || out_sampling_height == nullptr || out_columns == nullptr ||
      out_rows == nullptr) {
    return kRefused;
  }
  // A size that cannot be used still answers 1, with four zeros, so callers must look at the
  // outputs. A 640 x 500 picture with limits 320 and 0 and cells of 8 x 16 gives 40 columns,
  // sampling width 120, 15 rows and sampling height 75.
  const glyphor::RescaleSize size =
      glyphor::ComputeRescaleAndConvertSize(width, height, first_limit, second_limit, cell_width, cell_height);
  *out_sampling_width = size.samplingWidth;
  *out_sampling_height = size.samplingHeight;
  *out_columns = size.columns;
  *out_rows = size.rows;
  return kDone;
}

// The levels and colours are copied into the calibration, so the caller may free its arrays once
// this returns.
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

// The lock is held for the whole conversion because it fills the shared caches, so simultaneous
// calls run one after another. The caller's buffers must stay valid until it returns.
int32_t glyphor_Convert(glyphor_convert_params params) {
  return Result(glyphor::TheState().Update(
      [&params](glyphor::Calibration* calibration) { return glyphor::Convert(calibration, params); }));
}

int32_t glyphor_ForceCharCalibration(void) {
  return Result(glyphor::TheState().Update(glyphor::ForceCharCalibration));
}

int32_t glyphor_ForceColourCalibration(void) {
  return Result(glyphor::TheState().Update(glyphor::ForceColourCalibration));
}

// Inspect hands over a const calibration, so measuring cannot fill the cache being measured.
double glyphor_GetCharCacheCoverage(void) {
  return glyphor::TheState().Inspect(glyphor::CharCacheCoverage);
}

int32_t glyphor_GetUsedChars(int32_t count, const int32_t* codes, int32_t* flags) {
  return Result(glyphor::TheState().Inspect([&](const glyphor::Calibration* calibration) {
    return glyphor::GetUsedChars(calibration, count, codes, flags);
  }));
}

int32_t glyphor_WriteCharCalibrationToFile(const char* path) {
  // The text is made under the lock; the file is written after it is released.
  const std::string text = glyphor::TheState().Inspect(glyphor::CalibrationSource);
  return Result(glyphor::WriteFileReplacing(path, text));
}

}  // extern "C"
