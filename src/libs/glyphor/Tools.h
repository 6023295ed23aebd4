#pragma once

#include <cstdint>
#include <string>

#include "libs/glyphor/State.h"

// The cache tools and the calibration dump. Nothing here takes the lock: callers run it inside
// State::Update or State::Inspect. Each refuses (false, nothing done) without a calibration or
// with 0 glyphs, except the dump, which works in any state.
namespace glyphor {

bool ForceCharCalibration(Calibration* calibration);
bool ForceColourCalibration(Calibration* calibration);
double CharCacheCoverage(const Calibration* calibration);
bool GetUsedChars(const Calibration* calibration, int32_t count, const int32_t* codes, int32_t* flags);

// The glyph calibration as source lines, each ending in CR LF.
std::string CalibrationSource(const Calibration* calibration);
// Writes text to path through a temporary file renamed into place, its data on the disk before
// the rename and the folder after it; false, with nothing left behind, when any step fails.
bool WriteFileReplacing(const char* path, const std::string& text);

}  // namespace glyphor
