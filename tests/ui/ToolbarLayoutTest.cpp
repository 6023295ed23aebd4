/*
 * Checks where the toolbar's buttons, frame and border end up for each side of the window and each
 * mode. A test writes the side into configuration entry 108 (0 left, 1 right, 2 top, 3 bottom),
 * calls one of the layout functions with main.Toolbar() and reads the positions back from the
 * controls in twips. The cases of a test share one window, so each case sets the inputs it varies
 * before the layout call.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "support/MainWindowStandIn.h"
#include "ui/ToolbarLayout.h"

namespace {

// The toolbar with 26-pixel icons (390 twips) at 15 twips per pixel.
class ToolbarLayoutTest : public pmtest::MainWindowTest {
 protected:
  void Side(const char* side) { modMainStart::AppConfig.Slot(108) = side; }
  std::vector<double> Lefts() {
    std::vector<double> lefts;
    for (tk::CommandButton* button : main.ToolbarButtons()) lefts.push_back(button->Left());
    return lefts;
  }
  std::vector<double> Tops() {
    std::vector<double> tops;
    for (tk::CommandButton* button : main.ToolbarButtons()) tops.push_back(button->Top());
    return tops;
  }
};

// On a vertical bar a button takes 429 twips, 1.1 times its size, and a new group adds 117: 39,
// 468, 897, then 897 + 429 + 117 = 1443. On a horizontal bar the step is 448 and the group gap
// 254. There cmdAnt stands first at 39 and cmdSig second at 487, so the first two numbers of that
// list are not in rising order.
TEST_F(ToolbarLayoutTest, ButtonsStandAlongTheBarInFourGroups) {
  // Order of the lists: cmdSig, cmdAnt, cmdAuto, then the display, zoom and treatment groups.
  const std::vector<double> column(17, 58);
  const std::vector<double> down = {39,   468,  897,  1443, 1872, 2301, 2730, 3276, 3705,
                                    4134, 4563, 4992, 5421, 5967, 6396, 6825, 7254};
  const std::vector<double> row(17, 58);
  const std::vector<double> across = {487,  39,   935,  1637, 2085, 2533, 2981, 3683, 4131,
                                      4579, 5027, 5475, 5923, 6625, 7073, 7521, 7969};
  struct Case {
    const char* side;
    std::vector<double> lefts, tops;
  };
  const Case cases[] = {{"0", column, down}, {"1", column, down}, {"2", across, row}, {"3", across, row}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    Side(c.side);
    ui::ScaleToolbarButtons(main.Toolbar());
    EXPECT_EQ(Lefts(), c.lefts);
    EXPECT_EQ(Tops(), c.tops);
    for (tk::CommandButton* button : main.ToolbarButtons()) {
      EXPECT_EQ(button->Width(), 390);
      EXPECT_EQ(button->Height(), 390);
    }
  }
}

// Growth needs entry 293 to be "1". The side is then 390 twips times a factor held between 1 and
// 1.6: 480 screen lines stay at 390, 768 give 510, and 2160 reach the limit of 390 * 1.6 = 624.
TEST_F(ToolbarLayoutTest, BigButtonsGrowWithTheShorterScreenSideBetweenOneAndOnePointSixTimes) {
  struct Case {
    const char* name;
    const char* entry293;
    int screenWidth, screenHeight;
    double side;
  };
  const Case cases[] = {
      {"entry 293 not \"1\" on a large screen", "0", 3840, 2160, 390},
      {"a small screen keeps the icon size", "1", 800, 480, 390},
      {"a laptop screen", "1", 1366, 768, 510},
      {"a very large screen: 1.6 at most", "1", 3840, 2160, 624},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tk::FixedScreen sized({{0, 0, c.screenWidth, c.screenHeight, true}});
    // The service is passed as a pointer to a local object, so the fixture's screen has to be put
    // back before this pass ends and the object goes away.
    tk::SetScreenService(&sized);
    modMainStart::AppConfig.Slot(293) = c.entry293;
    Side("0");
    ui::ScaleToolbarButtons(main.Toolbar());
    tk::SetScreenService(&screen);
    for (tk::CommandButton* button : main.ToolbarButtons()) {
      EXPECT_EQ(button->Width(), c.side) << button->Name();
      EXPECT_EQ(button->Height(), c.side) << button->Name();
    }
  }
}

// The frame is 507 twips thick, and 687 on the right and at the bottom, where 180 are added for
// the scroll bar. On the right its left edge is the window's inner width less 687, or the list
// panel's left edge less 687 while the panel is shown.
TEST_F(ToolbarLayoutTest, TheFrameStandsOnItsSideWithRoomForTheScrollBarOnTheOuterOnes) {
  struct Case {
    const char* name;
    const char* side;
    bool listShown;
    double left, top, width, height;  // of the frame; -1: the window's measure decides
  };
  const double scaleWidth = main.ScaleWidth();
  const Case cases[] = {
      {"left", "0", false, 0, 0, 507, -1},
      {"right", "1", false, scaleWidth - 687, 0, 687, -1},
      {"right with the list panel shown", "1", true, 4000 - 687, 0, 687, -1},
      {"top", "2", false, 0, 0, -1, 507},
      {"bottom, taller by the scroll bar", "3", false, 0, -1, -1, 687},
  };
  modMainStart::ToolbarFixed = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Side(c.side);
    main.pct_FPVisible = c.listShown;
    main.pct_FP.SetLeft(4000);
    ui::LayoutToolbar(main.Toolbar());
    if (c.left >= 0) {
      EXPECT_EQ(main.frmControles.Left(), c.left);
    }
    if (c.top >= 0) {
      EXPECT_EQ(main.frmControles.Top(), c.top);
    }
    if (c.width >= 0) {
      EXPECT_EQ(main.frmControles.Width(), c.width);
    }
    if (c.height >= 0) {
      EXPECT_EQ(main.frmControles.Height(), c.height);
    }
  }
}

// A docked bar is 32000 twips long, or as long as the window if that is taller. An auto-hiding bar
// ends one step after the last button: 7254 + 429 = 7683 down and 7969 + 448 = 8417 across. The
// border is one pixel (15 twips) larger than the frame. An offset of -15 puts its left or top line
// outside the frame, while 0 keeps the line that faces the pages.
TEST_F(ToolbarLayoutTest, FrameLengthAndBorderFollowTheModeAndTheSide) {
  struct Case {
    const char* name;
    const char* side;
    bool docked;
    double windowHeight;  // outer height of the main window
    double length;        // along the bar
    double borderLeft, borderTop;
  };
  const Case cases[] = {
      {"left, docked", "0", true, 8925, 32000, -15, -15},
      {"right, docked", "1", true, 8925, 32000, 0, -15},
      {"left, docked on a window taller than 32000 twips", "0", true, 40000, 40000 - 0, -15, -15},
      {"left, auto-hiding: one step after the last button", "0", false, 8925, 7683, -15, -15},
      {"top, docked", "2", true, 8925, 32000, -15, -15},
      {"bottom, auto-hiding", "3", false, 8925, 8417, -15, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Side(c.side);
    modMainStart::ToolbarFixed = c.docked;
    // The case's height excludes what FrameHeight() adds, and the docked length is compared with
    // the case's figure.
    main.SetHeight(c.windowHeight + main.FrameHeight());
    ui::LayoutToolbar(main.Toolbar());
    const bool vertical = c.side[0] == '0' || c.side[0] == '1';
    EXPECT_EQ(vertical ? main.frmControles.Height() : main.frmControles.Width(), c.length);
    EXPECT_EQ(main.Shape1.Left(), c.borderLeft);
    EXPECT_EQ(main.Shape1.Top(), c.borderTop);
    EXPECT_EQ(main.Shape1.Width(), main.frmControles.Width() + 15);
    EXPECT_EQ(main.Shape1.Height(), main.frmControles.Height() + 15);
  }
}

TEST_F(ToolbarLayoutTest, OnlyAResizeWithRelayoutLaysTheWindowOutAndTheFrameKeepsItsVisibility) {
  struct Case {
    bool resize, relayout;
    int resizes;
  };
  Side("0");
  for (const Case& c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
    SCOPED_TRACE(std::to_string(c.resize) + " " + std::to_string(c.relayout));
    main.resizes = 0;
    ui::ResizeToolbarFrame(main.Toolbar(), c.resize, c.relayout);
    EXPECT_EQ(main.resizes, c.resizes);
  }
  for (bool visible : {true, false}) {
    main.frmControles.SetVisible(visible);
    ui::LayoutToolbar(main.Toolbar());
    EXPECT_EQ(main.frmControles.Visible(), visible);
  }
}

}  // namespace
