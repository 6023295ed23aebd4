// The main window shown with nothing open (offscreen in the test run): what fills it below the
// menu bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <initializer_list>
#include <string>

#include "core/modMainStartState.h"
#include "mainwindow/MainWindowShownFixture.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/qt/QtPeers.h"

namespace {

using EmptyWindowShownTest = MainWindowShownTest;

// The whole client area is the stored back colour, whatever the style and the automatic colour
// (which waits for a page): no toolbar before the first page list, no surface in another colour.
TEST_F(EmptyWindowShownTest, NothingOpenShowsTheStoredBackColourOverTheWholeClientArea) {
  struct Case {
    const char* name;
    const char* style;
    const char* automatic;
    const char* toolbarMode;
  };
  const Case cases[] = {
      {"the desktop style, automatic colour, fixed toolbar", "0", "1", "0"},
      {"a painted style keeps the stored colour", "1", "1", "0"},
      {"the fixed colour, auto-hiding toolbar", "0", "0", "1"},
  };
  constexpr uint32_t kBack = 0x2060C0;  // an orange no design colour shares
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(22, std::to_string(kBack));
    SetSlot(99, c.style);
    SetSlot(232, c.automatic);
    SetSlot(7, c.toolbarMode);
    frmMain& form = LoadMain();
    form.Show();
    QApplication::processEvents();
    ASSERT_EQ(modMainStart::OpenMode, modMainStart::OpenModes::Nothing);
    EXPECT_FALSE(form.frmControles.Visible());
    EXPECT_TRUE(form.pctImageVisible.Visible());
    EXPECT_FALSE(form.ImageVisible.Visible());
    for (const tk::Control* surface : std::initializer_list<const tk::Control*>{
             &form, &form.pctImageVisible, &form.ImageVisible, &form.pctLupa, &form.ImageLupa})
      EXPECT_EQ(surface->BackColor(), kBack) << surface->Name();

    QWidget* client = dynamic_cast<tk::qt::FormPeer*>(form.GetPeer())->ChildArea();
    ASSERT_NE(client, nullptr);
    // As shown, and once more after the desktop made the window larger (a maximised start).
    for (bool enlarged : {false, true}) {
      SCOPED_TRACE(enlarged ? "enlarged" : "as shown");
      if (enlarged) {
        form.Move(0, 0, form.Width() + 3000, form.Height() + 2000);
        QApplication::processEvents();
      }
      const QImage picture = client->grab().toImage();
      ASSERT_GT(picture.width(), 100);
      ASSERT_GT(picture.height(), 100);
      // The left column (where a fixed toolbar stands once shown), the middle and the far corner.
      for (int x : {0, 10, picture.width() / 2, picture.width() - 1})
        for (int y : {0, picture.height() / 2, picture.height() - 1})
          EXPECT_EQ(ColourAt(picture, x, y), kBack) << "at " << x << ", " << y;
    }
  }
}

}  // namespace
