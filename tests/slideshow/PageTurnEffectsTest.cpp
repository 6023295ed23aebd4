// The effects played by real page turns in the main window, shown on Qt's offscreen display, over a
// folder of four generated pages: each code plays its routine on the windows' surfaces, ends, and
// leaves the new page on screen.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/modMainStartState.h"
#include "mainwindow/MainWindowShownFixture.h"
#include "mainwindow/frmMain.h"
#include "platform/Clock.h"
#include "platform/libraries/TintrelLibrary.h"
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

// Turns pages in the shown main window with each effect code set and checks what was played and
// what is left on screen. The fixture writes four plain pages of different colours and opens them
// with the recorder and the built library in force. ExpectPlayed sets a code, makes one turn and
// examines the single recorded play, then the window's state. The tests always start from page 1
// and return to it, which the direction check relies on.
bool WritePage(const std::string& path, int width, int height, QRgb colour) {
  QImage page(width, height, QImage::Format_RGB32);
  page.fill(colour);
  return page.save(QString::fromStdString(path), "PNG");
}

class PageTurnEffectsTest : public MainWindowShownTest {
 protected:
  // The members are initialised before this body runs, so the recorder and the library are already
  // in force when the window opens.
  PageTurnEffectsTest() {
    const std::string folder = pmtest::FreshFolder("pages");
    WritePage(folder + "/1.png", 300, 420, qRgb(200, 40, 40));
    // Page 2 is smaller than the others, so turns between it and page 1 join two different picture
    // sizes.
    WritePage(folder + "/2.png", 220, 340, qRgb(40, 40, 200));
    WritePage(folder + "/3.png", 300, 420, qRgb(40, 160, 40));
    WritePage(folder + "/4.png", 300, 420, qRgb(200, 200, 40));
    main = pmtest::OpenComicWindow(folder, 400, 300);
  }
  // One page turn with the effect code in force: the routine played, on the windows' surfaces.
  void ExpectPlayed(const char* code, int16_t page, TransitionRoutine routine, bool directed) {
    SetSlot(105, code);
    // Drops earlier plays so that the count of 1 below belongs to this turn alone.
    effects.plays.clear();
    // A failed ASSERT leaves only this helper; the calling loop carries on with its next case.
    ASSERT_TRUE(viewer::ShowPage(page, {.a_bTransition = true}));
    ASSERT_EQ(effects.plays.size(), 1u);
    const Play& p = effects.plays[0];
    EXPECT_EQ(p.routine, routine);
    if (directed) {
      // Holds because the turns go out from page 1 or back to it: 1 to 2 or 3 is forward, and a
      // turn to 1 is backward.
      EXPECT_EQ(p.arguments.forward, page > 1);
    }
    EXPECT_GE(p.milliseconds, 2 * 10);  // frames paced on the clock
    // T shows what the routine draws from the same surfaces.
    EXPECT_TRUE(slideshowtest::Replay(p).Pixels() == p.after.Pixels());
    // Guards the comparison above, which would also hold for an effect that drew nothing.
    EXPECT_FALSE(p.after.Pixels() == p.before.Pixels());
    EXPECT_EQ(modMainStart::CurrentPage[0], page);
    // After the turn the transition's image must be hidden again and the page's own image visible.
    EXPECT_FALSE(main->ImageTrans.Visible());
    EXPECT_TRUE(main->ImageVisible.Visible());
  }
  // Closes the window before the members are destroyed, while the recorder and the library it was
  // opened with are still installed.
  ~PageTurnEffectsTest() override { pmtest::CloseComicWindow(); }

  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
  platform::TintrelLibrary built{platform::TintrelLibrary::kFileName,
                                 std::filesystem::path(TINTREL_BUILT_LIBRARY).parent_path().string()};
  platform::ScopedTintrel useBuilt{built};
  slideshowtest::WatchedEffects effects;
  viewer::ScopedTransitionEffects installed{effects};
  frmMain* main = nullptr;
};

