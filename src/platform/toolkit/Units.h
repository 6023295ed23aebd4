#pragma once

#include <cmath>

// Geometry is kept in twips (doubles) and turned into pixels only at the window edge.
namespace tk {

// Twips per pixel of the screen in force (1440 / logical dpi; 15 at 96 dpi and in tests).
double TwipsPerPixelX();
double TwipsPerPixelY();

// The largest width or height a control takes, as the system of the design allowed.
constexpr double kMaxExtentTwips = 245745.0;

// Whole pixels from twips, halves to even.
inline int TwipsToPixels(double twips, double twipsPerPixel) {
  return static_cast<int>(std::nearbyint(twips / twipsPerPixel));
}
inline int TwipsToPixelsX(double twips) {
  return TwipsToPixels(twips, TwipsPerPixelX());
}
inline int TwipsToPixelsY(double twips) {
  return TwipsToPixels(twips, TwipsPerPixelY());
}

// Scale modes of forms and picture boxes.
enum ScaleModes { vbUser = 0, vbTwips = 1, vbPoints = 2, vbPixels = 3 };

}  // namespace tk
