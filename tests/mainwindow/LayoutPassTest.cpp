// The layout pass on the main window: what it places, stores and leaves alone.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "core/modMainStartState.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/Clock.h"
#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/modViewerState.h"

namespace {

bool AnyDirty(int first, int last) {
  for (int slot = first; slot <= last; ++slot) {
    if (modMainStart::AppConfig.ConfigDirty[slot]) return true;
  }
  return false;
}

// A shown window (no display needed) in the normal state at a known rectangle.
frmMain& ShowWindowed(frmMain& form) {
  form.SetWindowState(tk::vbNormal);
  form.SetLeft(300);
  form.SetTop(150);
  form.SetWidth(12000);
  form.SetHeight(9000);
  form.Show();
  return form;
}

TEST_F(MainWindowTest, PassesStoreTheWindowedRectangleAndNothingElse) {
  frmMain& form = ShowWindowed(LoadMain());
  ClearDirty();
  form.Form_Resize();
  EXPECT_EQ(Slot(110), "0");
  EXPECT_EQ(Slot(111), "300");
  EXPECT_EQ(Slot(112), "150");
  EXPECT_EQ(Slot(113), "12000");
  EXPECT_EQ(Slot(114), "9000");
  EXPECT_TRUE(AnyDirty(111, 114));

  ClearDirty();
  form.Form_Resize();  // nothing moved: the rectangle is marked all the same
  for (int slot = 111; slot <= 114; ++slot) EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[slot]) << slot;

  ClearDirty();
  form.SetWindowState(tk::vbMaximized);
  EXPECT_EQ(Slot(110), "1");
  EXPECT_FALSE(AnyDirty(111, 114));
  EXPECT_EQ(Slot(113), "12000");

  ClearDirty();
  form.SetWindowState(tk::vbMinimized);
  EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);

  form.SetWindowState(tk::vbNormal);
  ClearDirty();
  form.m_bFullScreen = true;
  form.Form_Resize();
  EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);
}

TEST_F(MainWindowTest, PassPlacesTheViewportBesideAFixedToolbar) {
  SetSlot(108, "1");
  frmMain& form = ShowWindowed(LoadMain());
  modMainStart::ToolbarFixed = true;
  form.frmControles.SetWidth(600);
  form.Form_Resize();
  EXPECT_EQ(form.frmControles.Left(), form.ScaleWidth() - 600);
  EXPECT_EQ(form.pctImageVisible.Width(), form.ScaleWidth() - 600);
  EXPECT_EQ(form.pctImageVisible.Height(), form.ScaleHeight());
  EXPECT_EQ(form.VScroll1.Left(), form.ScaleWidth() - form.VScroll1.Width());
}

TEST_F(MainWindowTest, WhileTheMenuBarSwitchesNothingIsFittedShownOrStored) {
  SetSlot(7, "1");  // a toolbar that hides takes no room
  frmMain& form = ShowWindowed(LoadMain());
  form.MenuVerAncho.SetChecked(true);
  form.ImageVisible.SetVisible(true);
  form.SetCaption("before");
  viewer::ZoomBusy = true;
  ClearDirty();
  form.m_bMostrandoMenu = true;
  form.SetWidth(10000);
  // The controls are placed ...
  EXPECT_EQ(form.pctImageVisible.Width(), form.ScaleWidth());
  // ... but the page is not laid out, shown or captioned, and nothing is stored.
  EXPECT_TRUE(viewer::ZoomBusy);
  EXPECT_EQ(form.Caption(), "before");
  EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);

  form.m_bMostrandoMenu = false;
  form.Form_Resize();
  EXPECT_FALSE(viewer::ZoomBusy);
  EXPECT_EQ(form.Caption(), "  -1/0 (100%)");  // no page on screen yet
  EXPECT_TRUE(form.ImageVisible.Visible());
  EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
}

