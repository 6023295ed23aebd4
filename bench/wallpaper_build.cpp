// wallpaper-build PAGE FOLDER: the wallpaper the cover trigger makes of a picture file, for a 3840 x
// 2160 screen with the grey palette, brightness 10 and smoothing radius 6: decoded as a page,
// brought down to the screen, filtered through the built tintrel and written as FOLDER's
// "pm_desktopimage.bmp" (set on a fake desktop). Prints the milliseconds it took; exits 1 when no
// file was written. --write-page=FILE writes a 6000 x 4000 photo-like page as a JPEG and ends.
#include <QGuiApplication>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <string>

#include "PhotoPage.h"
#include "core/modMainStartState.h"
#include "exports/modSetDesktop.h"
#include "imaging/modXLibrary.h"
#include "platform/desktop/Desktop.h"
#include "platform/libraries/TintrelLibrary.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "ui/frmResources.h"

int main(int argc, char** argv) {
  const std::string writePage = "--write-page=";
  if (argc == 2 && std::string(argv[1]).rfind(writePage, 0) == 0)
    return benchpages::PhotoPage(6000, 4000).save(QString::fromLocal8Bit(argv[1] + writePage.size()), "JPEG", 90) ? 0
                                                                                                                  : 1;
  if (argc != 3) {
    std::fprintf(stderr, "usage: wallpaper-build PAGE FOLDER | --write-page=FILE\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  tk::FixedScreen screen({{0, 0, 3840, 2160, true}});
  tk::SetScreenService(&screen);
  platform::TintrelLibrary built(platform::TintrelLibrary::kFileName, TINTREL_FOLDER);
  platform::ScopedTintrel useBuilt(built);
  const std::string folder = argv[2];
  platform::FileDesktop desktop(folder + "/desktop");
  platform::ScopedDesktop useDesktop(desktop);
  modXLibrary::StartGdiPlus();
  tk::FormOf<frmResources>();

  auto& config = modMainStart::AppConfig;
  config.ConfigFile.b_SetPath(folder + "/pelmorad.cfg", false, false);
  for (auto [slot, value] : {std::pair{337, "0"}, {338, "0"}, {339, "6"}, {340, "10"}, {341, "3"}, {343, "2"}})
    config.Slot(slot) = value;
  modMainStart::OpenMode = modMainStart::OpenModes::Images;
  modMainStart::FileList().AddItem(argv[1], -1);

  const auto start = std::chrono::steady_clock::now();
  modSetDesktop::UpdateAutoWallpaper(true, false);
  const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.0f\n", ms);
  modXLibrary::StopGdiPlus();
  tk::DestroyAllForms();
  return desktop.sets.size() == 1 ? 0 : 1;
}
