#pragma once

#include <cstdint>

// What the spy stand-in of the filter library saw of the blend kernels, call by call. A test reads
// and resets it through the library's own tintrelspy_Record.
enum SpyKernel : int32_t { kSwapping, kRelativeBrightness, kFadeToColour, kPixelate, kModuleAndAngle, kDesaguelate };

struct SpyCall {
  SpyKernel kernel;
  int32_t guard;  // 0 for the polar tables, which take none
  double x;
  int32_t count, width, height, block, colour, turns, direction;
  int32_t first, second;  // the first pixel of each picture read
};

struct SpyRecord {
  int32_t refuse;  // not 0: every call answers 0 and writes nothing
  int32_t calls;
  SpyCall call[512];
};
