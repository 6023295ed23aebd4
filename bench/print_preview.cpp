// print-preview PATH [ROUNDS]: opens PATH as the viewer opens its command line's path, then the
// print dialog (printing to a PDF file, A4) over its first page, and times the preview's redraw
// after a zoom change ("+" and "-" in turn, 50 % and 55 %), beside the page loader's load of the
// same page followed by one smooth scale (Qt's) to the size of the preview's picture. Prints the
// median milliseconds of each over ROUNDS rounds (9 by default) and their ratio. Exits 1 when
// nothing could be opened or drawn, 2 for a wrong command line.
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchOpen.h"
#include "imaging/modVisualFunctions.h"
#include "platform/printing/Printer.h"
#include "printing/frmPrint.h"
#include "printing/modPrint.h"
#include "viewer/PageWindow.h"
#include "viewer/ViewSettings.h"

namespace {

double MedianMs(int rounds, const std::function<void()>& round) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    round();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: print-preview PATH [ROUNDS]\n");
    return 2;
  }
  const int rounds = argc == 3 ? std::max(1, std::atoi(argv[2])) : 9;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchopen::ViewerRun run;
  if (!run.Open(argv[1], modMainStart::kLastPath)) return 1;
  const std::string pdf = modMainStart::TempFolder + "preview.pdf";
  const auto printer = platform::printing::MakePdfFilePrinter(pdf);
  platform::printing::ScopedPrinter printerInstalled(*printer);

  modMainStart::CurrentPage = {1, -1};  // as the page engine leaves it, the page on screen
  frmPrint& dialog = tk::FormOf<frmPrint>();
  tk::Load(dialog);
  dialog.txtZoom.SetText("50");
  bool up = true;
  const double redraw = MedianMs(rounds, [&] {
    (up ? dialog.cmdZoomMas : dialog.cmdZoomMenos).SetValue(true);
    up = !up;
  });
  const tk::PictureRef drawn = dialog.Imagen.Picture();
  if (!drawn || drawn == tk::FormOf<frmResources>().ImageFileNotValid.Picture()) return 1;
  const int width = drawn->Width(), height = drawn->Height();

  tk::ListBox& pages = tk::FormOf<frmResources>().ListFilesToLoad;
  tk::PictureBox& slot = tk::FormOf<frmResources>().PictureImprimir[0];
  const double peer = MedianMs(rounds, [&] {
    modVisualFunctions::LoadPageImage(slot, pages.List(0), pages.Tag(),
                                      modVisualFunctions::ForOpenDocument(viewer::WithViewSettings(
                                          {.applyFilters = true}, viewer::CurrentViewSettings(), true)));
    const tk::Bitmap32& page = *slot.Picture();
    const QImage view(reinterpret_cast<const uchar*>(page.Data()), page.Width(), page.Height(), page.Width() * 4,
                      QImage::Format_RGB32);
    const QImage scaled = view.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull()) std::fprintf(stderr, "no scaled picture\n");
    modPrint::EmptySlot(slot);
  });
  std::printf("preview picture: %d x %d pixels; median of %d rounds\n", width, height, rounds);
  std::printf("| preview redraw | load + Qt smooth scale | ratio |\n|---|---|---|\n");
  std::printf("| %.1f ms | %.1f ms | %.2f |\n", redraw, peer, redraw / peer);
  tk::Unload(dialog);
  std::filesystem::remove(pdf);
  return 0;
}
