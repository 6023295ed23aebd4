// The layout on a stand-in for the main window: the room the window says it leaves the page is the
// room the page is fitted to and the horizontal bar is cut to.
#include <gtest/gtest.h>

#include <functional>

#include "platform/toolkit/Forms.h"
#include "ui/frmResources.h"
#include "viewer/PageEngineFixture.h"
#include "viewer/ZoomGeometry.h"
#include "viewer/modViewMode.h"
#include "viewer/modViewerState.h"

namespace {

using viewer::WindowRoom;

class LayoutRoomTest : public pagetest::PageEngineTest {
 protected:
  LayoutRoomTest() {
    SetSlot(70, "1");  // no limit on enlarging
    main.room = WindowRoom{.scaleWidth = 10000,
                           .scaleHeight = 8000,
                           .windowHeight = 8600,
                           .toolbarDocked = false,
                           .frameWidth = 600,
                           .frameHeight = 400,
                           .panelWidth = 2000,
                           .vscrollWidth = 300,
                           .hscrollHeight = 300};
    main.pctImageVisible.SetWidth(10000);
    main.pctImageVisible.SetHeight(8000);
    main.VScroll1.SetWidth(300);
    main.HScroll1.SetHeight(300);
  }
  ~LayoutRoomTest() override { viewer::ShownPictures = {nullptr, nullptr}; }

  // One page of `width` x `height` twips laid out by `command`.
  void LayOutPage(double width, double height, int32_t command) {
    frmResources& resources = tk::FormOf<frmResources>();
    resources.pctSourceComputeRatio.SetWidth(width);
    resources.pctSourceComputeRatio.SetHeight(height);
    viewer::ShownPictures = {&resources.pctSourceComputeRatio, nullptr};
    viewer::ApplyViewMode(main, main.settings, command);
    viewer::ZoomBusy = false;
  }
};

TEST_F(LayoutRoomTest, ATallPageAtFitWidthTakesTheWidthTheRoomLeavesBesideTheBar) {
  struct Case {
    const char* name;
    std::function<void(WindowRoom&)> change;
    double width;
  };
  const Case cases[] = {
      {"the whole client area", [](WindowRoom&) {}, 9700},
      {"the panel shown", [](WindowRoom& r) { r.panelShown = true; }, 7700},
      {"the panel's control visible but the panel not shown", [](WindowRoom& r) { r.panelVisible = true; }, 9700},
      {"a docked toolbar on the left", [](WindowRoom& r) { r.toolbarDocked = true; }, 9100},
      {"a docked toolbar on the right, over the bar's strip",
       [](WindowRoom& r) {
         r.toolbarDocked = true;
         r.toolbarSide = 1;
       },
       9400},
      {"a narrower window", [](WindowRoom& r) { r.scaleWidth = 6000; }, 5700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WindowRoom kept = *main.room;
    c.change(*main.room);
    LayOutPage(1000, 4000, viewer::kFitWidth);
    EXPECT_DOUBLE_EQ(main.ImageVisible.Width(), c.width);
    main.room = kept;
  }
}

// Beside the horizontal bar lie the vertical bar when it shows and the panel's control when it is
// visible, whatever the panel's shown flag says.
TEST_F(LayoutRoomTest, TheHorizontalBarLeavesRoomForTheVisiblePanel) {
  struct Case {
    const char* name;
    bool panelShown, panelVisible;
    double barWidth;
  };
  const Case cases[] = {
      {"no panel", false, false, 10000},
      {"the panel visible", true, true, 8000},
      {"the panel's control visible alone", false, true, 8000},
      {"the panel shown but its control hidden", true, false, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main.room->panelShown = c.panelShown;
    main.room->panelVisible = c.panelVisible;
    LayOutPage(40000, 1000, viewer::kFitHeight);
    ASSERT_TRUE(main.HScroll1.Visible());
    ASSERT_FALSE(main.VScroll1.Visible());
    EXPECT_DOUBLE_EQ(main.HScroll1.Width(), c.barWidth);
  }
}

// In its own full screen the page keeps no room for the horizontal bar, and with the menu bar shown it
// reaches up under that bar.
TEST_F(LayoutRoomTest, AFullScreenPageReachesUnderTheMenuBar) {
  struct Case {
    const char* name;
    bool fullScreen, menuBarShown;
    double height;
  };
  const Case cases[] = {
      {"a window, above the horizontal bar", false, true, 7700},
      {"full screen with the menu bar", true, true, 8600},
      {"full screen without the menu bar", true, false, 8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main.room->fullScreen = c.fullScreen;
    main.room->menuBarShown = c.menuBarShown;
    LayOutPage(4000, 1000, viewer::kFitHeight);
    EXPECT_DOUBLE_EQ(main.ImageVisible.Height(), c.height);
  }
}

}  // namespace
