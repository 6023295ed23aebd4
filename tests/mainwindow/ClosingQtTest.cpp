// The window state the unload stores for the main window shown on Qt's offscreen display.
#include <gtest/gtest.h>

#include <string>

#include "core/modMainStartState.h"
#include "mainwindow/MainWindowShownFixture.h"
#include "platform/toolkit/Forms.h"

namespace {

using ClosingShownTest = MainWindowShownTest;

TEST_F(ClosingShownTest, TheWindowStateIsStoredForANormalOrMaximisedWindowOnly) {
  struct Case {
    const char* name;
    int state;
    bool fullScreen;
    const char* maximised;  // slot 110 afterwards
    bool rectangleStored;   // slots 111 to 114 stored (and marked) with the window's rectangle
  } cases[] = {
      {"normal", tk::vbNormal, false, "0", true},
      {"maximised", tk::vbMaximized, false, "1", false},
      {"minimised", tk::vbMinimized, false, "untouched", false},
      {"full screen", tk::vbNormal, true, "untouched", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmMain& form = LoadMain();
    form.Move(1500, 1200, 9000, 7500);
    form.Show();
    form.SetWindowState(c.state);
    form.m_bFullScreen = c.fullScreen;
    SetSlot(110, "untouched");
    for (int slot = 111; slot <= 114; ++slot) SetSlot(slot, "untouched");
    ClearDirty();
    const std::string rectangle[] = {
        std::to_string(static_cast<int>(form.Left())), std::to_string(static_cast<int>(form.Top())),
        std::to_string(static_cast<int>(form.Width())), std::to_string(static_cast<int>(form.Height()))};

    tk::Unload(form);
    EXPECT_EQ(Slot(110), c.maximised);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(Slot(111 + k), c.rectangleStored ? rectangle[k] : "untouched") << 111 + k;
      // No settings file here: what is stored stays marked for the writer.
      EXPECT_EQ(modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(111 + k)], c.rectangleStored);
    }
  }
}

}  // namespace
