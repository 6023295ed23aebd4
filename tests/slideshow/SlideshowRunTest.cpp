// The slideshow running over the main window's real page commands, with ShowPage recorded: where
// it goes at the end of a folder and of a comic, and what the interval dialog's loop flag changes.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/MainWindowHooks.h"
#include "app/ResourceTimers.h"
#include "core/modMainStartState.h"
#include "mainwindow/NavigationFixture.h"
#include "platform/shell/IdleInhibitor.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "slideshow/SlideshowHooks.h"
#include "slideshow/frmAutoTime.h"
#include "support/OpenModes.h"
#include "ui/frmResources.h"

namespace {

using pmtest::kArchive, pmtest::kImages;

class SlideshowRun : public NavigationTest {
 protected:
  // `pages` pages of 0.2 s open in the mode, the slideshow switched on: a turn every third tick.
  NavigationMain& Start(modMainStart::OpenModes openMode, int pages) {
    NavigationMain& form = OpenDocument(openMode, pages);
    tk::Load(tk::FormOf<frmResources>());
    // TimerAutoShow ticks the slideshow as the program sets it.
    app::BindResourceTimers(tk::FormOf<frmResources>());
    modMainStart::PageShowTimes.assign(static_cast<size_t>(pages) + 1, 0.2);
    form.menuAutoShow_Click();
    return form;
  }
  void Pass(int64_t ms) {
    const int64_t end = clock.Milliseconds() + ms;
    for (int64_t now = clock.Milliseconds(); now < end; now = clock.Milliseconds()) tk::WaitForEvents(end - now);
  }
  static bool TimerRuns() { return tk::FormOf<frmResources>().TimerAutoShow.Enabled(); }

  app::MainWindowSlideshowHooks slideshowHooks;
  slideshow::ScopedSlideshowHooks slideshowInstalled{slideshowHooks};
  platform::FakeIdleInhibitor idle;
  platform::ScopedIdleInhibitor idleInstalled{idle};
};

TEST_F(SlideshowRun, AFolderStartsAgainAtPageOneAndGoesOn) {
  NavigationMain& form = Start(kImages, 3);
  Pass(1200);
  // The main window has the focus, so the first turn gives it to the focus box.
  EXPECT_EQ(TakeLog(),
            "ShowPage 2 transition, focus, ShowPage 3 transition, ShowPage 1 transition, ShowPage 2 transition");
  EXPECT_TRUE(form.menuAutoShow.Checked());
  EXPECT_TRUE(TimerRuns());
  EXPECT_EQ(idle.pokes, 12);
}

TEST_F(SlideshowRun, AComicStopsOnItsLastPageUntilTheIntervalDialogSetsTheLoopFlag) {
  NavigationMain& form = Start(kArchive, 3);
  Pass(1500);
  EXPECT_EQ(TakeLog(), "ShowPage 2 transition, focus, ShowPage 3 transition, SavePagePosition, CheckAskRating");
  EXPECT_EQ(modMainStart::CurrentPage[0], 3);
  EXPECT_FALSE(form.menuAutoShow.Checked());
  EXPECT_FALSE(TimerRuns());
  EXPECT_EQ(idle.pokes, 9);

  host.OnModal<frmAutoTime>([](frmAutoTime& dialog) {
    dialog.txtTime.SetFocus();
    dialog.txtTime.SetText("0.2");
    tk::input::KeyPress(dialog.txtTime, tk::vk::kEnter);
  });
  tk::FormOf<frmAutoTime>().Show(tk::vbModal, &form);
  ASSERT_TRUE(modMainStart::PresentationFlags[0]);
  form.menuAutoShow_Click();
  Pass(600);
  EXPECT_EQ(TakeLog(), "ShowPage 1 transition, ShowPage 2 transition");
  EXPECT_TRUE(form.menuAutoShow.Checked());
}

}  // namespace
