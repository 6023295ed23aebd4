/*
 * Builds bitmaps, hands them to picture boxes and reads pixels back, so a test can tell whether a
 * composition happened and was exact. Solid or Pattern makes the pixels and Give makes them a
 * page; ShowSolidPage then prepares the shared viewer state and an empty main picture, which
 * ViewShows samples afterwards.
 */
#include "mainwindow/ComposeTesting.h"

#include "mainwindow/frmMain.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/modViewerState.h"

namespace composetest {

tk::Bitmap32 Solid(int width, int height, uint32_t rgb) {
  tk::Bitmap32 picture;
  picture.Allocate(width, height, rgb);
  return picture;
}

tk::Bitmap32 Pattern(int width, int height) {
  tk::Bitmap32 picture;
  picture.Allocate(width, height);
  // Each byte wraps at 256: pixel (1,0) is 0x25000D and (0,1) is 0x0B1D00. The multipliers 29 and
  // 13 are odd, so no colour repeats within 256 x 256 pixels.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.Row(y)[x] = static_cast<uint32_t>((x * 37 + y * 11) & 0xFF) << 16 |
                          static_cast<uint32_t>((y * 29) & 0xFF) << 8 | static_cast<uint32_t>((x * 13) & 0xFF);
  return picture;
}

void Give(tk::PictureBox& page, const tk::Bitmap32& picture) {
  page.SetScaleMode(tk::vbPixels);
  page.SetAutoSize(true);
  page.SetPicture(tk::MakePicture(picture));
}

std::string FirstDifference(const tk::Bitmap32& a, const tk::Bitmap32& b) {
  // Sizes come first, so the loops below never read outside `b`.
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return "sizes " + std::to_string(a.Width()) + "x" + std::to_string(a.Height()) + " and " +
           std::to_string(b.Width()) + "x" + std::to_string(b.Height());
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.At(x, y) != b.At(x, y)) return "pixel " + std::to_string(x) + "," + std::to_string(y);
  return "";
}

void ShowSolidPage(frmMain& main, uint32_t rgb) {
  constexpr int kSide = 67;
  tk::PictureBox& page = tk::FormOf<frmResources>().PictureImprimir[0];
  GiveSolid(page, kSide, kSide, rgb);
  viewer::ShownPictures = {&page, nullptr};
  main.ImageVisible.SetWidth(2 * kSide * tk::TwipsPerPixelX());
  main.ImageVisible.SetHeight(2 * kSide * tk::TwipsPerPixelY());
  // Emptied so that an earlier composition can't satisfy ViewShows.
  main.ImageVisible.SetPicture(nullptr);
}

bool ViewShows(frmMain& main, uint32_t rgb) {
  tk::PictureBox& view = main.ImageVisible;
  // Only the centre pixel is compared, and exactly.
  return view.Image().At(view.ClientWidthPixels() / 2, view.ClientHeightPixels() / 2) == rgb;
}

}  // namespace composetest
