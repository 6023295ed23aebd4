#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPaintEvent>
#include <QScreen>
#include <QWidget>

#include "ShownFormsTest.h"
#include "SurfaceTesting.h"
#include "SurfacesDemo.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Text.h"
#include "platform/qt/QtConvert.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "support/QtApplication.h"

namespace surftest {
namespace {

using tk::Bitmap32;

// With a display backend (offscreen in the test run): fonts, and boxes on screen.
class SurfacesQtTest : public ShownFormsTest {
 protected:
  static void SetUpTestSuite() { pmtest::EnsureQtApplication(); }
  static tk::FontSpec Font(const char* name, double size) {
    tk::FontSpec font;
    font.Name = name;
    font.Size = size;
    return font;
  }
};

TEST_F(SurfacesQtTest, TextIsDrawnInItsColourAndTheTopByteStaysClear) {
  Bitmap32 surface;
  surface.Allocate(120, 40, 0xFFFFFF);
  ASSERT_TRUE(gdi::TextOut(surface, 4, 4, "Hg", Font("Arial", 14), 0x0000FF));
  int blue = 0, touched = 0, topBytes = 0;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      uint32_t p = surface.At(x, y);
      blue += p == 0x0000FF;
      touched += p != 0xFFFFFF;
      topBytes += (p >> 24) != 0;
      if (p != 0xFFFFFF) {
        EXPECT_GE(x, 4) << "left of the text at row " << y;
      }
    }
  }
  EXPECT_GT(blue, 10);
  EXPECT_GT(touched, blue - 1);
  EXPECT_EQ(topBytes, 0);
  // Past the edges the text is clipped, not refused.
  EXPECT_TRUE(gdi::TextOut(surface, -30, 30, "clipped", Font("Arial", 14), 0));
  Bitmap32 empty;
  EXPECT_FALSE(gdi::TextOut(empty, 0, 0, "x", Font("Arial", 14), 0));
}

// Stacked accents reach far above the font's height: no pixel, however far, keeps Qt's top byte.
TEST_F(SurfacesQtTest, TallGlyphsLeaveNoTopByteSet) {
  std::string tall = "A";
  for (int i = 0; i < 20; ++i) tall += "\u0302";  // circumflexes, stacked upwards
  for (int i = 0; i < 20; ++i) tall += "\u0353";  // crosses below, stacked downwards
  Bitmap32 surface;
  surface.Allocate(80, 600, 0xFFFFFF);
  ASSERT_TRUE(gdi::TextOut(surface, 10, 290, tall, Font("Arial", 14), 0x000000));
  int topBytes = 0, touched = 0;
  for (uint32_t p : surface.Pixels()) {
    topBytes += (p >> 24) != 0;
    touched += (p & 0xFFFFFF) != 0xFFFFFF;
  }
  EXPECT_GT(touched, 0);
  EXPECT_EQ(topBytes, 0);
}

// Each line in its own colour; with a fixed advance the tenth character stands in the tenth cell of
// that width, not where the font's narrower advance would put it.
TEST_F(SurfacesQtTest, PolyTextDrawsEveryLineInItsColourOnAFixedAdvance) {
  Bitmap32 surface;
  surface.Allocate(300, 60, 0xFFFFFF);
  const gdi::PolyText lines[] = {{0, 0, "HHHHHHHHHH", 0xFF0000}, {0, 30, "HHHHHHHHHH", 0x0000FF}};
  ASSERT_TRUE(gdi::PolyTextOut(surface, lines, Font("Courier New", 14), 24));
  struct Ink {
    int first = -1, last = -1;
    bool exact = false;  // a pixel fully in the line's colour
  };
  auto inkOf = [&](int top, uint32_t colour) {
    Ink ink;
    for (int y = top; y < top + 30; ++y)
      for (int x = 0; x < surface.Width(); ++x) {
        const uint32_t p = surface.At(x, y);
        if (p == 0xFFFFFF) continue;
        if (ink.first == -1 || x < ink.first) ink.first = x;
        ink.last = std::max(ink.last, x);
        ink.exact = ink.exact || p == colour;
      }
    return ink;
  };
  for (const auto& [top, colour] : {std::pair{0, 0xFF0000u}, std::pair{30, 0x0000FFu}}) {
    SCOPED_TRACE(top);
    const Ink ink = inkOf(top, colour);
    EXPECT_TRUE(ink.exact);
    EXPECT_GE(ink.first, 0);
    EXPECT_LT(ink.first, 24);
    EXPECT_GE(ink.last, 9 * 24) << "the tenth character in the tenth cell";
    EXPECT_LT(ink.last, 10 * 24);
  }
  for (uint32_t p : surface.Pixels()) ASSERT_EQ(p >> 24, 0u);
}

