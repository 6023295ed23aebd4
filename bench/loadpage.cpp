// loadpage FILE [OUT.png]: loads a picture file as the viewer loads a page into a cache slot, prints
// "code N WIDTHxHEIGHT" (with the placeholder's name when the page could not be decoded), writes
// what the slot holds to OUT.png when given, and exits 0 for a decoded page (code 2), 1 otherwise
// (2 for a wrong command line).
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <string>

#include "core/modMainStartState.h"
#include "imaging/modVisualFunctions.h"
#include "imaging/modXLibrary.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/PictureBox.h"
#include "ui/frmResources.h"

namespace {

const char* PlaceholderName(frmResources& resources, const tk::PictureRef& shown) {
  if (shown == resources.ImageFileNotValid.Picture()) return "ImageFileNotValid";
  if (shown == resources.ImageFileNotValidHEIC.Picture()) return "ImageFileNotValidHEIC";
  if (shown == resources.ImageFileNotValiddroskel.Picture()) return "ImageFileNotValiddroskel";
  return "";
}

bool SavePng(const tk::Bitmap32& picture, const char* path) {
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
  for (int y = 0; y < picture.Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < picture.Width(); ++x) row[x] = 0xFF000000u | picture.At(x, y);
  }
  return image.save(QString::fromLocal8Bit(path), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: loadpage FILE [OUT.png]\n");
    return 2;
  }
  // The placeholders' lettering needs fonts, not a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  modXLibrary::StartGdiPlus();
  modMainStart::OpenMode = modMainStart::OpenModes::Images;  // a list of picture files
  frmResources& resources = tk::FormOf<frmResources>();
  resources.pctCache.Load(1);
  tk::PictureBox& slot = resources.pctCache[1];

  modVisualFunctions::PageLoadOptions options;  // as the page-cache slot loads a page
  options.showErrors = true;
  options.applyFilters = true;
  const modVisualFunctions::PageLoadResult result =
      modVisualFunctions::LoadPage(slot, argv[1], "", modVisualFunctions::ForOpenDocument(options));
  int exitCode = 1;
  if (!result.found) {
    std::printf("not found\n");
  } else {
    const tk::PictureRef& picture = slot.Picture();
    const int width = picture ? picture->Width() : 0, height = picture ? picture->Height() : 0;
    std::printf("code %d %dx%d", result.code, width, height);
    if (result.code != modVisualFunctions::kDecoded) std::printf(" %s", PlaceholderName(resources, picture));
    std::printf("\n");
    exitCode = result.code == modVisualFunctions::kDecoded ? 0 : 1;
    if (argc == 3 && (!picture || !SavePng(*picture, argv[2]))) {
      std::fprintf(stderr, "loadpage: cannot write %s\n", argv[2]);
      exitCode = 1;
    }
  }
  std::fflush(stdout);
  modXLibrary::StopGdiPlus();
  tk::DestroyAllForms();
  return exitCode;
}
