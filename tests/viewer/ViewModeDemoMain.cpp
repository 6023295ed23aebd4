// Shows a tall page in the real main window at fit width (the vertical bar only), then after two
// zoom-in steps (both bars), and saves a picture of each for a person to look at:
// viewmode_demo <fit-width.png> <zoomed-in.png>
#include <QApplication>
#include <QImage>

#include "app/MainWindowHooks.h"
#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "mainwindow/frmMain.h"
#include "platform/gdi/Blit.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "ui/frmResources.h"
#include "viewer/ZoomGeometry.h"
#include "viewer/modViewMode.h"
#include "viewer/modViewerState.h"

namespace {

QImage Grab(const tk::Form& form) {
  QApplication::processEvents();
  auto* peer = dynamic_cast<tk::qt::WidgetPeer*>(form.GetPeer());
  return peer != nullptr ? peer->Widget()->grab().toImage() : QImage();
}

// A paper-coloured page with a frame and grey lines, so the scrolled part can be told apart.
tk::Bitmap32 DrawPage(int width, int height) {
  tk::Bitmap32 image;
  image.Allocate(width, height);
  gdi::FillRect(image, 0, 0, image.Width(), image.Height(), 0x303030);
  gdi::FillRect(image, 4, 4, image.Width() - 8, image.Height() - 8, 0xF4EFE2);
  const int margin = image.Width() / 12, line = image.Width() / 60 + 2;
  for (int y = margin, row = 0; y + line < image.Height() - margin; y += 2 * line, ++row) {
    const int length = (row % 7 == 6) ? image.Width() / 2 : image.Width() - 2 * margin;
    gdi::FillRect(image, margin, y, length, line, row % 14 == 0 ? 0x8A2020 : 0x707070);
  }
  return image;
}

// What the layout's callers do: show the picture in place of the placeholder.
void LayOut(frmMain& main, int32_t command) {
  viewer::ApplyViewMode(command);
  viewer::ZoomBusy = false;
  main.ImageVisible.SetVisible(true);
  tk::FormOf<frmResources>().ImageMousePointerAux.SetVisible(false);
  main.ImageVisible.Refresh();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) return 2;
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);  // English
  modConfigValidation::ValidateConfig(modMainStart::AppConfig, {"DejaVu Sans", 0.5});
  app::InstallMainWindowHooks();
  frmResources& resources = tk::FormOf<frmResources>();
  tk::Load(resources);
  frmMain& main = tk::FormOf<frmMain>();
  tk::Load(main);
  main.SetWidth(900 * 15 + main.FrameWidth());
  main.SetHeight(640 * 15 + main.FrameHeight());
  main.pctImageVisible.SetBackColor(tk::RGB(64, 64, 64));
  main.Show();

  // A page of 600 x 2400 pixels.
  resources.pctSourceComputeRatio.SetPicture(tk::MakePicture(DrawPage(600, 2400)));
  viewer::ShownPictures = {&resources.pctSourceComputeRatio, &resources.pctFreePicture};

  LayOut(main, viewer::kFitWidth);
  const bool first = Grab(main).save(argv[1]);
  LayOut(main, viewer::kZoomIn);
  LayOut(main, viewer::kZoomIn);
  const bool second = Grab(main).save(argv[2]);
  tk::DestroyAllForms();
  return first && second ? 0 : 1;
}
