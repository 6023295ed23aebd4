// Shows the toolbar laid out on each side of a stand-in main window, on a light and a dark frame,
// and the password dialog with the common look, and saves pictures of them:
// look_demo <toolbar.png> <password.png>
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <string>
#include <utility>

#include "containers/frmPasswordInput.h"
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "platform/qt/QtConvert.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "support/MainWindowStandIn.h"
#include "ui/ToolbarLayout.h"
#include "ui/frmResources.h"

namespace {

constexpr int kGap = 10, kLabel = 22;

QImage Grab(const tk::Form& form) {
  // Pending layout and paint events run first, so the grab shows the finished window; a form
  // without a Qt peer yields a null image.
  QApplication::processEvents();
  auto* peer = dynamic_cast<tk::qt::WidgetPeer*>(form.GetPeer());
  return peer != nullptr ? peer->Widget()->grab().toImage() : QImage();
}

// The toolbar on one side, with slideshow and full screen on.
QImage ToolbarOn(pmtest::frmMainStandIn& main, const char* side, uint32_t frameColour) {
  frmResources& resources = tk::FormOf<frmResources>();
  modMainStart::AppConfig.Slot(108) = side;
  // The frame stays hidden while colours, icons and button sizes change; Form_Resize then lays it
  // out once it is visible again.
  main.frmControles.SetVisible(false);
  main.frmControles.SetBackColor(frameColour);
  // The two buttons lit by the previous call get their plain colour back here; cmdSig is not lit
  // in this function, so it serves as the reference.
  for (tk::CommandButton* button : main.ToolbarButtons()) button->SetBackColor(main.cmdSig.BackColor());
  resources.SetButtonIcons();
  const uint32_t lit = frmResources::GetColorActivado(main.cmdSig.BackColor());
  main.cmdAuto.SetBackColor(lit);
  main.cmdFullScreen.SetBackColor(lit);
  ui::ScaleToolbarButtons(main.Toolbar());
  main.frmControles.SetVisible(true);
  main.Form_Resize();
  return Grab(main);
}

void Caption(QPainter& painter, int x, int y, const QString& text) {
  painter.setPen(Qt::black);
  painter.drawText(QRect(x, y, 600, kLabel), Qt::AlignLeft | Qt::AlignVCenter, text);
}

bool SaveToolbars(const QString& target) {
  pmtest::frmMainStandIn& main = tk::FormOf<pmtest::frmMainStandIn>();
  ui::ScopedMainWindow installed(main);
  // The frame size is added so that the inner area comes to 600 * 15 by 540 * 15 form units
  // whatever the border.
  main.SetWidth(600 * 15 + main.FrameWidth());
  main.SetHeight(540 * 15 + main.FrameHeight());
  main.Shape1.SetBorderColor(tk::RGB(128, 128, 128));
  main.Show();
  modMainStart::ToolbarFixed = true;
  const std::pair<const char*, const char*> sides[] = {{"0", "left"}, {"1", "right"}, {"2", "top"}, {"3", "bottom"}};
  const std::pair<uint32_t, const char*> frames[] = {{tk::vbButtonFace, "light frame (button face)"},
                                                     {tk::RGB(30, 30, 34), "dark frame"}};
  QImage sheet;
  QPainter painter;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 2; ++column) {
      const QImage shot = ToolbarOn(main, sides[row].first, frames[column].first);
      // The first picture fixes the grid, and the painter can begin only once the sheet has a
      // size. A 600 by 540 picture gives 2 * 600 + 30 = 1230 by 4 * (540 + 22 + 10) + 10 = 2298
      // pixels.
      if (sheet.isNull()) {
        sheet = QImage(2 * shot.width() + 3 * kGap, 4 * (shot.height() + kLabel + kGap) + kGap, QImage::Format_RGB32);
        sheet.fill(QColor(255, 255, 255));
        painter.begin(&sheet);
      }
      const int x = kGap + column * (shot.width() + kGap), y = kGap + row * (shot.height() + kLabel + kGap);
      Caption(painter, x, y, QString("%1, %2").arg(sides[row].second, frames[column].second));
      painter.drawImage(x, y + kLabel, shot);
    }
  }
  painter.end();
  tk::Unload(main);
  return sheet.save(target);
}

// The dialog's client area under a strip that shows its icon and caption, as a title bar would.
bool SavePasswordDialog(const QString& target) {
  frmPasswordInput& dialog = tk::FormOf<frmPasswordInput>();
  dialog.SetCaption("Password");
  dialog.Show();
  const QImage shot = Grab(dialog);
  QImage sheet(shot.width() + 2 * kGap, shot.height() + 40 + 2 * kGap, QImage::Format_RGB32);
  sheet.fill(QColor(255, 255, 255));
  QPainter painter(&sheet);
  painter.fillRect(kGap, kGap, shot.width(), 40, QColor(220, 224, 232));
  // A dialog without an icon leaves that place in the strip blank.
  if (const tk::PictureRef& icon = dialog.Icon()) painter.drawImage(kGap + 4, kGap + 4, tk::qt::ToQImage(*icon));
  painter.setFont(tk::qt::ToQFont(dialog.Font()));
  // The text box is 22 high in a strip of 40, so 9 pixels above it centre it.
  Caption(painter, kGap + 44, kGap + 9, QString::fromStdString(dialog.Caption()));
  painter.drawImage(kGap, kGap + 40, shot);
  painter.end();
  tk::Unload(dialog);
  return sheet.save(target);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // QApplication has already taken its own options out of argv, so the two arguments that must
  // remain are the file names. Exit code 2 means a missing name, 1 a picture that could not be
  // saved.
  if (argc < 3) return 2;
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);  // English
  tk::Load(tk::FormOf<frmResources>());
  const bool saved = SaveToolbars(argv[1]) && SavePasswordDialog(argv[2]);
  // The forms' widgets have to be gone before app is destroyed.
  tk::DestroyAllForms();
  return saved ? 0 : 1;
}
