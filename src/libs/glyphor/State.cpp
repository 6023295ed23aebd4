/*
 * Keeps the current calibration and replaces it as a whole. Each new one is completed before the
 * lock is taken, so a slow build holds up no conversion and a failed one changes nothing.
 */
#include "libs/glyphor/State.h"

#include <utility>

#include "libs/glyphor/Calibrate.h"
#include "libs/glyphor/DefaultGlyphs.h"

namespace glyphor {

bool State::CalibrationStart(const CalibrationRequest& request) {
  std::unique_ptr<Calibration> calibration = BuildCalibration(request);
  if (calibration == nullptr) return false;
  Replace(std::move(calibration));
  return true;
}

bool State::CalibrateDefaultChars(const CalibrationRequest& request) {
  CalibrationRequest defaults = request;
  // The loop below writes one entry per built-in glyph, so the tables need this size whatever
  // count the caller gave.
  defaults.refcharsNum = GLYPHOR_DEFAULT_GLYPHS;
  std::unique_ptr<Calibration> calibration = BuildCalibration(defaults);
  if (calibration == nullptr) return false;
  GlyphTables& glyphs = calibration->glyphs;
  for (size_t i = 0; i < kDefaultGlyphs.size(); ++i) {
    glyphs._ppc_refchars_xgrey[i] = kDefaultGlyphs[i].grey;
    glyphs._pc_refchars[i] = kDefaultGlyphs[i].code;
  }
  Replace(std::move(calibration));
  return true;
}

void State::Unload() {
  Replace(nullptr);
}

void State::Replace(std::unique_ptr<Calibration> calibration) {
  {
    std::lock_guard lock(mutex_);
    calibration_.swap(calibration);
  }
  // The previous calibration's memory goes back outside the lock.
}

State& TheState() {
  // Constructed at the first call, which C++ makes thread-safe.
  static State state;
  return state;
}

}  // namespace glyphor
