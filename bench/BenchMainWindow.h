#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cstdint>

#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/frmMain.h"
#include "platform/surface/Surface.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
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
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  modMainStart::CurrentPage = {1, -1};
  main.ImageVisible.SetVisible(true);
  main.MenuVerAncho_Click();
}

// The registered benchmarks run with the resource window and the main window loaded, on Qt's
// offscreen display unless another is asked for, the screen 1920 x 1080, fits enlarging freely.
inline int RunWithMainWindow(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tk::FixedScreen screen;
  tk::SetScreenService(&screen);
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  modConfigValidation::ValidateConfig(modMainStart::AppConfig, {"DejaVu Sans", 0.5});
  modMainStart::AppConfig.Slot(70) = std::string("1");
  tk::Load(tk::FormOf<frmResources>());
  tk::Load(tk::FormOf<frmMain>());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tk::DestroyAllForms();
  tk::SetScreenService(nullptr);
  return 0;
}

}  // namespace benchmain
