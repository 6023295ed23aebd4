/*
 * Checks that a form's menus and scroll bars take their sizes and colours from a painter object,
 * and lose them when the painter is removed. FlatPainter answers with fixed sizes and flat
 * colours, so a test can compare exact geometry and single pixels. The form calls the painter
 * while it lays out, opens and draws its menus; the tests then read the Qt widgets reached through
 * the peers, and the painter's own notes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DemoForm.h"
#include "ToolkitFixture.h"
#include "platform/toolkit/MenuPainter.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "support/QtApplication.h"

namespace tktest {
namespace {

constexpr uint32_t kPainted = 0x0000FF, kPaintedSelected = 0x00FF00;  // pixels: blue, green

// Draws every item as one colour and measures it by its name; notes the drop-downs about to show.
class FlatPainter : public tk::MenuPainter {
 public:
  // Runs as a drop-down is about to open and marks its items there. A test therefore marks only
  // the title in the bar and still finds the items below it drawn by the painter.
  void InitMenuPopup(tk::Menu& menu) override {
    opened.push_back(menu.Name());
    for (tk::Menu* item : menu.Items()) item->SetOwnerDrawn(true);
  }
  bool MeasureItem(tk::MeasureItemRequest& request) override {
    request.width = 140;
    request.height = request.item->IsSeparator() ? 6 : 26;
    return true;
  }
  bool DrawItem(tk::DrawItemRequest& request) override {
    states.push_back(request.state);
    const uint32_t colour = request.state & tk::odsSelected ? kPaintedSelected : kPainted;
    // Fills the whole surface, so whichever point of an item a test samples has the one colour.
    std::fill_n(request.surface->Data(), request.surface->PixelCount(), colour);
    return true;
  }
  bool ScrollBarColor(uint32_t& color) override {
    color = tk::RGB(255, 0, 0);
    return true;
  }
  std::vector<std::string> opened;
  std::vector<int> states;
};

class OwnerDrawnMenus : public testing::Test {
 protected:
  static void SetUpTestSuite() { pmtest::EnsureQtApplication(); }
  ~OwnerDrawnMenus() override {
    tk::DestroyAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Menus have peers only while their form is shown, so call this and Action after Show(); the
  // result of the cast is used unchecked.
  static QMenu* DropDown(tk::Menu& menu) { return dynamic_cast<tk::qt::MenuPeer*>(menu.GetPeer())->DropDown(); }
  static QAction* Action(tk::Menu& menu) { return dynamic_cast<tk::qt::MenuPeer*>(menu.GetPeer())->Action(); }
  static QImage Grab(QWidget* widget) {
    // Runs pending layout and repaint events first, so that the picture shows the present state.
    QApplication::processEvents();
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
  // Drops the alpha byte, which is FF in this format: 0xFF0000FF becomes 0x0000FF and compares
  // equal to kPainted.
  static uint32_t PixelAt(const QImage& image, QPoint at) { return image.pixel(at) & 0x00FFFFFFu; }

  // Shared with the form, so its notes can still be read after the form has let it go.
  std::shared_ptr<FlatPainter> painter = std::make_shared<FlatPainter>();
  frmDemo& demo = tk::FormOf<frmDemo>();
};

TEST_F(OwnerDrawnMenus, APaintersItemsAreMeasuredAndDrawnByItInTheBarAndTheDropDowns) {
  demo.MenuArchivo.SetOwnerDrawn(true);
  demo.SetMenuPainter(painter);
  demo.SetMenuBackColor(tk::RGB(255, 0, 0), true);
  demo.Show();
  auto* peer = dynamic_cast<tk::qt::FormPeer*>(demo.GetPeer());
  QMenuBar* bar = peer->MenuBarWidget();
  EXPECT_EQ(bar->actionGeometry(Action(demo.MenuArchivo)).size(), QSize(140, 26));
  EXPECT_EQ(bar->sizeHint().height(), 26);
  EXPECT_TRUE(bar->styleSheet().isEmpty());

  QMenu* drop = DropDown(demo.MenuArchivo);
  // popup() returns at once, where exec() would block until the menu closes, so the open menu can
  // be measured here.
  drop->popup(QPoint(0, 0));
  QApplication::processEvents();
  EXPECT_EQ(painter->opened, std::vector<std::string>{"MenuArchivo"});
  // The shortcut is the painter's to draw: Qt adds no column for it.
  EXPECT_EQ(Action(demo.menuAbrir)->text().toStdString(), "&Abrir...");
  const QRect open = drop->actionGeometry(Action(demo.menuAbrir));
  EXPECT_EQ(open.height(), 26);
  EXPECT_EQ(drop->actionGeometry(Action(demo.menuSep)).height(), 6);
  const QImage shown = Grab(drop);
  EXPECT_EQ(PixelAt(shown, open.center()), kPainted);
  drop->hide();

  const QImage barShown = Grab(bar);
  EXPECT_EQ(PixelAt(barShown, bar->actionGeometry(Action(demo.MenuArchivo)).center()), kPainted);
  // The bar beside the items shows the menu colour.
  EXPECT_EQ(PixelAt(barShown, QPoint(bar->width() - 2, 10)), 0xFF0000u);
}

TEST_F(OwnerDrawnMenus, WithoutAPainterTheSameItemsArePlainAgain) {
  demo.MenuArchivo.SetOwnerDrawn(true);
  demo.menuAbrir.SetOwnerDrawn(true);
  demo.SetMenuPainter(painter);
  demo.Show();
  QMenuBar* bar = dynamic_cast<tk::qt::FormPeer*>(demo.GetPeer())->MenuBarWidget();
  // An empty pointer takes the painter away while the form is shown. The items keep their
  // owner-drawn mark, yet must get Qt's own size and their shortcut text back, and opening the
  // menu must leave the painter's list empty.
  demo.SetMenuPainter({});
  QApplication::processEvents();
  EXPECT_NE(bar->actionGeometry(Action(demo.MenuArchivo)).width(), 140);
  EXPECT_EQ(Action(demo.menuAbrir)->text().toStdString(), "&Abrir...\tCtrl+A");
  DropDown(demo.MenuArchivo)->popup(QPoint(0, 0));
  QApplication::processEvents();
  EXPECT_TRUE(painter->opened.empty());
  EXPECT_NE(DropDown(demo.MenuArchivo)->actionGeometry(Action(demo.menuAbrir)).height(), 26);
  DropDown(demo.MenuArchivo)->hide();
}

TEST_F(OwnerDrawnMenus, ThePaintersScrollBarColourFillsTheFormsScrollBars) {
  demo.Show();
  auto* bar = qobject_cast<QScrollBar*>(dynamic_cast<tk::qt::WidgetPeer*>(demo.VScroll1.GetPeer())->Widget());
  auto reddish = [](const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        count += c.red() > 150 && c.green() < 80 && c.blue() < 80;
      }
    return count;
  };
  // The count before the painter is set must be 0, or the red found afterwards would prove
  // nothing.
  EXPECT_EQ(reddish(Grab(bar)), 0);
  demo.SetMenuPainter(painter);
  // More than five full rows of red: too much for a stray line or an arrow's edge.
  EXPECT_GT(reddish(Grab(bar)), bar->width() * 5);  // the trough
}

}  // namespace
}  // namespace tktest
