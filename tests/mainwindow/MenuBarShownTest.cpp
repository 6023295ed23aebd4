// The real main window shown (offscreen in the test run): what its menu bar puts on the screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <cstdlib>
#include <string>
#include <vector>

#include "mainwindow/MainWindowShownFixture.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/qt/QtPeers.h"
#include "ui/CoolMenu.h"

namespace {

class MenuBarShownTest : public MainWindowShownTest {
 protected:
  // Whether a part of the picture holds a pixel close to a colour (text is smoothed at its edges).
  static bool Holds(const QImage& image, const QRect& part, uint32_t colour) {
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
    // inclusive bounds.
    for (int y = part.top(); y <= part.bottom(); ++y)
      for (int x = part.left(); x <= part.right(); ++x) {
        const uint32_t c = ColourAt(image, x, y);
        int distance = 0;
        for (int shift : {0, 8, 16}) distance += std::abs(int((c >> shift) & 0xFF) - int((colour >> shift) & 0xFF));
        // The differences of the three channels are summed: 16 off in each gives 48 and still
        // counts, while a single channel 49 off does not.
        if (distance <= 48) return true;
      }
    return false;
  }
};

TEST_F(MenuBarShownTest, TheMenuBarShowsItsTitlesInItsStylesColoursOverABlackWindow) {
  struct Case {
    const char* name;
    const char* style;
  };
  const Case cases[] = {
      {"the default style: the desktop's plain menus", "0"},
      {"a painted style: its own menu and text colours", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(99, c.style);
    frmMain& form = LoadMain();
    // As the default style leaves it with the viewer's default colour.
    form.SetBackColor(tk::RGB(0, 0, 0));
    form.Show();
    // Lets the pending show and layout events run, so that the sizes and places read below are
    // those on the screen.
    QApplication::processEvents();
    const bool painted = form.GetMenuPainter() != nullptr;
    // A menu painter must exist exactly when the style is not "0"; the expected colours below are
    // chosen by it, from the styler or from the desktop.
    ASSERT_EQ(painted, std::string(c.style) != "0");
    const uint32_t back = painted ? MenuStyler->GetSysColor2(4) : tk::TranslateColor(tk::vbMenuBar);
    const uint32_t text = painted ? MenuStyler->GetSysColor2(7) : tk::TranslateColor(tk::vbMenuText);

    QMenuBar* bar = dynamic_cast<tk::qt::FormPeer*>(form.GetPeer())->MenuBarWidget();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_GT(bar->height(), 0);
    std::vector<std::string> titles;
    QRect titlesArea;
    for (QAction* title : bar->actions()) {
      // The bar's actions include hidden menus, which have no place on the screen and must not
      // count as titles.
      if (!title->isVisible()) continue;
      titles.push_back(title->text().trimmed().toStdString());
      const QRect place = bar->actionGeometry(title);
      EXPECT_TRUE(!place.isEmpty() && bar->rect().contains(place)) << titles.back();
      // The union starts from an empty rectangle and grows to span the titles seen so far.
      titlesArea |= place;
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"File", "Actions", "Image", "Settings", "Info"}));

    const QImage picture = bar->grab().toImage();
    // The background is sampled 10 pixels right of the last title, clear of any text; this check
    // keeps that sample inside the grabbed picture.
    ASSERT_GT(bar->width(), titlesArea.right() + 10);
    EXPECT_EQ(ColourAt(picture, titlesArea.right() + 10, bar->height() / 2), back);
    EXPECT_TRUE(Holds(picture, titlesArea, text));
  }
}

}  // namespace
