/*
 * Draws the program's icons from shapes at the moment they are asked for. Each public function
 * sets up an IconCanvas with a design grid, paints back to front and returns the resolved picture:
 * keyed where the surroundings should show through, opaque where the caller or the icon supplies
 * the ground. Toolbar icons are chosen by number from a table of drawing functions that share one
 * signature and take their colours from a light or dark palette. The other icons use colours
 * passed in, fixed ones or the light palette.
 */
#include "ui/LookPictures.h"

#include <array>
#include <cmath>
#include <numbers>

#include "platform/surface/Colors.h"
#include "ui/IconCanvas.h"

namespace LookPictures {
namespace {

using P = IconCanvas::Point;

// Pixel colours of one icon set; `matte` is the kind of button colour the set stands on.
struct Palette {
  uint32_t ink, accent, paper, tint, matte;
};
// The light set has dark ink for light buttons and the dark set the reverse. Each matte should
// stay close to the real button colour, or the blended edges show as a rim.
constexpr Palette kLightSet{0x2D2D37, 0x1969D2, 0xFFFFFF, 0xBED7F5, 0xD2D2D2};
constexpr Palette kDarkSet{0xEBEBF0, 0x6EB4FF, 0x464A54, 0x3C5A82, 0x373737};

constexpr double kGrid = 26;  // the design grid of the toolbar icons

// An arrowhead whose tip is at `tip`, pointing along (dx, dy).
void ArrowHead(IconCanvas& c, P tip, double dx, double dy, double length, double halfWidth, uint32_t rgb) {
  // The direction may have any length except zero, which would divide by zero here. For tip (23,
  // 19.5), direction (1, 0), length 5 and half width 3.5, the base centre is (18, 19.5) and the
  // other corners are (18, 23) and (18, 16).
  const double norm = std::hypot(dx, dy);
  dx /= norm, dy /= norm;
  const P base{tip.x - dx * length, tip.y - dy * length};
  c.Polygon(
      {tip, {base.x - dy * halfWidth, base.y + dx * halfWidth}, {base.x + dy * halfWidth, base.y - dx * halfWidth}},
      rgb);
}

void Page(IconCanvas& c, double left, double top, double right, double bottom, const Palette& p) {
  c.Rect(left, top, right, bottom, p.paper);
  c.FrameRect(left, top, right, bottom, 1.4, p.ink);
}

void TextLines(IconCanvas& c, double left, double top, double right, int lines, uint32_t rgb) {
  // Lines are 1.2 thick and 3 apart: four from 8.5 start at 8.5, 11.5, 14.5 and 17.5 and end at
  // 18.7, which must still fit on the page.
  for (int i = 0; i < lines; ++i) c.Rect(left, top + i * 3, right, top + i * 3 + 1.2, rgb);
}

// The lens is painted first so that the ring covers its edge. The ring reaches 8.1 from the centre
// and the handle starts about 7.8 from it, so the two join without a gap.
void Magnifier(IconCanvas& c, const Palette& p, bool filledLens) {
  if (filledLens) c.Circle({11, 11}, 7, p.tint);
  c.Ring({11, 11}, 7, 2.2, p.ink);
  c.Line({16.5, 16.5}, {22, 22}, 3.6, p.ink);
}

void Next(IconCanvas& c, const Palette& p) {
  c.Rect(4, 10, 14, 16, p.accent);
  c.Polygon({{13, 4.5}, {22.5, 13}, {13, 21.5}}, p.accent);
}

// Next mirrored about x = 13, the middle of the grid; a change to one shape needs its mirror (26 -
// x) in the other.
void Previous(IconCanvas& c, const Palette& p) {
  c.Rect(12, 10, 22, 16, p.accent);
  c.Polygon({{13, 4.5}, {3.5, 13}, {13, 21.5}}, p.accent);
}

void Slideshow(IconCanvas& c, const Palette& p) {
  c.Ring({13, 13}, 9.5, 2, p.ink);
  c.Polygon({{10, 7.5}, {18.5, 13}, {10, 18.5}}, p.accent);
}

void FullScreen(IconCanvas& c, const Palette& p) {
  constexpr double w = 2.4;
  c.Lines({{4, 10}, {4, 4}, {10, 4}}, w, p.ink);
  c.Lines({{16, 4}, {22, 4}, {22, 10}}, w, p.ink);
  c.Lines({{22, 16}, {22, 22}, {16, 22}}, w, p.ink);
  c.Lines({{10, 22}, {4, 22}, {4, 16}}, w, p.ink);
  c.Rect(9, 9, 17, 17, p.accent);
}

void Previews(IconCanvas& c, const Palette& p) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // Squares of 5 on a pitch of 6.5 leave gaps of 1.5 and run from 4 to 22, which centres the
      // block on the 26-unit grid.
      const double x = 4 + column * 6.5, y = 4 + row * 6.5;
      c.Rect(x, y, x + 5, y + 5, row == 1 && column == 1 ? p.accent : p.ink);
    }
  }
}

