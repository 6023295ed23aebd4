// Shows the rating dialog for a comic read to its end, as the program shows it, and saves a
// picture of it: ask_rating_demo <picture.png>
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/ConfigSlotNames.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "manager/frmAskRating.h"
#include "manager/modSearchCache.h"
#include "platform/Folders.h"
#include "platform/qt/QtConvert.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "ui/frmResources.h"

namespace {

constexpr int kGap = 10, kTitle = 30;

QImage Grab(const tk::Form& form) {
  QApplication::processEvents();
  auto* peer = dynamic_cast<tk::qt::WidgetPeer*>(form.GetPeer());
  return peer != nullptr ? peer->Widget()->grab().toImage() : QImage();
}

// A comic of three pages open at its last page, already rated "Good" in a store of its own.
void OpenReadComic(const std::string& folder) {
  std::filesystem::create_directories(folder);
  modMainStart::AppConfig.ConfigFile.b_SetPath(folder + "/pelmorad.cfg", false, true);
  modMainStart::AppConfig.Slot(cfg::kAskRatingSlot) = std::string("1");
  const std::string comic = folder + "/The Lighthouse Keeper - Chapter 3.cbz";
  std::ofstream(comic, std::ios::binary) << std::string(3000, 'c');
  modSearchCache::SetRating(5, comic, false);
  modMainStart::IFileList& pages = modMainStart::FileList();
  for (const char* page : {"01.jpg", "02.jpg", "03.jpg"}) pages.AddItem(page, -1);
  pages.SetTag(comic);
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  modMainStart::CurrentPage = {3, -1};
}

// The dialog's client area under a strip that shows its caption, as a title bar would.
bool SaveDialog(const QString& target) {
  frmAskRating& dialog = tk::FormOf<frmAskRating>();
  dialog.Show();
  const QImage shot = Grab(dialog);
  QImage sheet(shot.width() + 2 * kGap, shot.height() + kTitle + 2 * kGap, QImage::Format_RGB32);
  sheet.fill(QColor(255, 255, 255));
  QPainter painter(&sheet);
  painter.fillRect(kGap, kGap, shot.width(), kTitle, QColor(220, 224, 232));
  painter.setFont(tk::qt::ToQFont(dialog.Font()));
  painter.drawText(QRect(kGap + 8, kGap, shot.width() - 16, kTitle), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(dialog.Caption()));
  painter.drawImage(kGap, kGap + kTitle, shot);
  painter.end();
  tk::Unload(dialog);
  return sheet.save(target);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) return 2;
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);  // English
  tk::Load(tk::FormOf<frmResources>());
  const std::string folder = platform::SystemTempFolder() + "ask-rating-demo";
  OpenReadComic(folder);
  const bool saved = SaveDialog(argv[1]);
  tk::DestroyAllForms();
  std::filesystem::remove_all(folder);
  return saved ? 0 : 1;
}
