// The effects played by real page turns in the main window, shown on Qt's offscreen display, over a
// folder of two generated pages: each code plays its routine on the windows' surfaces, ends, and
// leaves the new page on screen.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "mainwindow/MainWindowShownFixture.h"
#include "mainwindow/frmMain.h"
#include "platform/Clock.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/TestHost.h"
#include "slideshow/WatchedEffects.h"
#include "support/ComicWindow.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"
#include "viewer/modShowPage.h"

namespace {

using slideshowtest::Play;
using viewer::TransitionRoutine;

bool WritePage(const std::string& path, int width, int height, QRgb colour) {
  QImage page(width, height, QImage::Format_RGB32);
  page.fill(colour);
  return page.save(QString::fromStdString(path), "PNG");
}

class PageTurnEffectsTest : public MainWindowShownTest {
 protected:
  PageTurnEffectsTest() {
    const std::string folder = pmtest::FreshFolder("two-pages");
    WritePage(folder + "/1.png", 300, 420, qRgb(200, 40, 40));
    WritePage(folder + "/2.png", 220, 340, qRgb(40, 40, 200));
    main = pmtest::OpenComicWindow(folder, 400, 300);
  }
  ~PageTurnEffectsTest() override { pmtest::CloseComicWindow(); }

  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  slideshowtest::WatchedEffects effects;
  viewer::ScopedTransitionEffects installed{effects};
  frmMain* main = nullptr;
};

TEST_F(PageTurnEffectsTest, EachSlidingCodePlaysItsRoutineOnTheWindowsAndLeavesTheNewPageShown) {
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(modMainStart::FileList().ListCount(), 2);
  SetSlot(232, "0");  // the area is the two pages' union
  ASSERT_TRUE(viewer::ShowPage(1, {.a_bNoLookBehind = true}));
  // The effects' frames are paced on a fake clock from here on.
  platform::FakeClock clock{1000};
  platform::ScopedClock useClock{clock};
  const struct {
    const char* code;
    TransitionRoutine routine;
  } cases[] = {
      {"2", TransitionRoutine::TotalRotation},  {"3", TransitionRoutine::Shift},
      {"4", TransitionRoutine::TotalShift},     {"5", TransitionRoutine::Expansion},
      {"6", TransitionRoutine::Push},           {"7", TransitionRoutine::Replace},
      {"8", TransitionRoutine::Appear},         {"10", TransitionRoutine::Replace2},
      {"11", TransitionRoutine::ReplaceCenter}, {"12", TransitionRoutine::Checkerboard},
  };
  for (const auto& c : cases) {
    for (const char* axis : {"0", "1"}) {
      for (const int16_t page : {2, 1}) {
        SCOPED_TRACE(std::string("code ") + c.code + (axis[0] == '1' ? " vertical" : " horizontal") + " to page " +
                     std::to_string(page));
        SetSlot(105, c.code);
        SetSlot(106, axis);
        effects.plays.clear();
        ASSERT_TRUE(viewer::ShowPage(page, {.a_bTransition = true}));
        ASSERT_EQ(effects.plays.size(), 1u);
        const Play& p = effects.plays[0];
        EXPECT_EQ(p.routine, c.routine);
        const bool directed = p.routine != TransitionRoutine::Appear && p.routine != TransitionRoutine::Checkerboard;
        if (directed) {
          EXPECT_EQ(p.arguments.forward, page == 2);
        }
        EXPECT_GE(p.milliseconds, 2 * 10);  // frames paced on the clock
        // T shows what the routine draws from the same surfaces.
        const tk::Bitmap32 replayed = slideshowtest::Replay(p, tk::PixelOfColor(main->pctImageVisible.BackColor()));
        EXPECT_TRUE(replayed.Pixels() == p.after.Pixels());
        EXPECT_FALSE(p.after.Pixels() == p.before.Pixels());
        EXPECT_EQ(modMainStart::CurrentPage[0], page);
        EXPECT_FALSE(main->ImageTrans.Visible());
        EXPECT_TRUE(main->ImageVisible.Visible());
      }
    }
  }
}

}  // namespace
