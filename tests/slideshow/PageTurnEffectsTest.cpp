// The effects played by real page turns in the main window, shown on Qt's offscreen display, over a
// folder of two generated pages: each code plays its routine on the windows' surfaces, ends, and
// leaves the new page on screen.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "mainwindow/MainWindowShownFixture.h"
#include "mainwindow/frmMain.h"
#include "platform/Clock.h"
#include "platform/surface/Colors.h"
#include "platform/toolkit/TestHost.h"
#include "slideshow/modTransitionEffects.h"
#include "support/ComicWindow.h"
#include "support/TestFolders.h"
#include "ui/frmResources.h"
#include "viewer/modShowPage.h"
#include "viewer/modTransitions.h"

namespace {

using viewer::TransitionArea;
using viewer::TransitionRoutine;

// What one routine did on the windows: the surfaces before and T after.
struct Play {
  TransitionRoutine routine = TransitionRoutine::None;
  slideshow::EffectArguments arguments;
  tk::Bitmap32 before, arriving, kept, after;
  int64_t milliseconds = 0;
};

// The program's effects, watched.
class WatchedEffects : public slideshow::ProgramTransitionEffects {
 public:
  std::vector<Play> plays;

  void TransTotalRotation(bool f, bool v, const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::TotalRotation, f, v, a, s, t,
           [&] { ProgramTransitionEffects::TransTotalRotation(f, v, a, s, t); });
  }
  void TransShift(bool f, bool v, const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::Shift, f, v, a, s, t, [&] { ProgramTransitionEffects::TransShift(f, v, a, s, t); });
  }
  void TransTotalShift(bool f, bool v, const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::TotalShift, f, v, a, s, t,
           [&] { ProgramTransitionEffects::TransTotalShift(f, v, a, s, t); });
  }
  void TransExpansion(bool f, bool v, const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::Expansion, f, v, a, s, t,
           [&] { ProgramTransitionEffects::TransExpansion(f, v, a, s, t); });
  }
  void TransPush(bool f, bool v, const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::Push, f, v, a, s, t, [&] { ProgramTransitionEffects::TransPush(f, v, a, s, t); });
  }
  void TransReplace(bool f, bool v, const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::Replace, f, v, a, s, t, [&] { ProgramTransitionEffects::TransReplace(f, v, a, s, t); });
  }
  void TransReplace2(bool f, bool v, const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::Replace2, f, v, a, s, t,
           [&] { ProgramTransitionEffects::TransReplace2(f, v, a, s, t); });
  }
  void TransReplaceCenter(bool f, bool v, const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::ReplaceCenter, f, v, a, s, t,
           [&] { ProgramTransitionEffects::TransReplaceCenter(f, v, a, s, t); });
  }
  void TransAppear(const TransitionArea& a, int32_t s, double t) override {
    Moving(TransitionRoutine::Appear, true, false, a, s, t, [&] { ProgramTransitionEffects::TransAppear(a, s, t); });
  }
  void TransCheckerboard(const TransitionArea& a, double t, int16_t speed) override {
    Moving(TransitionRoutine::Checkerboard, true, false, a, 1, t,
           [&] { ProgramTransitionEffects::TransCheckerboard(a, t, speed); }, speed);
  }

 private:
  void Moving(TransitionRoutine routine, bool f, bool v, const TransitionArea& a, int32_t s, double t,
              const std::function<void()>& play, int16_t speed = 7) {
    Play p;
    p.routine = routine;
    p.arguments = slideshow::MovingArguments(f, v, a.old.left, a.old.right, a.old.top, a.old.bottom, a.arriving.left,
                                             a.arriving.right, a.arriving.top, a.arriving.bottom, a.region.left,
                                             a.region.right, a.region.top, a.region.bottom, s, t);
    p.arguments.speed = speed;
    frmMain& main = tk::FormOf<frmMain>();
    frmResources& resources = tk::FormOf<frmResources>();
    p.before = main.ImageTrans.Image();
    p.arriving = resources.ImageTransB.Image();
    p.kept = resources.ImageTransC.Image();
    viewer::TransitionGenerator().seed(17);
    const int64_t start = platform::CurrentClock().Milliseconds();
    play();
    p.milliseconds = platform::CurrentClock().Milliseconds() - start;
    p.after = main.ImageTrans.Image();
    plays.push_back(p);
  }
};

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
  WatchedEffects effects;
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
      {"2", TransitionRoutine::TotalRotation}, {"3", TransitionRoutine::Shift},
      {"4", TransitionRoutine::TotalShift},    {"5", TransitionRoutine::Expansion},
      {"6", TransitionRoutine::Push},          {"7", TransitionRoutine::Replace},
      {"8", TransitionRoutine::Appear},        {"10", TransitionRoutine::Replace2},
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
        slideshow::BitmapSurfaces replay;
        replay.target = p.before;
        replay.arriving = p.arriving;
        replay.kept = p.kept;
        replay.backColour = tk::PixelOfColor(main->pctImageVisible.BackColor());
        viewer::TransitionGenerator().seed(17);
        slideshow::PlayEffectRoutine(p.routine, replay, p.arguments);
        EXPECT_TRUE(replay.target.Pixels() == p.after.Pixels());
        EXPECT_FALSE(p.after.Pixels() == p.before.Pixels());
        EXPECT_EQ(modMainStart::CurrentPage[0], page);
        EXPECT_FALSE(main->ImageTrans.Visible());
        EXPECT_TRUE(main->ImageVisible.Visible());
      }
    }
  }
}

}  // namespace
