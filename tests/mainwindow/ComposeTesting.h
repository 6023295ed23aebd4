#pragma once

#include <cstdint>
#include <string>

#include "platform/surface/Surface.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/Units.h"

class frmMain;

// Pages and pixels for the composer's tests: pages of one colour or of a pattern that tells every
// pixel apart, given to a picture box as its picture.
namespace composetest {

// The target's back colour (the same in both byte orders).
inline constexpr uint32_t kBack = 0x404040;

tk::Bitmap32 Solid(int width, int height, uint32_t rgb);
// Each pixel different from its neighbours, so a shifted or scaled copy shows.
tk::Bitmap32 Pattern(int width, int height);
void Give(tk::PictureBox& page, const tk::Bitmap32& picture);
inline void GiveSolid(tk::PictureBox& page, int width, int height, uint32_t rgb) {
  Give(page, Solid(width, height, rgb));
}
// Where two surfaces differ first, or "" when they hold the same pixels.
std::string FirstDifference(const tk::Bitmap32& a, const tk::Bitmap32& b);

// A shown page's colour, and the automatic back colour its border gives (a window colour).
inline constexpr uint32_t kShownPage = 0x204060, kShownPageBack = 0x604020;
// One page of colour `rgb` on screen as the page engine's first shown picture, 67 x 67 pixels (a
// border ring whose mean is exact), and the main window's picture twice its size with nothing
// composed in it yet.
void ShowSolidPage(frmMain& main, uint32_t rgb);
// The main window's picture holds the page of colour `rgb`: it was composed since.
bool ViewShows(frmMain& main, uint32_t rgb);

}  // namespace composetest