void DoublePage(IconCanvas& c, const Palette& p) {
  Page(c, 2.5, 5, 13, 21.5, p);
  Page(c, 13, 5, 23.5, 21.5, p);
  TextLines(c, 5, 8.5, 10.5, 4, p.ink);
  TextLines(c, 15.5, 8.5, 21, 4, p.ink);
}

void DoublePagePairs(IconCanvas& c, const Palette& p) {
  Page(c, 4, 3, 13, 15, p);
  Page(c, 13, 3, 22, 15, p);
  // The shaft ends at 8 and 18, exactly where the bases of the two heads lie.
  c.Line({8, 19.5}, {18, 19.5}, 2, p.accent);
  ArrowHead(c, {23, 19.5}, 1, 0, 5, 3.5, p.accent);
  ArrowHead(c, {3, 19.5}, -1, 0, 5, 3.5, p.accent);
}

void FitPage(IconCanvas& c, const Palette& p) {
  c.FrameRect(3, 3, 23, 23, 1.4, p.ink);
  c.Rect(8, 5.5, 18, 20.5, p.accent);
  TextLines(c, 10, 9, 16, 3, p.paper);
}

void FitWidth(IconCanvas& c, const Palette& p) {
  c.Rect(3, 5, 5, 21, p.ink);
  c.Rect(21, 5, 23, 21, p.ink);
  c.Line({10, 13}, {16, 13}, 2.2, p.accent);
  ArrowHead(c, {6.5, 13}, -1, 0, 5, 4, p.accent);
  ArrowHead(c, {19.5, 13}, 1, 0, 5, 4, p.accent);
}

void OneToOne(IconCanvas& c, const Palette& p) {
  // Two figures 1, each a stem, a slanted flag and a foot; the dots between them make it read 1:1.
  for (double x : {5.0, 17.0}) {
    c.Rect(x + 1.5, 5, x + 4, 21, p.ink);
    c.Polygon({{x - 0.5, 8.5}, {x + 1.5, 5}, {x + 4, 5}, {x + 4, 7.5}, {x + 0.5, 10}}, p.ink);
    c.Rect(x - 0.5, 19, x + 6, 21, p.ink);
  }
  c.Circle({13, 10}, 1.5, p.accent);
  c.Circle({13, 16.5}, 1.5, p.accent);
}

void ZoomIn(IconCanvas& c, const Palette& p) {
  Magnifier(c, p, false);
  c.Line({7.5, 11}, {14.5, 11}, 2.2, p.accent);
  c.Line({11, 7.5}, {11, 14.5}, 2.2, p.accent);
}

void ZoomOut(IconCanvas& c, const Palette& p) {
  Magnifier(c, p, false);
  c.Line({7.5, 11}, {14.5, 11}, 2.2, p.accent);
}

void MagnifierMode(IconCanvas& c, const Palette& p) {
  Magnifier(c, p, true);
  // The lower corners lie about 5.7 from the lens centre, just within the ring's inner edge at
  // 5.9.
  c.Polygon({{6.5, 14.5}, {9.5, 9.5}, {12, 12.5}, {13.5, 10.5}, {15.5, 14.5}}, p.accent);
}

// Keeps its own three colours in both sets; the unnamed palette is there to match the table's
// signature. Later circles cover the earlier ones where they overlap.
void Filter(IconCanvas& c, const Palette&) {
  c.Circle({13, 9.5}, 6.2, 0xDC3C3C);
  c.Circle({9, 16}, 6.2, 0x3CAA50);
  c.Circle({17, 16}, 6.2, 0x3C6EDC);
}

void Transitions(IconCanvas& c, const Palette& p) {
  Page(c, 9, 3, 23, 18, p);
  // The front sheet is an ink shape with the accent laid 1.4 inside it, which leaves an outline;
  // the tinted corner goes last, over both.
  c.Polygon({{3, 8}, {17, 8}, {17, 18}, {12, 23}, {3, 23}}, p.ink);
  c.Polygon({{4.4, 9.4}, {15.6, 9.4}, {15.6, 17.4}, {11.4, 21.6}, {4.4, 21.6}}, p.accent);
  c.Polygon({{12, 23}, {12, 18}, {17, 18}}, p.tint);
}

