#pragma once

#include <QImage>
#include <cstdint>

#include "core/modMainStartState.h"
#include "mainwindow/frmMain.h"
#include "platform/surface/Surface.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/modViewerState.h"

// What the benchmarks of the hidden main window share: a page as Qt's image, and the window with
// a page on screen at fit width.
namespace benchmain {

constexpr double kTwips = 15;  // per pixel offscreen

inline QImage AsQImage(const tk::Bitmap32& page) {
  QImage image(page.Width(), page.Height(), QImage::Format_RGB32);
  for (int y = 0; y < page.Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < page.Width(); ++x) row[x] = 0xFF000000u | page.At(x, y);
  }
  return image;
}

// The window grown until its view is viewWidth x viewHeight pixels, the page in a cache slot and
// on screen, an archive open, fit width in force.
inline void ShowPageAtFitWidth(frmMain& main, const tk::Bitmap32& page, int viewWidth, int viewHeight) {
  frmResources& resources = tk::FormOf<frmResources>();
  modMainStart::ToolbarFixed = false;
  main.SetWindowState(tk::vbNormal);
  main.SetWidth(viewWidth * kTwips);
  main.SetHeight(viewHeight * kTwips);
  for (int round = 0; round < 3; ++round) {
    main.Form_Resize();
    main.SetWidth(main.Width() + viewWidth * kTwips - main.pctImageVisible.Width());
    main.SetHeight(main.Height() + viewHeight * kTwips - main.pctImageVisible.Height());
  }
  main.Form_Resize();
  tk::PictureBox& slot = resources.pctCache[0];
  slot.SetPicture(tk::MakePicture(page));
  slot.SetWidth(page.Width() * kTwips);
  slot.SetHeight(page.Height() * kTwips);
  slot.Image();
  viewer::ShownPictures = {&slot, &resources.pctFreePicture};
  modMainStart::OpenMode = 2;
  modMainStart::CurrentPage = {1, -1};
  main.ImageVisible.SetVisible(true);
  main.MenuVerAncho_Click();
}

}  // namespace benchmain