TEST_F(SurfacesQtTest, TextExtentsArePositiveStableAndTheDesignsFontsHaveSubstitutes) {
  gdi::TextSize a = gdi::GetTextExtentPoint(Font("Arial", 10), "A");
  EXPECT_GT(a.cx, 0);
  EXPECT_GT(a.cy, 0);
  gdi::TextSize again = gdi::GetTextExtentPoint(Font("Arial", 10), "A");
  EXPECT_EQ(again.cx, a.cx);
  EXPECT_EQ(again.cy, a.cy);
  gdi::TextSize word = gdi::GetTextExtentPoint(Font("Arial", 10), "AAAA");
  EXPECT_GE(word.cx, 4 * a.cx - 3);
  EXPECT_EQ(word.cy, a.cy);
  EXPECT_GT(gdi::GetTextExtentPoint(Font("Arial", 20), "A").cy, a.cy);

  struct Case {
    const char* design;
    const char* installed;
  } cases[] = {{"Arial", "Liberation Sans"},       {"Times New Roman", "Liberation Serif"},
               {"courier new", "Liberation Mono"}, {"MS Sans Serif", "Liberation Sans"},
               {"Tahoma", "DejaVu Sans"},          {"Lucida Console", "DejaVu Sans Mono"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.design);
    EXPECT_EQ(tk::FontFamilyFor(c.design), c.installed);
    EXPECT_EQ(QFontInfo(tk::qt::ToQFont(Font(c.design, 10))).family().toStdString(), c.installed);
  }
  EXPECT_EQ(tk::FontFamilyFor("Some Font"), "Some Font");
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Transitions draw frames in a loop that dispatches no events: Refresh must paint there and then.
TEST_F(SurfacesQtTest, RefreshOfAShownBoxPaintsAtOnce) {
  frmSurfacesDemo& demo = tk::FormOf<frmSurfacesDemo>();
  demo.Show();
  QWidget* widget = WidgetOf(demo.pctUnder);
  ASSERT_NE(widget, nullptr);
  QCoreApplication::processEvents();
  PaintCounter counter;
  widget->installEventFilter(&counter);
  for (uint32_t frame = 1; frame <= 3; ++frame) {
    gdi::FillRect(demo.pctUnder.Image(), 0, 0, 10, 10, frame);
    demo.pctUnder.Refresh();
    EXPECT_EQ(counter.paints, static_cast<int>(frame));
  }
  widget->removeEventFilter(&counter);
  QImage shown = widget->grab().toImage();
  int border = demo.pctUnder.BorderPixels();
  EXPECT_EQ(shown.pixel(border + 1, border + 1) & 0xFFFFFF, 3u);
  EXPECT_EQ(shown.pixel(border + 20, border + 20) & 0xFFFFFF, 0x00A000u);  // the back colour
}

// A shown box's repaint writes its image straight into the window's backing store, only where
// the box may paint: the box made after it, lying on top, keeps its pixels.
TEST_F(SurfacesQtTest, ARepaintWritesStraightIntoTheWindowAndSparesTheBoxAbove) {
  frmSurfacesDemo& demo = tk::FormOf<frmSurfacesDemo>();
  demo.Show();
  QCoreApplication::processEvents();
  QWidget* under = WidgetOf(demo.pctUnder);
  QWidget* over = WidgetOf(demo.pctOver);
  ASSERT_NE(under, nullptr);
  ASSERT_NE(over, nullptr);
  QWidget* window = under->window();
  auto shown = [window] { return window->screen()->grabWindow(window->winId()).toImage(); };
  const int border = demo.pctUnder.BorderPixels();
  const QPoint inUnder = under->mapTo(window, QPoint(border + 2, border + 2));
  const QPoint inOverlap = over->mapTo(window, QPoint(2, 2));
  const QPoint beside = under->mapTo(window, QPoint(-1, border + 2));
  ASSERT_TRUE(under->geometry().contains(over->mapTo(under->parentWidget(), QPoint(2, 2))));
  const QImage before = shown();

  tk::Bitmap32& image = demo.pctUnder.Image();
  gdi::FillRect(image, 0, 0, image.Width(), image.Height(), 0x123456);
  const uint64_t draws = tk::qt::DirectBitmapDraws();
  demo.pctUnder.Refresh();
  EXPECT_GT(tk::qt::DirectBitmapDraws(), draws);
  const QImage after = shown();
  EXPECT_EQ(after.pixel(inUnder), 0xFF123456u);
  EXPECT_EQ(after.pixel(inOverlap), before.pixel(inOverlap));
  EXPECT_EQ(after.pixel(beside), before.pixel(beside));
}

TEST_F(SurfacesQtTest, ChildrenClipAtNegativeOffsetsAndBoxesStackInDesignOrder) {
  frmSurfacesDemo& demo = tk::FormOf<frmSurfacesDemo>();
  demo.Show();
  demo.Draw();
  demo.Refresh();
  QImage window = WidgetOf(demo.pctViewport)->parentWidget()->grab().toImage();
  auto at = [&window](int x, int y) { return window.pixel(x, y) & 0xFFFFFFu; };
  // The page sits at (-60, -40) in the 140 x 120 viewport at (310, 10): its pixel (60, 40) shows at the
  // viewport's top-left, and nothing of it leaks outside the viewport.
  Bitmap32 page = DemoPicture(240, 200);
  int pageBorder = demo.ImageVisible.BorderPixels();
  EXPECT_EQ(pageBorder, 0);
  EXPECT_EQ(at(310, 10), page.At(60, 40));
  EXPECT_EQ(at(310 + 139, 10 + 119), page.At(60 + 139, 40 + 119));
  EXPECT_NE(at(309, 10), page.At(59, 40));
  EXPECT_NE(at(310 + 140, 10 + 60), page.At(60 + 140, 40 + 60));

  // pctOver was made after pctUnder: it lies on top where they overlap, also after hiding and
  // showing the lower one and after showing the window again.
  auto overlap = [&] {
    QImage shown = WidgetOf(demo.pctViewport)->parentWidget()->grab().toImage();
    return shown.pixel(380, 200) & 0xFFFFFFu;
  };
  EXPECT_EQ(overlap(), 0x0000C8u);
  demo.pctUnder.SetVisible(false);
  demo.pctUnder.SetVisible(true);
  EXPECT_EQ(overlap(), 0x0000C8u);
  demo.Hide();
  demo.Show();
  EXPECT_EQ(overlap(), 0x0000C8u);
}

TEST_F(SurfacesQtTest, MonitorsHaveWorkAreasInsideThemAndTheScreenItsDpi) {
  std::vector<tk::MonitorInfo> monitors = tk::Screen::Monitors();
  ASSERT_FALSE(monitors.empty());
  EXPECT_TRUE(monitors.front().primary);
  for (const tk::MonitorInfo& m : monitors) {
    EXPECT_GT(m.workWidth, 0);
    EXPECT_LE(m.workWidth, m.width);
    EXPECT_GE(m.workLeft, m.left);
  }
  EXPECT_EQ(tk::Screen::LogPixelsX(), 96);
  EXPECT_EQ(tk::Screen::Width(), monitors.front().width * 15.0);
}

}  // namespace
}  // namespace surftest
