/*
 * Prepares the language and resource window for the progress demonstrations, builds their
 * zero-padded page names and saves a window's screen area as a picture.
 */
#include "ProgressDemoSupport.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include "language/CLanguage.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "ui/frmResources.h"

namespace progressdemo {

void LoadProgram() {
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);  // English
  tk::Load(tk::FormOf<frmResources>());
}

std::string PageName(int page) {
  return std::string("Chapter 3 - The Lighthouse Keeper - page ") + (page < 10 ? "0" : "") + std::to_string(page) +
         ".jpg";
}

bool SaveWindow(const tk::Form& form, const QString& target) {
  auto* peer = dynamic_cast<tk::qt::WidgetPeer*>(form.GetPeer());
  if (peer == nullptr) return false;
  // The frame geometry includes title bar and borders; its screen coordinates serve as offsets
  // because window 0 stands for the whole screen.
  const QRect area = peer->Widget()->window()->frameGeometry();
  return QApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(target);
}

}  // namespace progressdemo
