// A picture box moved inside another and shown with UpdateNow, as the main window glides a page:
// what reaches the display, read back from the offscreen platform's backing store.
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
#include "support/QtApplication.h"

namespace {

constexpr double kPx = 15;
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

}  // namespace
