/*
 * Takes pictures of the widgets behind a shown toolkit form and judges them by their pixels, and
 * asks the desktop for its caption metrics and fonts. The fixture's constructor shows frmLook and
 * processes the pending events, so the controls have widgets before a test body starts. A test
 * then sets properties on the toolkit controls, grabs the widgets through Shot and compares
 * colours. The destructor takes the forms down again.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "platform/toolkit/Look.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "support/PixelPlacing.h"
#include "support/QtApplication.h"

namespace {

using pmtest::kPx, pmtest::Place;

// A graphical button, a check box that takes the focus, a flat and a three-dimensional list and
// text box, and a flat bordered picture box holding another.
class frmLook : public tk::Form {
 public:
  // The members below are already built when this body runs. The frame is added to the form's
  // size, which leaves 300 by 200 pixels inside it. pctInside gets no place here; the border test
  // moves it for each case.
  frmLook() : Form("frmLook") {
    SetWidth(300 * kPx + FrameWidth());
    SetHeight(200 * kPx + FrameHeight());
    Place(cmdIcon, 10, 10, 40, 40);
    Place(chkFocus, 60, 10, 120, 24);
    Place(lstFlat, 10, 60, 80, 60);
    Place(lstRaised, 100, 60, 80, 60);
    Place(txtFlat, 10, 130, 80, 24);
    Place(txtRaised, 100, 130, 80, 24);
    chkFocus.SetCaption("Focus");
    cmdIcon.SetStyle(tk::vbButtonGraphical);
    lstFlat.SetAppearance(0);
    txtFlat.SetAppearance(0);
    Place(pctFrame, 200, 60, 60, 60);
    pctFrame.SetAppearance(0);
    pctFrame.SetBackColor(tk::RGB(200, 0, 0));
    pctInside.SetBorderStyle(0);
    pctInside.SetBackColor(tk::RGB(0, 200, 0));
  }
  tk::CommandButton cmdIcon{this, "cmdIcon"};
  tk::CheckBox chkFocus{this, "chkFocus"};
  tk::ListBox lstFlat{this, "lstFlat"};
  tk::ListBox lstRaised{this, "lstRaised"};
  tk::TextBox txtFlat{this, "txtFlat"};
  tk::TextBox txtRaised{this, "txtRaised"};
  tk::PictureBox pctFrame{this, "pctFrame"};
  // Its container is pctFrame, so its places count from that box. pctFrame has to stay declared
  // first, since members are built in order of declaration.
  tk::PictureBox pctInside{&pctFrame, "pctInside"};
};

class QtLookTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { pmtest::EnsureQtApplication(); }
  QtLookTest() {
    form.Show();
    QApplication::processEvents();
  }
  ~QtLookTest() override {
    tk::DestroyAllForms();
    // Widgets marked for later deletion go only when their events are delivered, and no event loop
    // runs between tests; sending them here keeps old widgets out of the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static QWidget* WidgetOf(const tk::Control& control) {
    auto* peer = dynamic_cast<tk::qt::WidgetPeer*>(control.GetPeer());
    return peer != nullptr ? peer->Widget() : nullptr;
  }
  static QImage Shot(const tk::Control& control) { return WidgetOf(control)->grab().toImage(); }

  frmLook& form = tk::FormOf<frmLook>();
};

TEST_F(QtLookTest, AGraphicalButtonShowsItsColourWhereItsPictureHasTheKeyColour) {
  tk::Bitmap32 picture;
  ASSERT_TRUE(picture.Allocate(26, 26, tk::kPictureKeyColor));
  // A 6 by 6 black square, pixels 10 to 15 both ways, in a picture otherwise of the key colour:
  // 676 - 36 = 640 pixels are to let the button through.
  for (int y = 10; y < 16; ++y)
    for (int x = 10; x < 16; ++x) picture.Row(y)[x] = 0x000000;
  form.cmdIcon.SetBackColor(tk::RGB(0, 200, 0));
  form.cmdIcon.SetPicture(tk::MakePicture(picture));

  const QImage shot = Shot(form.cmdIcon);
  int green = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const QColor pixel = shot.pixelColor(x, y);
      ASSERT_FALSE(pixel.red() > 200 && pixel.blue() > 200 && pixel.green() < 60) << x << "," << y;
      green += pixel.green() > 150 && pixel.red() < 80 && pixel.blue() < 80;
    }
  }
  EXPECT_GT(green, 26 * 26 / 2);  // the button's colour around and behind the black square
  // In a 40 pixel button a centred 26 pixel picture starts at (40 - 26) / 2 = 7, so pixel 20 is
  // picture pixel 13, inside the black square.
  const QColor centre = shot.pixelColor(shot.width() / 2, shot.height() / 2);
  EXPECT_LT(centre.lightness(), 40);
}

TEST_F(QtLookTest, AWindowWithHiddenFocusRectanglesDrawsNoFocusFrame) {
  QWidget* box = WidgetOf(form.chkFocus);
  // A widget has the focus only in an active window, so the hasFocus() check below depends on
  // this.
  QApplication::setActiveWindow(box->window());
  const QImage unfocused = Shot(form.chkFocus);
  // Focus moved by the keyboard, where the style draws focus frames.
  box->window()->setAttribute(Qt::WA_KeyboardFocusChange);
  box->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(box->hasFocus());
  const QImage shown = Shot(form.chkFocus);
  tk::SetFocusRectsHidden(form.hWnd(), true);
  const QImage hidden = Shot(form.chkFocus);
  tk::SetFocusRectsHidden(form.hWnd(), false);

  // Proves that a frame was drawn at all; without it the next comparison would also hold for a
  // style that draws none.
  EXPECT_NE(shown, unfocused);
  EXPECT_EQ(hidden, unfocused);
  EXPECT_EQ(Shot(form.chkFocus), shown);
}

TEST_F(QtLookTest, ControlsOfAppearanceZeroHaveOnePlainFrameLine) {
  struct Case {
    const char* name;
    tk::Control* flat;
    tk::Control* raised;
  };
  const Case cases[] = {{"list", &form.lstFlat, &form.lstRaised}, {"text", &form.txtFlat, &form.txtRaised}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage flat = Shot(*c.flat), raised = Shot(*c.raised);
    const int middle = flat.height() / 2;
    EXPECT_EQ(flat.pixelColor(0, middle), QColor(0, 0, 0));
    EXPECT_EQ(flat.pixelColor(flat.width() - 1, middle), QColor(0, 0, 0));
    EXPECT_EQ(flat.pixelColor(1, middle), raised.pixelColor(raised.width() / 2, middle));  // the inside at once
    EXPECT_NE(raised.pixelColor(0, middle), QColor(0, 0, 0));
  }
}

TEST_F(QtLookTest, TheDesktopTellsItsCaptionMetricsFontsAndFamilies) {
  const tk::DesktopMetrics metrics = tk::Screen::Metrics();
  EXPECT_GT(metrics.CaptionHeight, 0);
  EXPECT_GT(metrics.CaptionButtonWidth, 0);
  for (const tk::SystemFont* font : {&metrics.CaptionFont, &metrics.MessageFont}) {
    EXPECT_FALSE(font->Name.empty());
    EXPECT_GT(font->PointSize + font->PixelSize, 0);
    EXPECT_GE(font->Weight, 100);
  }
  EXPECT_TRUE(tk::Screen::FontInstalled("DejaVu Sans"));
  EXPECT_TRUE(tk::Screen::FontInstalled("arial"));  // through its stand-in
  EXPECT_FALSE(tk::Screen::FontInstalled("No Such Family"));
}

// A child larger than its bordered box, or lying over the border alone, leaves the border drawn.
TEST_F(QtLookTest, ABorderedBoxKeepsItsBorderUnderAChildThatReachesOverIt) {
  struct Case {
    const char* name;
    int x, y, width, height;
    bool insideGreen;
  };
  // The second child spans columns -5 to -1, so it covers no column inside the border; its height
  // of 58 is the box's 60 less a line at top and bottom.
  const Case cases[] = {
      {"over every side", -30, -30, 200, 200, true},
      {"over the left border alone", -5, 0, 5, 58, false},
      {"within the client area", 10, 10, 20, 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Place(form.pctInside, c.x, c.y, c.width, c.height);
    QApplication::processEvents();
    const QImage shot = Shot(form.pctFrame);
    ASSERT_EQ(shot.width(), 60);
    for (const QPoint edge : {QPoint(0, 30), QPoint(59, 30), QPoint(30, 0), QPoint(30, 59)})
      EXPECT_LT(shot.pixelColor(edge).lightness(), 40) << edge.x() << "," << edge.y();
    // Column 1 is the first inside the border: green where the child covers it, else the box's own
    // red.
    EXPECT_EQ(shot.pixelColor(1, 5).green() > 150, c.insideGreen);
  }
}

}  // namespace
