// Shows a window's menus in each screen style with a drop-down open, and the screen-style dialog
// in the custom style and with its font picker open, and saves pictures of them:
// menus_demo <styles.png> <dialog.png>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

#include <memory>
#include <string>

#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "ui/CoolMenu.h"
#include "ui/MenuTestForm.h"
#include "ui/frmMainScreenStyle.h"
#include "ui/frmResources.h"

namespace {

// Styles 0 to 6; the names in SaveStyles are indexed by the same numbers.
constexpr int kGap = 10, kLabel = 22, kStyles = 7;

QImage Grab(QWidget* widget) {
  QApplication::processEvents();
  return widget->grab().toImage();
}

QWidget* WidgetOf(const tk::Form& form) {
  auto* peer = dynamic_cast<tk::qt::WidgetPeer*>(form.GetPeer());
  return peer != nullptr ? peer->Widget() : nullptr;
}

// Fills the entries that style 6 takes its colours from, as decimal text, so it has to run before
// that style is drawn.
void StyleCustomColours() {
  modMainStart::AppConfig.Slot(221) = std::to_string(0xE6F0FA);  // a pale blue menu
  modMainStart::AppConfig.Slot(222) = std::to_string(0xC8D2DC);
  modMainStart::AppConfig.Slot(223) = std::to_string(0x503214);
  modMainStart::AppConfig.Slot(22) = std::to_string(0x282828);
  modMainStart::AppConfig.Slot(224) = "DejaVu Serif";
  modMainStart::CustomMenuColours = {0x9A9A9A, 0xB4BEC8};
}

// The window with its File menu open below the bar, as one picture.
QImage MenusIn(int style, pmtest::frmMenus& window) {
  frmResources& resources = tk::FormOf<frmResources>();
  MenuStyler->SetMenuType(style, window, resources.GetLblFont(style), resources.GetpctIcon(style), tk::vbButtonFace,
                          true);
  QWidget* widget = WidgetOf(window);
  auto* bar = widget->findChild<QMenuBar*>();
  auto* drop = dynamic_cast<tk::qt::MenuPeer*>(window.mnuFile.GetPeer())->DropDown();
  const QRect item = bar->actionGeometry(drop->menuAction());
  // Activating the entry opens its drop-down as a window of its own, which a grab of the main
  // widget does not include; the two pictures are therefore taken separately and put together.
  bar->setActiveAction(drop->menuAction());
  QApplication::processEvents();
  const QImage shown = Grab(widget);
  const QImage menu = Grab(drop);
  // A visible drop-down is placed where it really opened. If it is not shown, it goes right under
  // its bar entry; QRect's bottom is the last row inside, so an entry on rows 0 to 19 puts it at
  // 20.
  const QPoint at = drop->isVisible() ? widget->mapFromGlobal(drop->pos()) : QPoint(item.left(), item.bottom() + 1);
  // Closed again so the next style starts from a closed menu.
  drop->hide();
  // Wide and high enough for a drop-down that reaches past the window: one 200 wide placed at 180
  // in a window of 340 needs 380.
  QImage sheet(std::max(shown.width(), at.x() + menu.width()), std::max(shown.height(), at.y() + menu.height()),
               QImage::Format_RGB32);
  sheet.fill(QColor(255, 255, 255));
  QPainter painter(&sheet);
  painter.drawImage(0, 0, shown);
  painter.drawImage(at, menu);
  return sheet;
}

bool SaveStyles(const QString& target) {
  auto& window = tk::FormOf<pmtest::frmMenus>();
  // A checked and a grayed item in the drop-down shown.
  tk::Menu onTop{&window.mnuFile, "mnuOnTopToo"}, fit{&window.mnuFile, "mnuFitToo"};
  // The form's own checked and grayed items are under mnuView, which is not opened here.
  onTop.SetCaption("Always on &top\tCtrl+T");
  onTop.SetChecked(true);
  fit.SetCaption("Fit && fill");
  fit.SetEnabled(false);
  window.SetWidth(340 * 15 + window.FrameWidth());
  window.SetHeight(170 * 15 + window.FrameHeight());
  window.Show();
  const char* names[kStyles] = {"0 Default", "1 Bat", "2 Spider", "3 Hulky", "4 Pinky", "5 Sky", "6 Custom"};
  QImage sheet;
  QPainter painter;
  for (int style = 0; style < kStyles; ++style) {
    const QImage shot = MenusIn(style, window);
    if (sheet.isNull()) {
      sheet =
          QImage(2 * (shot.width() + kGap) + kGap, 4 * (shot.height() + kLabel + kGap) + kGap, QImage::Format_RGB32);
      sheet.fill(QColor(255, 255, 255));
      painter.begin(&sheet);
    }
    // Two columns filled row by row: style 5 lands in column 1 of row 2, and the eighth cell stays
    // empty.
    const int x = kGap + (style % 2) * (shot.width() + kGap), y = kGap + (style / 2) * (shot.height() + kLabel + kGap);
    painter.setPen(Qt::black);
    painter.drawText(QRect(x, y, shot.width(), kLabel), Qt::AlignLeft | Qt::AlignVCenter, names[style]);
    painter.drawImage(x, y + kLabel, shot);
  }
  painter.end();
  tk::Unload(window);
  return sheet.save(target);
}

bool SaveDialog(const QString& target) {
  modMainStart::AppConfig.Slot(99) = "6";
  modMainStart::AppConfig.Slot(232) = "0";
  // Setting the type directly changes the style without converting any form's menus.
  MenuStyler->m_iType = 6;
  frmMainScreenStyle& dialog = tk::FormOf<frmMainScreenStyle>();
  dialog.Show();
  // Taken before ShowFont, which changes the same window.
  const QImage plain = Grab(WidgetOf(dialog));
  dialog.ShowFont();
  const QImage picker = Grab(WidgetOf(dialog));
  QImage sheet(plain.width() + picker.width() + 3 * kGap, std::max(plain.height(), picker.height()) + 2 * kGap,
               QImage::Format_RGB32);
  sheet.fill(QColor(255, 255, 255));
  QPainter painter(&sheet);
  painter.drawImage(kGap, kGap, plain);
  painter.drawImage(2 * kGap + plain.width(), kGap, picker);
  painter.end();
  tk::Unload(dialog);
  return sheet.save(target);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) return 2;
  AppLanguage.Init();
  AppLanguage.SetLanguageSelected(0);  // English
  tk::Load(tk::FormOf<frmResources>());
  StyleCustomColours();
  // Both Save functions dereference this global, so it has to exist before either runs.
  MenuStyler = std::make_shared<CoolMenu>();
  const bool saved = SaveStyles(argv[1]) && SaveDialog(argv[2]);
  tk::DestroyAllForms();
  // Released only after the forms, which can hold it as their menu painter.
  MenuStyler.reset();
  return saved ? 0 : 1;
}
