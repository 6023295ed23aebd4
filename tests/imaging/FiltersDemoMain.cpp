// The sample comic's first page as the viewer loads it, before and after the page filters
// (margin crop, levels 3, saturation 8, sharpen "0"), side by side in one picture for a person to
// look at: filters_demo <comic.cbz> <filters.png>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <string>

#include "containers/modUnZIP.h"
#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "imaging/modVisualFunctions.h"
#include "language/CLanguage.h"
#include "platform/gdi/Blit.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"

namespace {

constexpr int kGap = 16;
constexpr uint32_t kBackground = 0x303030;

// Copies the sheet row by row into a Qt image. The file format follows from the path's extension.
bool Save(const tk::Bitmap32& sheet, const char* path) {
  QImage image(sheet.Width(), sheet.Height(), QImage::Format_RGB32);
  for (int y = 0; y < sheet.Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    // Page pixels carry a zero top byte, while Format_RGB32 expects 0xFF there.
    for (int x = 0; x < sheet.Width(); ++x) row[x] = 0xFF000000u | sheet.At(x, y);
  }
  return image.save(path);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  // Exit code 2 means missing arguments; 1 stands for any later failure.
  if (argc < 3) return 2;
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);
  modConfigValidation::ValidateConfig(modMainStart::AppConfig, {"DejaVu Sans", 0.5});
  // The mode, the archive kind and the file tag describe the open document, so they are set before
  // its pages are listed and loaded.
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  modMainStart::ArchiveKind = 1;
  modMainStart::FileList().SetTag(argv[1]);
  frmResources& resources = tk::FormOf<frmResources>();
  resources.pctCache.Load(1);
  tk::PictureBox& box = resources.pctCache[1];
  // The comic opened as the viewer opens it: its pages listed, the first one loaded.
  std::string info, presentation;
  if (!modUnZIP::ListZipImages(argv[1], resources.ListFilesToLoad, false, false, false, info, presentation, false,
                               -1) ||
      resources.ListFilesToLoad.ListCount() == 0)
    return 1;
  const std::string firstPage = resources.ListFilesToLoad.List(0);
  if (!modVisualFunctions::LoadPage(box, firstPage, argv[1], modVisualFunctions::ForOpenDocument({})).found) return 1;
  // Held here because the filters work on the box, which afterwards gives the filtered page.
  const tk::PictureRef before = box.Picture();

  auto& config = modMainStart::AppConfig;
  // Set only after the page has been loaded, so these values cannot affect the first picture.
  for (auto [slot, value] : {std::pair{290, "1"}, {232, "1"}, {87, "3"}, {88, "0"}, {89, "0"}, {212, "5"}, {216, "8"}})
    config.Slot(slot) = value;
  if (!modVisualFunctions::ApplyImageFilters(box, true)) return 1;
  const tk::PictureRef after = box.Picture();
  if (!before || !after) return 1;
  std::printf("%d x %d cropped to %d x %d\n", before->Width(), before->Height(), after->Width(), after->Height());

  tk::Bitmap32 sheet;
  // Three gaps across (left, middle, right) and two down. Pages 800 and 780 wide give 800 + 780 +
  // 48 = 1628.
  sheet.Allocate(before->Width() + after->Width() + 3 * kGap, std::max(before->Height(), after->Height()) + 2 * kGap,
                 kBackground);
  gdi::BitBlt(sheet, kGap, kGap, before->Width(), before->Height(), *before, 0, 0);
  // Starts after two gaps and the first page: at 832 for a page 800 wide.
  gdi::BitBlt(sheet, 2 * kGap + before->Width(), kGap, after->Width(), after->Height(), *after, 0, 0);
  const bool saved = Save(sheet, argv[2]);
  // The box belongs to a form, so this comes after its last use and while the application object
  // still exists.
  tk::DestroyAllForms();
  return saved ? 0 : 1;
}