void RotateClockwise(IconCanvas& c, const Palette& p) {
  const P centre{13, 14};
  constexpr double radius = 8, end = 405;  // from the left over the top to below the right
  // The arc stops at 393 degrees, 12 short of the tip, so its blunt end is hidden under the
  // arrowhead.
  c.Ring(centre, radius, 2.4, p.ink, 160, end - 12);
  const double a = end * std::numbers::pi / 180;
  const P tip{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
  // (-sin, cos) is the tangent in the direction of growing angles, clockwise on screen because y
  // points down. At 405 degrees, the same as 45, it points down and to the left.
  ArrowHead(c, tip, -std::sin(a), std::cos(a), 6, 4, p.ink);
  c.Rect(10.5, 11.5, 15.5, 16.5, p.accent);
}

void ReduceMargins(IconCanvas& c, const Palette& p) {
  c.Rect(8.5, 8.5, 17.5, 17.5, p.accent);
  ArrowHead(c, {13, 7}, 0, 1, 4.5, 4, p.ink);
  ArrowHead(c, {13, 19}, 0, -1, 4.5, 4, p.ink);
  ArrowHead(c, {7, 13}, 1, 0, 4.5, 4, p.ink);
  ArrowHead(c, {19, 13}, -1, 0, 4.5, 4, p.ink);
  c.FrameRect(2, 2, 24, 24, 1.2, p.ink);
}

using Drawing = void (*)(IconCanvas&, const Palette&);
// The order is the numbering DrawToolbarIcon takes: 1 is Next, 17 is ReduceMargins. Moving an
// entry changes which icon a number gives, and a list shorter than the array's size would leave
// null pointers to be called.
constexpr std::array<Drawing, 17> kToolbarIcons = {
    Next,     Previous, Slideshow, FullScreen,    Previews, DoublePage,  DoublePagePairs, FitPage,       FitWidth,
    OneToOne, ZoomIn,   ZoomOut,   MagnifierMode, Filter,   Transitions, RotateClockwise, ReduceMargins,
};

}  // namespace

tk::PictureRef DrawToolbarIcon(int k, bool darkSet) {
  // Numbers start at 1; others give a null picture.
  if (k < 1 || k > static_cast<int>(kToolbarIcons.size())) return nullptr;
  const Palette& palette = darkSet ? kDarkSet : kLightSet;
  IconCanvas canvas(kToolbarIconSize, kGrid);
  kToolbarIcons[k - 1](canvas, palette);
  return canvas.Keyed(palette.matte);
}

// `which` runs from 0 to 5: play, pause, back to start, on to end, quieter, louder. Other values
// give a null picture.
tk::PictureRef DrawMusicIcon(int which, uint32_t ink) {
  IconCanvas canvas(kMusicIconSize, 12);
  auto speaker = [&](double x) {
    canvas.Rect(x, 4.5, x + 2, 7.5, ink);
    canvas.Polygon({{x + 1.5, 4.5}, {x + 4.5, 2}, {x + 4.5, 10}, {x + 1.5, 7.5}}, ink);
  };
  switch (which) {
    case 0:
      canvas.Polygon({{3, 1.5}, {10.5, 6}, {3, 10.5}}, ink);
      break;
    case 1:
      canvas.Rect(2.5, 2, 5, 10, ink);
      canvas.Rect(7, 2, 9.5, 10, ink);
      break;
    case 2:
      canvas.Rect(1.5, 2, 3, 10, ink);
      canvas.Polygon({{10.5, 2}, {3, 6}, {10.5, 10}}, ink);
      break;
    case 3:
      canvas.Rect(9, 2, 10.5, 10, ink);
      canvas.Polygon({{1.5, 2}, {9, 6}, {1.5, 10}}, ink);
      break;
    case 4:
      speaker(1.5);
      canvas.Rect(7.5, 5.25, 11, 6.75, ink);
      break;
    case 5:
      // Stands one unit further left than in case 4 to make room for the plus, whose bars cross at
      // (9, 6).
      speaker(0.5);
      canvas.Rect(6.5, 5.25, 11.5, 6.75, ink);
      canvas.Rect(8.25, 3.5, 9.75, 8.5, ink);
      break;
    default:
      return nullptr;
  }
  return canvas.Keyed(0xE6E6E6);
}

// Nothing in this picture is transparent, so `background` has to be the colour the mark will stand
// on.
tk::PictureRef DrawCheckIcon(uint32_t mark, uint32_t background) {
  IconCanvas canvas(kCheckIconSize, 16);
  canvas.Lines({{3.5, 8.5}, {6.8, 11.8}, {12.8, 4.5}}, 2.6, mark);
  return canvas.Opaque(background);
}

