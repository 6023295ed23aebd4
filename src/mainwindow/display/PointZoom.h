#pragma once

#include <optional>

// A zoom step at the pointer as arithmetic, one direction at a time: where the point under the
// pointer lies in the viewport before the step, and the scroll-bar value that puts it there again
// afterwards. Lengths are twips; t is the screen's twips per pixel in that direction; the pointer
// is in the pixels of the page picture.
namespace mainwindow {

// The point's distance from the viewport's edge: t x pointer less the scrolled distance
// (value x scale), or, where the page fits (scale not above 0), plus the picture's own edge
// (Left or Top). Whole twips, halves to even.
double PointPlace(double t, double pointer, int barValue, double scale, double pictureEdge);

// The bar value that brings the point back to `place` once the zoom went from z0 to z1 (the point
// then lies pointer x z1 / z0 pixels into the picture), halves to even, within 0..max. Nothing
// where the page fits after the step (scale not above 0), which leaves that direction to the
// engine's placement, or where z0 is 0.
std::optional<int> BarValueKeepingPoint(double t, double pointer, double place, double z0, double z1, double scale,
                                        int max);

}  // namespace mainwindow
