// What picture boxes put on the display: one moved inside another and shown with UpdateNow, as the
// main window glides a page (read back from the offscreen platform's backing store), and a box's
// own paint.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <vector>

#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "support/PixelPlacing.h"
#include "support/QtApplication.h"

namespace {

using pmtest::kPx;
constexpr int kViewWidth = 120, kViewHeight = 80, kPageHeight = 600;

// A tall page in a view, as the main window holds it.
class frmGlide : public tk::Form {
 public:
  frmGlide() : Form("frmGlide") {
    SetWidth(kViewWidth * kPx + FrameWidth());
    SetHeight(kViewHeight * kPx + FrameHeight());
    pctView.SetBorderStyle(0);
    pctView.Move(0, 0, kViewWidth * kPx, kViewHeight * kPx);
    pctPage.SetBorderStyle(0);
    pctPage.Move(0, 0, kViewWidth * kPx, kPageHeight * kPx);
  }
  tk::PictureBox pctView{this, "pctView"};
  tk::PictureBox pctPage{&pctView, "pctPage"};
};

// Each row of the page its own colour.
uint32_t RowColour(int y) {
  return static_cast<uint32_t>((y & 0xFF) << 16 | (y >> 8) << 8 | 0x40);
}

// The rectangles painted on a widget.
class PaintRecorder : public QObject {
 public:
  std::vector<QRect> painted;

 protected:
  bool eventFilter(QObject* /*object*/, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted.push_back(static_cast<QPaintEvent*>(event)->rect());
    return false;
  }
};

QWidget* WidgetOf(const tk::Control& control) {
  return dynamic_cast<tk::qt::WidgetPeer*>(control.GetPeer())->Widget();
}

TEST(QtPictureMoveTest, AMovedPictureShowsItsPixelsShiftedAndPaintsOnlyWhatCameIntoView) {
  pmtest::EnsureQtApplication();
  frmGlide& form = tk::FormOf<frmGlide>();
  tk::Load(form);
  tk::Bitmap32& page = form.pctPage.Image();
  for (int y = 0; y < page.Height(); ++y)
    for (int x = 0; x < page.Width(); ++x) page.Row(y)[x] = RowColour(y);
  form.Show();
  QApplication::processEvents();

  PaintRecorder recorder;
  WidgetOf(form.pctPage)->installEventFilter(&recorder);
  const int step = 7;
  for (int k = 1; k <= 5; ++k) {
    form.pctPage.SetTop(-k * step * kPx);
    form.pctPage.UpdateNow();
  }
  WidgetOf(form.pctPage)->removeEventFilter(&recorder);
  ASSERT_EQ(recorder.painted.size(), 5U);
  for (const QRect& rect : recorder.painted) EXPECT_EQ(rect.height(), step);

  QWidget* window = WidgetOf(form)->window();
  const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
  const QPoint view = WidgetOf(form.pctView)->mapTo(window, QPoint(0, 0));
  for (int y = 0; y < kViewHeight; ++y) {
    const QRgb pixel = shown.pixel(view.x() + kViewWidth / 2, view.y() + y);
    ASSERT_EQ(pixel & 0xFFFFFF, RowColour(y + 5 * step)) << "view row " << y;
  }
  tk::DestroyAllForms();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A box paints every pixel of what it is asked to paint, the same pixels whatever was beneath:
// rendered over a stray colour it must equal what it gives over its own back colour.
TEST(QtPicturePaintTest, ABoxPaintsTheSamePixelsOverAnythingBeneath) {
  struct Case {
    const char* name;
    int borderStyle, appearance;
    int width, height;  // pixels, border included
    QRect painted;      // within the box; empty for all of it
  };
  const Case cases[] = {
      {"no border: the image covers the box", 0, 1, 40, 30, {}},
      {"flat border", 1, 0, 40, 30, {}},
      {"sunken border", 1, 1, 40, 30, {}},
      {"sunken border, a part at the edge", 1, 1, 40, 30, QRect(30, 5, 10, 25)},
      {"no room inside the border", 1, 1, 4, 4, {}},
  };
  pmtest::EnsureQtApplication();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmGlide& form = tk::FormOf<frmGlide>();
    tk::Load(form);
    tk::PictureBox& box = form.pctView;
    box.SetBorderStyle(c.borderStyle);
    box.SetAppearance(c.appearance);
    box.Move(0, 0, c.width * kPx, c.height * kPx);
    box.SetBackColor(tk::RGB(0x30, 0x60, 0xA0));
    tk::Bitmap32& image = box.Image();
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) image.Row(y)[x] = RowColour(y) ^ static_cast<uint32_t>(x * 0x0901);
    form.Show();
    QApplication::processEvents();

    QWidget* widget = WidgetOf(box);
    const QRegion region = c.painted.isEmpty() ? QRegion(widget->rect()) : QRegion(c.painted);
    auto render = [&](QColor beneath) {
      QImage target(widget->size(), QImage::Format_RGB32);
      target.fill(beneath);
      widget->render(&target, region.boundingRect().topLeft(), region, {});  // drawn in place
      return target;
    };
    const QImage overBack = render(QColor(0x30, 0x60, 0xA0));
    const QImage overStray = render(QColor(255, 0, 255));
    EXPECT_EQ(overBack.size(), QSize(c.width, c.height));
    int differing = 0;
    for (int y = 0; y < overBack.height(); ++y)
      for (int x = 0; x < overBack.width(); ++x)
        if (region.contains(QPoint(x, y)) && overStray.pixel(x, y) != overBack.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
    tk::DestroyAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