tk::PictureRef DrawProgramIcon(int size) {
  constexpr uint32_t kTile = 0x23468C, kPaper = 0xFAFAF5, kEdge = 0xB4BED2, kRibbon = 0xF08C1E;
  IconCanvas canvas(size, 32);
  canvas.Polygon({{3, 9}, {15.2, 6.5}, {15.2, 26}, {3, 28}}, kPaper);
  canvas.Polygon({{16.8, 6.5}, {29, 9}, {29, 28}, {16.8, 26}}, kPaper);
  // The spine is 1.6 wide and fills the gap between the pages, 15.2 to 16.8. The ribbon follows so
  // that it lies over the right page.
  canvas.Line({16, 6.5}, {16, 26.5}, 1.6, kEdge);
  canvas.Polygon({{21, 4}, {25, 4}, {25, 15}, {23, 13}, {21, 15}}, kRibbon);
  return canvas.Opaque(kTile);
}

tk::PictureRef DrawPadlockIcon(int size, uint32_t background) {
  constexpr uint32_t kSteel = 0x6E7682, kBody = 0xE3A52C, kInk = 0x3C3224;
  IconCanvas canvas(size, 32);
  // 180 to 360 degrees is the upper half, as y points down. Its line spans 7.5 to 10.5 and 21.5 to
  // 24.5 at the ends, the same as the two legs below, and the body then covers the legs' lower
  // ends.
  canvas.Ring({16, 12}, 7, 3, kSteel, 180, 360);
  canvas.Rect(7.5, 11.5, 10.5, 16, kSteel);
  canvas.Rect(21.5, 11.5, 24.5, 16, kSteel);
  canvas.Rect(5, 15, 27, 29, kBody);
  canvas.FrameRect(5, 15, 27, 29, 1.2, kInk);
  canvas.Circle({16, 20.5}, 2.3, kInk);
  canvas.Rect(15, 21, 17, 25.5, kInk);
  return canvas.Opaque(background);
}

namespace {

// Returns the painted canvas unresolved so that both DrawPickerIcon overloads share one drawing. A
// value outside the listed icons leaves it blank.
IconCanvas PickerCanvas(PickerIcon icon, int size) {
  constexpr double kPickerGrid = 16;
  const Palette& p = kLightSet;
  IconCanvas canvas(size, kPickerGrid);
  switch (icon) {
    case PickerIcon::Up:
      canvas.Rect(6, 7, 10, 14, p.accent);
      ArrowHead(canvas, {8, 2}, 0, -1, 6, 6, p.accent);
      break;
    case PickerIcon::Down:
      canvas.Rect(6, 2, 10, 9, p.accent);
      ArrowHead(canvas, {8, 14}, 0, 1, 6, 6, p.accent);
      break;
    case PickerIcon::Add:
      canvas.Rect(2, 6.5, 9, 9.5, p.accent);
      ArrowHead(canvas, {14, 8}, 1, 0, 6, 5.5, p.accent);
      break;
    case PickerIcon::AddAll:
      // The first tip and the second base both lie at x = 9, so the heads follow each other
      // without overlapping.
      ArrowHead(canvas, {9, 8}, 1, 0, 6, 5.5, p.accent);
      ArrowHead(canvas, {15, 8}, 1, 0, 6, 5.5, p.accent);
      break;
    case PickerIcon::Remove:
      canvas.Line({4, 4}, {12, 12}, 2.6, p.ink);
      canvas.Line({12, 4}, {4, 12}, 2.6, p.ink);
      break;
    case PickerIcon::RemoveAll:
      canvas.Line({2, 4}, {9, 11}, 2.2, p.ink);
      canvas.Line({9, 4}, {2, 11}, 2.2, p.ink);
      canvas.Line({7, 5}, {14, 12}, 2.2, p.ink);
      canvas.Line({14, 5}, {7, 12}, 2.2, p.ink);
      break;
  }
  return canvas;
}

}  // namespace

tk::PictureRef DrawPickerIcon(PickerIcon icon, int size) {
  return PickerCanvas(icon, size).Keyed(kLightSet.matte);
}

tk::PictureRef DrawPickerIcon(PickerIcon icon, int size, uint32_t background) {
  return PickerCanvas(icon, size).Opaque(background);
}

tk::PictureRef DrawFolderIcon() {
  IconCanvas canvas(kFolderIconSize, 16);
  canvas.Polygon({{1, 3}, {6, 3}, {8, 5}, {15, 5}, {15, 14}, {1, 14}}, 0xC8962E);
  // The front panel covers the back from y = 7 down, leaving the darker tab and a strip above it.
  canvas.Polygon({{1, 7}, {15, 7}, {15, 14}, {1, 14}}, 0xF0C45A);
  return canvas.Keyed(tk::vbButtonFace);
}

}  // namespace LookPictures
