#pragma once

#include <array>
#include <cstdint>

#include "libs/glyphor/State.h"

namespace glyphor {

struct DefaultGlyph {
  uint8_t code;  // Windows-1252
  GreyMap grey;
};

// The built-in glyphs: the mean grey of each sub-cell of a monospaced character drawn black on
// white, measured once. Fixed, so every machine chooses the same characters.
extern const std::array<DefaultGlyph, GLYPHOR_DEFAULT_GLYPHS> kDefaultGlyphs;

}  // namespace glyphor
