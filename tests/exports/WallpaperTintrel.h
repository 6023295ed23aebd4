#pragma once

#include <cstdint>

// What the wallpaper's stand-in libtintrel.so records of each call, in order.
enum WallpaperCallKind : int32_t { kRotate, kGreyScale, kBlackWhite, kBlackRGB, kWhiteRGB, kBrightness, kSmooth };

struct WallpaperCall {
  int32_t kind;
  int32_t guard;
  int32_t count;   // pixels (width x height for the turn and the smoothing)
  int32_t number;  // the turn's type, the colour or the smoothing's radius
  double x;        // the brightness, or the smoothing's weight
  int32_t mode;    // the smoothing's mode
  int32_t width, height;
};

struct WallpaperRecord {
  WallpaperCall call[16];
  int32_t calls;
  int32_t refuse;  // not 0: every call answers 0 (nothing done)
};
