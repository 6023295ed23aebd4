// Shows a two-page spread as a page turn shows it, in the real main window at fit page with the
// gap, the spine shadow and the automatic background, and saves a picture of the window for a
// person to look at: spread_demo <spread.png>
#include <QApplication>
#include <QImage>
#include <array>
#include <span>

#include "app/MainWindowHooks.h"
#include "app/ResourceTimers.h"
#include "core/modConfigValidation.h"
#include "core/modMainStartState.h"
#include "imaging/PictureCache.h"
#include "language/CLanguage.h"
#include "mainwindow/frmMain.h"
#include "platform/gdi/Blit.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "ui/frmResources.h"
#include "viewer/modPageCache.h"
#include "viewer/modShowCachedPages.h"

namespace {

QImage Grab(const tk::Form& form) {
  QApplication::processEvents();
  auto* peer = dynamic_cast<tk::qt::WidgetPeer*>(form.GetPeer());
  return peer != nullptr ? peer->Widget()->grab().toImage() : QImage();
}

// A comic page on slate-blue paper: panels with a dark frame, some "speech" lines, and its page
// number at the outer corner. The paper is what the automatic background takes.
tk::Bitmap32 ComicPage(int number) {
  constexpr int kWidth = 900, kHeight = 1350, kMargin = 60, kFrame = 6;
  constexpr uint32_t kPaper = 0x4A5D7A, kInk = 0x151515;
  const uint32_t fills[] = {0xE9D8A6, 0x94D2BD, 0xEE9B00, 0xCA6702, 0x0A9396, 0xAE2012};
  tk::Bitmap32 page;
  page.Allocate(kWidth, kHeight, kPaper);
  const int rows = 3, gutter = 24;
  const int panelHeight = (kHeight - 2 * kMargin - (rows - 1) * gutter) / rows;
  for (int row = 0; row < rows; ++row) {
    const int y = kMargin + row * (panelHeight + gutter);
    const int columns = (row + number) % 2 == 0 ? 2 : 1;
    const int panelWidth = (kWidth - 2 * kMargin - (columns - 1) * gutter) / columns;
    for (int column = 0; column < columns; ++column) {
      const int x = kMargin + column * (panelWidth + gutter);
      gdi::FillRect(page, x, y, panelWidth, panelHeight, kInk);
      gdi::FillRect(page, x + kFrame, y + kFrame, panelWidth - 2 * kFrame, panelHeight - 2 * kFrame,
                    fills[(row * 2 + column + number) % 6]);
      for (int line = 0; line < 3; ++line)
        gdi::FillRect(page, x + 30, y + 30 + line * 26, panelWidth / 2 - line * 40, 12, 0xFAFAFA);
    }
  }
  const int cornerX = number % 2 == 1 ? kMargin : kWidth - kMargin - 40;
  for (int i = 0; i < number; ++i) gdi::FillRect(page, cornerX + i * 14, kHeight - 40, 8, 20, 0xFAFAFA);
  return page;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);  // English
  modConfigValidation::ValidateConfig(modMainStart::AppConfig, {"DejaVu Sans", 0.5});
  app::InstallMainWindowHooks();
  frmResources& resources = tk::FormOf<frmResources>();
  tk::Load(resources);
  app::BindResourceTimers(resources);
  frmMain& main = tk::FormOf<frmMain>();
  tk::Load(main);
  main.SetWidth(1100 * 15 + main.FrameWidth());
  main.SetHeight(760 * 15 + main.FrameHeight());
  main.Show();

  for (int i = 0; i < 2; ++i) {
    PictureCache& slot = viewer::PageCacheSlots[i];
    slot.Init(static_cast<int16_t>(i + 1));
    slot.mPictureData->SetPicture(tk::MakePicture(ComicPage(i + 2)));
    slot.mPagNumber = static_cast<int16_t>(i + 2);
  }
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  modMainStart::AppConfig.Slot(232) = "1";  // automatic background
  main.menuDoublePage.SetChecked(true);
  main.menudoublepagseparation.SetChecked(true);
  main.menudoublepagShadow.SetChecked(true);
  main.menuVerAmbos.SetChecked(true);  // fit page
  viewer::ShowCachedPages(0, 1, false, false, false, main.Settings());

  const bool saved = Grab(main).save(argv[1]);
  tk::DestroyAllForms();
  return saved ? 0 : 1;
}
