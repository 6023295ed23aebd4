#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/surface/Surface.h"

// A small painter for the program's icons: shapes in the coordinates of a design grid, painted in
// order (a later shape covers an earlier one), each pixel sampled 4 x 4 times so edges come out
// smooth. Colours are pixels, 0x00RRGGBB.
class IconCanvas {
 public:
  struct Point {
    double x, y;
  };

  // A canvas of size x size pixels on which a design grid of designSize units is drawn.
  IconCanvas(int size, double designSize);

  void Polygon(std::initializer_list<Point> points, uint32_t rgb);  // non-zero winding
  void Rect(double left, double top, double right, double bottom, uint32_t rgb);
  void FrameRect(double left, double top, double right, double bottom, double width, uint32_t rgb);
  void Circle(Point centre, double radius, uint32_t rgb);
  // A ring of the given line width; with from < to only the part between those angles (degrees,
  // clockwise from the right, as the y axis points down).
  void Ring(Point centre, double radius, double width, uint32_t rgb, double from = 0, double to = 0);
  // A line with round ends.
  void Line(Point a, Point b, double width, uint32_t rgb);
  // A polyline with round joints.
  void Lines(std::initializer_list<Point> points, double width, uint32_t rgb);

  // The picture over a background colour.
  tk::PictureRef Opaque(uint32_t background) const;
  // The picture with what is left uncovered in the toolkit's key colour (transparent on a button);
  // smooth edges are blended with `matte`, the colour the icon is expected to stand on.
  tk::PictureRef Keyed(uint32_t matte) const;

 private:
  struct Sample {
    uint32_t rgb = 0;
    bool covered = false;
  };
  template <class Inside>
  void Fill(double left, double top, double right, double bottom, uint32_t rgb, Inside inside);
  tk::PictureRef Resolve(uint32_t background, uint32_t matte, bool keyed) const;

  int size_;
  double scale_;
  std::vector<Sample> samples_;
};
