#pragma once

#include <algorithm>
#include <cmath>

// Geometry is kept in twips (doubles) and turned into pixels only at the window edge.
namespace tk {

// Twips per pixel of the screen in force (1440 / logical dpi; 15 at 96 dpi and in tests).
double TwipsPerPixelX();
double TwipsPerPixelY();
// The dots per inch that text is laid out for: the screen's.
inline double LayoutDpi() {
  return 1440.0 / TwipsPerPixelY();
}

// The largest width or height a control takes (16383 pixels at 15 twips per pixel); larger
// values are clamped to it.
constexpr double kMaxExtentTwips = 245745.0;

// Whole pixels from twips, halves to even. Positions may come from files: values beyond the int
// range stop at its ends and NaN gives 0, where a plain conversion would be undefined.
inline int TwipsToPixels(double twips, double twipsPerPixel) {
  double pixels = std::nearbyint(twips / twipsPerPixel);
  if (std::isnan(pixels)) return 0;
  return static_cast<int>(std::clamp(pixels, -2147483648.0, 2147483647.0));
}
inline int TwipsToPixelsX(double twips) {
  return TwipsToPixels(twips, TwipsPerPixelX());
}
inline int TwipsToPixelsY(double twips) {
  return TwipsToPixels(twips, TwipsPerPixelY());
}

// Scale modes of forms and picture boxes. Only twips and pixels are supported: the others are
// refused rather than taken for twips.
enum ScaleModes { vbUser = 0, vbTwips = 1, vbPoints = 2, vbPixels = 3 };
constexpr bool ScaleModeSupported(int mode) {
  return mode == vbTwips || mode == vbPixels;
}

}  // namespace tk
