#pragma once

#include <cstdint>
#include <vector>

#include "libs/glyphor/glyphor.h"

// The calibration the program asks for: 3 levels in the outer rows and the first sub-cell of
// the second, 4 in the middle, darkest at and below 90, 13 colours as Windows colour references.
namespace glyphortest {

struct Levels {
  int32_t numDiv[GLYPHOR_SUBCELLS];
  int32_t offsetDiv[GLYPHOR_SUBCELLS];
};

inline Levels ProgramLevels() {
  Levels levels{};
  for (int32_t k = 0; k < GLYPHOR_SUBCELLS; ++k) {
    levels.numDiv[k] = (k >= 4 && k <= 11) ? 4 : 3;
    levels.offsetDiv[k] = 90;
  }
  return levels;
}

inline Levels UniformLevels(int32_t n, int32_t o) {
  Levels levels{};
  for (int32_t k = 0; k < GLYPHOR_SUBCELLS; ++k) {
    levels.numDiv[k] = n;
    levels.offsetDiv[k] = o;
  }
  return levels;
}

constexpr int32_t WindowsColour(int32_t r, int32_t g, int32_t b) {
  return (b << 16) | (g << 8) | r;
}

inline std::vector<int32_t> ProgramPalette() {
  return {WindowsColour(0, 0, 0),     WindowsColour(255, 255, 0), WindowsColour(255, 0, 255),
          WindowsColour(0, 255, 255), WindowsColour(0, 0, 255),   WindowsColour(0, 255, 0),
          WindowsColour(255, 0, 0),   WindowsColour(255, 128, 0), WindowsColour(255, 0, 128),
          WindowsColour(0, 255, 128), WindowsColour(0, 128, 255), WindowsColour(128, 255, 0),
          WindowsColour(128, 0, 255)};
}

// The program's size of the character cache: 3^7 x 4^8.
constexpr size_t kProgramCharCacheSize = 143327232;

}  // namespace glyphortest