TEST_F(MainWindowTest, APageThatFitsIsCentredBesideTheRoomItsFitKept) {
  modMainStart::MouseClickActions[0] = 1;  // the left button does not drag
  frmMain& form = ShowWindowed(LoadMain());
  form.ImageVisible.SetVisible(true);
  const double bar = form.HScroll1.Height();
  struct Case {
    const char* name;
    double width, height;  // of the picture, beyond the viewport's when positive
    bool wide, tall;
    std::array<bool, 2> viewFlags;
    double roomBelow, roomBeside;
  };
  const Case cases[] = {
      {"fits both ways", 3000, 2000, false, false, {true, true}, 0, 0},
      {"wider: room below when the fit kept it", 70000, 2000, true, false, {true, false}, bar, 0},
      {"wider: no room when the fit kept none", 70000, 2000, true, false, {false, false}, 0, 0},
      {"taller: room beside when the fit kept it", 3000, 70000, false, true, {false, true}, 0, bar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    viewer::ViewFlags = c.viewFlags;
    form.ImageVisible.SetWidth(c.wide ? form.pctImageVisible.Width() + c.width : c.width);
    form.ImageVisible.SetHeight(c.tall ? form.pctImageVisible.Height() + c.height : c.height);
    form.Form_Resize();
    EXPECT_EQ(viewer::ScrollScale[1] > 0, c.wide);
    EXPECT_EQ(viewer::ScrollScale[0] > 0, c.tall);
    if (!c.tall) {
      EXPECT_EQ(form.ImageVisible.Top(),
                (form.pctImageVisible.ScaleHeight() - c.roomBelow - form.ImageVisible.Height()) / 2);
      EXPECT_FALSE(form.VScroll1.Visible());
    }
    if (!c.wide) {
      EXPECT_EQ(form.ImageVisible.Left(),
                (form.pctImageVisible.Width() - c.roomBeside - form.ImageVisible.Width()) / 2);
      EXPECT_FALSE(form.HScroll1.Visible());
    }
    EXPECT_NE(form.ImageVisible.MousePointer(), tk::vbCustom);
  }
}

TEST_F(MainWindowTest, ATallPageGetsTheBarAndTheHandWhenTheLeftButtonDrags) {
  modMainStart::MouseClickActions[0] = 3;
  frmMain& form = ShowWindowed(LoadMain());
  form.ImageVisible.SetVisible(true);
  form.ImageVisible.SetWidth(3000);
  form.ImageVisible.SetHeight(form.pctImageVisible.Height() + 32767 * 2);
  form.VScroll1.SetMax(32767);  // a range as the page engine sets it
  form.Form_Resize();
  EXPECT_DOUBLE_EQ(viewer::ScrollScale[0], 2);
  EXPECT_TRUE(form.VScroll1.Visible());
  EXPECT_TRUE(form.VScroll1.Enabled());
  EXPECT_EQ(form.ImageVisible.MousePointer(), tk::vbCustom);
  EXPECT_EQ(form.ImageVisible.MouseIcon(), tk::FormOf<frmResources>().ImageHandCursor2.MouseIcon());

  // In full screen the bar stays hidden while the page still follows it.
  form.VScroll1.SetVisible(false);
  form.m_bFullScreen = true;
  form.VScroll1.SetValue(100);
  form.Form_Resize();
  EXPECT_FALSE(form.VScroll1.Visible());
  ASSERT_GT(viewer::ScrollScale[0], 1);
  EXPECT_EQ(form.ImageVisible.Top(), std::nearbyint(-100 * viewer::ScrollScale[0]));
}

TEST_F(MainWindowTest, APassAskedForDuringAPassRunsOnceAfterIt) {
  platform::FakeClock clock;
  platform::ScopedClock useClock(clock);
  SetSlot(7, "1");
  frmMain& form = ShowWindowed(LoadMain());
  form.ImageVisible.SetVisible(true);
  const double widthBefore = form.pctImageVisible.Width();

  // A user's resize that arrives while the pass lets events run.
  tk::TimerControl& resize = tk::FormOf<frmResources>().tmrListActions;
  int ticks = 0;
  double widthSeenInside = -1;
  resize.Timer = [&] {
    ++ticks;
    resize.SetEnabled(false);
    form.SetWidth(9000);  // raises Resize
    widthSeenInside = form.pctImageVisible.Width();
  };
  resize.SetInterval(1);
  resize.SetEnabled(true);
  clock.Advance(5);
  form.Form_Resize();

  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(widthSeenInside, widthBefore);                     // not laid out inside the running pass
  EXPECT_EQ(form.pctImageVisible.Width(), form.ScaleWidth());  // but right after it
  EXPECT_LT(form.pctImageVisible.Width(), widthBefore);
}

}  // namespace
