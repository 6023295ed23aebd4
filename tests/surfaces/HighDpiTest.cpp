#include <gtest/gtest.h>

#include <QFontInfo>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "ShownFormsTest.h"
#include "SurfaceTesting.h"
#include "platform/surface/TextMetrics.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/qt/QtApplication.h"
#include "platform/toolkit/qt/QtPeers.h"

namespace surftest {
namespace {

// A screen of 192 dpi, with Qt asked to scale everything by 2 as a user's desktop may. The program
// works in device pixels all the same: the dpi sets the twips per pixel and the fonts.
class HighDpiTest : public ShownFormsTest {
 protected:
  static void SetUpTestSuite() {
    static const std::string platform =
        "offscreen:configfile=" PELMORAD_SOURCE_DIR "/tests/surfaces/screen-192dpi.json";
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    setenv("QT_SCALE_FACTOR", "2", 1);
    static int argc = 1;
    static char name[] = "surfaces_hidpi_tests";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process, as the widgets' statics expect.
    static QApplication* app = tk::qt::OpenDisplay(argc, argv).release();
    ASSERT_NE(app, nullptr);
  }
};

// A page with a one-pixel checkerboard, and a label, on a hidden-until-shown window.
class frmPage : public tk::Form {
 public:
  frmPage() : Form("frmPage") {
    SetWidth(6000);
    SetHeight(4000);
    pctPage.SetBorderStyle(0);
    pctPage.SetScaleMode(tk::vbPixels);
    pctPage.SetAutoSize(true);
    pctPage.SetPicture(tk::MakePicture(Generated(64, 48, [](int x, int y) { return (x + y) % 2 ? 0xFFFFFFu : 0u; })));
    lblCaption.SetTop(pctPage.Height());
    lblCaption.SetCaption("Page 1");
  }
  tk::PictureBox pctPage{this, "pctPage"};
  tk::Label lblCaption{this, "lblCaption"};
};

TEST_F(HighDpiTest, TheScreenCountsDevicePixelsAtItsDpi) {
  EXPECT_EQ(tk::Screen::LogPixelsX(), 192);
  EXPECT_EQ(tk::Screen::TwipsPerPixelX(), 7.5);
  EXPECT_EQ(tk::Screen::TwipsPerPixelY(), 7.5);
  ASSERT_FALSE(tk::Screen::Monitors().empty());
  EXPECT_EQ(tk::Screen::Monitors().front().width, 1920);
  EXPECT_EQ(tk::Screen::Monitors().front().height, 1080);
  EXPECT_EQ(tk::Screen::Width(), 1920 * 7.5);
}

// At 100 % a page pixel is one screen pixel: the shown box is as many device pixels as the page,
// with no pixel doubled.
TEST_F(HighDpiTest, APagePixelIsOneScreenPixel) {
  frmPage& form = tk::FormOf<frmPage>();
  form.Show();
  EXPECT_EQ(form.pctPage.Width(), 64 * 7.5);
  QWidget* widget = WidgetOf(form.pctPage);
  ASSERT_NE(widget, nullptr);
  QImage shown = widget->grab().toImage();
  EXPECT_EQ(shown.devicePixelRatio(), 1.0);
  ASSERT_EQ(shown.size(), QSize(64, 48));
  int wrong = 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) wrong += (shown.pixel(x, y) & 0xFFFFFF) != ((x + y) % 2 ? 0xFFFFFFu : 0u);
  }
  EXPECT_EQ(wrong, 0);
}

// Fonts follow the dpi: 8.25 points are 22 pixels at 192 dpi, on the screen as in measurements.
TEST_F(HighDpiTest, FontsFollowTheScreensDpi) {
  frmPage& form = tk::FormOf<frmPage>();
  form.Show();
  QWidget* label = WidgetOf(form.lblCaption);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(QFontInfo(label->font()).pixelSize(), 22);
  EXPECT_NEAR(form.TextHeight("Ag") / 7.5, 2 * tk::MeasureText(form.Font(), "Ag", 96).height, 2);
}

}  // namespace
}  // namespace surftest