TEST_F(PageTurnEffectsTest, EachCodePlaysItsRoutineOnTheWindowsAndLeavesTheNewPageShown) {
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(modMainStart::FileList().ListCount(), 4);
  SetSlot(232, "0");  // the area is the two pages' union
  // Shows the starting page without the look behind and before the fake clock takes over, so every
  // measured turn begins at page 1.
  ASSERT_TRUE(viewer::ShowPage(1, {.a_bNoLookBehind = true}));
  // The effects' frames are paced on a fake clock from here on.
  platform::FakeClock clock{1000};
  platform::ScopedClock useClock{clock};
  const struct {
    const char* code;
    TransitionRoutine routine;
  } cases[] = {
      {"1", TransitionRoutine::TurningPages},  {"2", TransitionRoutine::TotalRotation},
      {"3", TransitionRoutine::Shift},         {"4", TransitionRoutine::TotalShift},
      {"5", TransitionRoutine::Expansion},     {"6", TransitionRoutine::Push},
      {"7", TransitionRoutine::Replace},       {"8", TransitionRoutine::Appear},
      {"10", TransitionRoutine::Replace2},     {"11", TransitionRoutine::ReplaceCenter},
      {"12", TransitionRoutine::Checkerboard}, {"13", TransitionRoutine::Unroll},
      {"14", TransitionRoutine::Fade},         {"15", TransitionRoutine::DipToBlack},
      {"16", TransitionRoutine::DipToWhite},   {"17", TransitionRoutine::Pixelate},
      {"18", TransitionRoutine::Roulette},
  };
  // For these routines the forward flag is not compared. The others, Unroll and Roulette among
  // them, must be told the direction.
  const std::vector<TransitionRoutine> undirected = {TransitionRoutine::Appear,     TransitionRoutine::Checkerboard,
                                                     TransitionRoutine::Fade,       TransitionRoutine::DipToBlack,
                                                     TransitionRoutine::DipToWhite, TransitionRoutine::Pixelate};
  for (const auto& c : cases) {
    for (const char* axis : {"0", "1"}) {
      // Going to 2 and then back to 1 plays both directions and leaves page 1 in place for the
      // next case: 17 codes, 2 axes and 2 turns make 68 plays.
      for (const int16_t page : {2, 1}) {
        SCOPED_TRACE(std::string("code ") + c.code + (axis[0] == '1' ? " vertical" : " horizontal") + " to page " +
                     std::to_string(page));
        SetSlot(106, axis);
        ExpectPlayed(c.code, page, c.routine,
                     std::find(undirected.begin(), undirected.end(), c.routine) == undirected.end());
      }
    }
  }
}

TEST_F(PageTurnEffectsTest, BetweenTwoSpreadsTheTurnIsTheSpreadsTurn) {
  ASSERT_NE(main, nullptr);
  SetSlot(232, "0");
  SetSlot(74, "1");
  main->menuDoublePage.SetChecked(true);
  ASSERT_TRUE(viewer::ShowPage(1, {.a_bNoLookBehind = true}));
  // Confirms that pages 1 and 2 are up as a spread; the spread's turn is expected only when both
  // sides of the turn are spreads.
  ASSERT_EQ(modMainStart::CurrentPage[1], 2);
  platform::FakeClock clock{1000};
  platform::ScopedClock useClock{clock};
  for (const char* axis : {"0", "1"}) {
    SCOPED_TRACE(axis[0] == '1' ? "vertical" : "horizontal");
    SetSlot(106, axis);
    // The same code 1 that plays the single page turn elsewhere must give the spread's routine
    // here, from pages 1 and 2 to 3 and 4. The turn back restores the first spread for the other
    // axis.
    ExpectPlayed("1", 3, TransitionRoutine::TurningPagesDouble, true);
    EXPECT_EQ(modMainStart::CurrentPage[1], 4);
    ExpectPlayed("1", 1, TransitionRoutine::TurningPagesDouble, true);
  }
}

}  // namespace
