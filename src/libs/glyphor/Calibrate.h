#pragma once

#include <cstdint>
#include <memory>

#include "libs/glyphor/State.h"

// Building a calibration from its arguments. Nothing here touches the process's state.
namespace glyphor {

// False for a request outside the limits of glyphor.h (counts, offsets, null arrays, a character
// cache above GLYPHOR_MAX_CHAR_CACHE entries).
bool IsValid(const CalibrationRequest& request);

// Level values and the level of every grey for n levels above offset o.
void BuildSubCellLevels(int32_t n, int32_t o, std::vector<uint8_t>& values, std::array<uint8_t, kGreys>& index);

// A full calibration with blank glyphs and empty caches; null when the request is invalid or
// memory runs out.
std::unique_ptr<Calibration> BuildCalibration(const CalibrationRequest& request);

}  // namespace glyphor
