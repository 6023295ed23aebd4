// The mouse on the page played through the toolkit's input with a fake clock and recorded
// commands: which action a press, a double click or a drag reaches, and with what point.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/modMainStartState.h"
#include "mainwindow/KeysFixture.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "viewer/modViewerState.h"

namespace {

// Takes the place of the main window and turns the commands it overrides into text, so a test can
// compare one joined string. A command that is expected but not overridden here, such as
// MenuAnterior_Click, is recorded by the base class.
class MouseMain : public RecordingMain {
 public:
  bool failTurn = false;
  std::string slotsAtTurn;

  // The casts cut the point to whole numbers, so a position of 100.9 would be logged as 100 and
  // the expected text stays free of fractions.
  void ZoomEnPunto(int32_t cmd, double X, double Y) override {
    calls.push_back("ZoomEnPunto " + std::to_string(cmd) + " " + std::to_string(int(X)) + "," + std::to_string(int(Y)));
  }
  void ActivarLupa(bool) override { calls.push_back("ActivarLupa"); }
  void MoverLupa(double, double) override {}
  void MenuSiguiente_Click() override {
    // The call is logged and the three slots are copied before the throw, so a turn that fails
    // still shows which values it ran with. The slots are joined in order: "419" means 105 held 4,
    // 106 held 1 and 107 held 9.
    calls.push_back("MenuSiguiente_Click");
    slotsAtTurn =
        modMainStart::AppConfig.Slot(105) + modMainStart::AppConfig.Slot(106) + modMainStart::AppConfig.Slot(107);
    if (failTurn) throw std::runtime_error("the page could not be shown");
  }
};

// What follows the first press: nothing, the same button again after 100 ms, or the right button
// after 100 ms.
enum class Play { Single, Double, OtherButtonDuringWait };

struct Case {
  const char* name;
  Play play;
  int button;
  int x;  // pixels of the picture (1000 wide pixels: 500 is the middle)
  bool halves;
  int16_t single, dbl;      // the button's codes on the side pressed
  int16_t otherSingle = 8;  // the right button's single code on the right half
  const char* want;
  int64_t waitMs = -1;  // how long a single press waited (-1: not checked)
};

class MouseDispatchTest : public KeysTest {
 protected:
  MouseMain& Load() {
    MouseMain& form = LoadWindow<MouseMain>();
    for (tk::Control* control : form.Controls())
      if (auto* item = dynamic_cast<tk::Menu*>(control)) item->SetEnabled(true);
    modMainStart::OpenMode = modMainStart::OpenModes::Archive;
    const double tpp = 15;  // the fixed screen's twips per pixel
    form.pctImageVisible.Move(0, 0, 1000 * tpp, 800 * tpp);
    form.ImageVisible.Move(0, 0, 1000 * tpp, 800 * tpp);
    form.cmdAnt.SetEnabled(true);
    form.cmdSig.SetEnabled(true);
    // A scale of 0 on both axes makes the page count as fitting its window, so a drag has nothing
    // to pan and may turn in either direction.
    viewer::ScrollScale = {0, 0};
    form.calls.clear();
    tk::input::Reset();
    return form;
  }
  void SetUp() override {
    tk::input::Reset();
    tk::input::SetDoubleClickMs(500);
    // The code tables live outside the fixture, so they are copied before being overwritten and
    // TearDown puts the copies back. Filling both with 8 leaves just the codes a test sets through
    // SetCodes.
    savedClick = modMainStart::MouseClickActions;
    savedDouble = modMainStart::MouseDblClickActions;
    modMainStart::MouseClickActions.fill(8);
    modMainStart::MouseDblClickActions.fill(8);
  }
  void TearDown() override {
    modMainStart::MouseClickActions = savedClick;
    modMainStart::MouseDblClickActions = savedDouble;
    modMainStart::AppConfig.Slot(286) = "";
    viewer::ScrollScale = {0, 0};
  }
  std::array<int16_t, 12> savedClick{}, savedDouble{};
};

// Each table holds buttons 1 to 6 for side 0, then the same six for side 1: button 2 on side 1
// lands at (2 - 1) + 6 * 1 = 7. The button must be 1 to 6 and the side 0 or 1, or the index points
// at another entry or past the end.
void SetCodes(int button, int side, int16_t single, int16_t dbl) {
  modMainStart::MouseClickActions[static_cast<size_t>((button - 1) + 6 * side)] = single;
  modMainStart::MouseDblClickActions[static_cast<size_t>((button - 1) + 6 * side)] = dbl;
}

// MousePress returns after the wait for a double click is over, so whatever should happen during
// that wait has to be queued with PostDeferred before the first press is made.
TEST_F(MouseDispatchTest, PressesReachTheirActions) {
  const Case cases[] = {
      {"single left, double 8: the plain wait", Play::Single, 1, 100, false, 1, 8, 8, "MenuSiguiente_Click", 500},
      {"single right, double 14: 1.1 times", Play::Single, 2, 100, false, 2, 14, 8, "MenuAnterior_Click", 550},
      {"extra button 5", Play::Single, 5, 100, false, 12, 8, 8, "mnuNextCBFile_Click"},
      {"extra button 6", Play::Single, 6, 100, false, 13, 8, 8, "mnuPrevCBFile_Click"},
      {"halves off: the right side is side 0", Play::Single, 1, 900, false, 1, 8, 8, "MenuSiguiente_Click"},
      {"halves on: the right half", Play::Single, 1, 900, true, 15, 8, 8, "menuGirarHorario_Click"},
      {"halves on: the middle line is the left half", Play::Single, 1, 500, true, 16, 8, 8,
       "menuGirarAntihorario_Click"},
      {"zoom in at the pressed point", Play::Single, 1, 100, false, 6, 8, 8, "ZoomEnPunto 2 100,40"},
      {"double 14 runs no single action", Play::Double, 1, 100, false, 1, 14, 8, "menuFullScreen_Click"},
      {"double 6 zooms once at the first press", Play::Double, 1, 100, false, 1, 6, 8, "ZoomEnPunto 2 100,40"},
      {"double 8: a double click does nothing", Play::Double, 1, 100, false, 1, 8, 8, ""},
      {"a second button decides the first with its own side", Play::OtherButtonDuringWait, 1, 100, true, 1, 14, 15,
       "menuGirarHorario_Click, MenuSiguiente_Click"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MouseMain& form = Load();
    modMainStart::AppConfig.Slot(286) = c.halves ? "1" : "0";
    const int side = c.halves && c.x > 500 ? 1 : 0;
    SetCodes(c.button, side, c.single, c.dbl);
    // Written after the case's own codes, to entry 7, so it would replace the codes of a case that
    // presses button 2 on the right half. The button 2 case has halves off and uses entry 1.
    SetCodes(2, 1, c.otherSingle, 8);
    tk::input::Reset();
    if (c.play == Play::Double) {
      tk::PostDeferred([&] {
        clock.Advance(100);
        // The second press comes 100 ms later, within the 500 ms limit, and one pixel away at
        // 101,41. It still makes a double click, and the double 6 case expects 100,40, so the zoom
        // uses the point of the first press.
        tk::input::MouseRelease(form.ImageVisible, c.button, 0, c.x + 1, 41);
        EXPECT_TRUE(tk::input::MousePress(form.ImageVisible, c.button, 0, c.x + 1, 41));
        tk::input::MouseRelease(form.ImageVisible, c.button, 0, c.x + 1, 41);
      });
    } else if (c.play == Play::OtherButtonDuringWait) {
      tk::PostDeferred([&] {
        clock.Advance(100);
        // With halves on, x 900 takes side 1 and runs code 15, while the first press keeps side 0.
        // The right button's action comes first in the expected text because it runs while the
        // first press still waits; the left button then gets its single code 1, not its double
        // code 14.
        tk::input::MousePress(form.ImageVisible, 2, 0, 900, 40);
      });
    }
    const int64_t start = clock.Milliseconds();
    tk::input::MousePress(form.ImageVisible, c.button, 0, c.x, 40);
    if (c.waitMs >= 0) {
      // The clock is fake, so the difference is the time the press itself let pass: 500 ms when
      // the double click code is 8, and 500 * 1.1 = 550 ms when it is 14.
      EXPECT_NEAR(clock.Milliseconds() - start, c.waitMs, 5);
    }
    EXPECT_EQ(form.Calls(), c.want);
  }
}

TEST_F(MouseDispatchTest, ALateDoubleClickEventIsIgnored) {
  MouseMain& form = Load();
  SetCodes(1, 0, 1, 14);
  tk::input::MousePress(form.ImageVisible, 1, 0, 100, 40);
  // The press has already ended its wait and run code 1, so a double click event arriving now must
  // not add the action of code 14.
  form.ImageVisible_DblClick();
  EXPECT_EQ(form.Calls(), "MenuSiguiente_Click");
}

TEST_F(MouseDispatchTest, DisabledItemsSlidingToolbarAndThePressMagnifier) {
  MouseMain& form = Load();
  // The items stay disabled to the end of the test, as Load is not called again. The later checks
  // therefore also show that codes 14 and 19 run without them.
  for (tk::Control* control : form.Controls())
    if (auto* item = dynamic_cast<tk::Menu*>(control)) item->SetEnabled(false);
  // Codes 5, 12, 13 and 14 run whatever their items; the others wait for theirs.
  for (int16_t code : {1, 2, 6, 7, 10, 11, 15, 16, 17, 18, 12, 14}) {
    SetCodes(1, 0, code, 8);
    tk::input::Reset();
    tk::input::MousePress(form.pctImageVisible, 1, 0, 10, 10);
  }
  EXPECT_EQ(form.Calls(), "mnuNextCBFile_Click, menuFullScreen_Click");

  form.calls.clear();
  SetCodes(1, 0, 14, 8);
  // Code 14 ran in the loop above, so its absence here is due to the sliding toolbar alone. The
  // picture and the background behind it both drop the left press, while the visible magnifier
  // still takes it.
  form.ToolbarSliding = true;
  tk::input::Reset();
  tk::input::MousePress(form.ImageVisible, 1, 0, 10, 10);
  tk::input::Reset();
  tk::input::MousePress(form.pctImageVisible, 1, 0, 10, 10);
  EXPECT_EQ(form.Calls(), "") << "a left press while the toolbar slides";
  form.pctLupa.SetVisible(true);
  tk::input::Reset();
  tk::input::MousePress(form.pctLupa, 1, 0, 10, 10);
  EXPECT_EQ(form.Calls(), "menuFullScreen_Click") << "the magnifier takes it";
  form.ToolbarSliding = false;

  form.calls.clear();
  SetCodes(1, 0, 19, 8);
  modMainStart::OpenMode = modMainStart::OpenModes::Nothing;
  tk::input::Reset();
  tk::input::MousePress(form.ImageVisible, 1, 0, 10, 10);
  EXPECT_EQ(form.Calls(), "") << "nothing open: no magnifier";
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  tk::input::Reset();
  tk::input::MousePress(form.ImageVisible, 1, 0, 10, 10);
  EXPECT_EQ(form.Calls(), "ActivarLupa");
}

TEST_F(MouseDispatchTest, ADragTurnsOncePerAxisWithTheForcedTransitionPutBack) {
  // The second pass makes the page command throw in the middle of the turn. The exception reaches
  // the caller of the move handler, yet the slots must be restored and the drag must still count
  // as having turned.
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the page display fails" : "the page is shown");
    MouseMain& form = Load();
    form.failTurn = fails;
    SetCodes(1, 0, 3, 8);
    modMainStart::AppConfig.Slot(105) = "0";
    modMainStart::AppConfig.Slot(106) = "0";
    modMainStart::AppConfig.Slot(107) = "5";
    // Cleared after the three slots are set, so a flag found at the end can come from the drag
    // alone. Forcing the transition must not leave the settings marked as changed.
    ClearDirty();
    tk::input::MousePress(form.ImageVisible, 1, 0, 100, 600);
    // Up by 550 pixels, past the limit on a page that fits: the next page.
    if (fails)
      EXPECT_THROW(form.ImageVisible_MouseMove(1, 0, 100, 50), std::runtime_error);
    else
      form.ImageVisible_MouseMove(1, 0, 100, 50);
    form.ImageVisible_MouseMove(1, 0, 100, 10);
    EXPECT_EQ(form.Calls(), "MenuSiguiente_Click") << "one turn per drag on an axis";
    EXPECT_EQ(form.slotsAtTurn, "419");
    EXPECT_EQ(Slot(105) + Slot(106) + Slot(107), "005");
    EXPECT_FALSE(modMainStart::AppConfig.ConfigDirty[105] || modMainStart::AppConfig.ConfigDirty[106] ||
                 modMainStart::AppConfig.ConfigDirty[107] || modMainStart::AppConfig.ConfigChanged);
    tk::input::MouseRelease(form.ImageVisible, 1, 0, 100, 10);
  }
}

TEST_F(MouseDispatchTest, NoTurnWithPreviousDisabledNorWhileAPageIsShown) {
  MouseMain& form = Load();
  SetCodes(1, 0, 3, 8);
  form.cmdAnt.SetEnabled(false);
  tk::input::MousePress(form.ImageVisible, 1, 0, 100, 50);
  // Down by 650 pixels, or 9750 twips, far past the limit, so the disabled previous button is what
  // stops this turn. The second drag goes up, where the next button is enabled, and is stopped by
  // ShowingPage.
  form.ImageVisible_MouseMove(1, 0, 100, 700);
  tk::input::MouseRelease(form.ImageVisible, 1, 0, 100, 700);
  viewer::ShowingPage = true;
  tk::input::MousePress(form.ImageVisible, 1, 0, 100, 600);
  form.ImageVisible_MouseMove(1, 0, 100, 10);
  viewer::ShowingPage = false;
  EXPECT_EQ(form.Calls(), "");
}

TEST_F(MouseDispatchTest, ATallerPagePansToItsTopThenTurnsBackOnceAndStaysPut) {
  MouseMain& form = Load();
  SetCodes(1, 0, 3, 8);
  viewer::ScrollScale = {10, 0};
  form.VScroll1.SetMin(0);
  form.VScroll1.SetMax(1000);
  // The bar and the picture must agree before the press: value 100 at 10 twips a unit puts the top
  // at -1000.
  form.VScroll1.SetValue(100);
  form.ImageVisible.Move(0, -1000, 15000, 20000);
  tk::input::MousePress(form.ImageVisible, 1, 0, 100, 200);  // grabbed 3000 twips down the picture
  form.calls.clear();

  // The y is measured in pixels from the picture's own top. It is 50 pixels, or 750 twips, below
  // the grabbed point, so the top goes from -1000 to -250 and the bar to 250 / 10 = 25.
  form.ImageVisible_MouseMove(1, 0, 100, 250);
  EXPECT_EQ(form.VScroll1.Value(), 25);
  EXPECT_EQ(form.ImageVisible.Top(), -250);
  // Past the limit (a quarter of a 16200-twip screen) but not yet at the top: it pans there.
  form.ImageVisible_MouseMove(1, 0, 100, 600);
  EXPECT_EQ(form.VScroll1.Value(), 0);
  EXPECT_EQ(form.ImageVisible.Top(), 0);
  EXPECT_EQ(form.Calls(), "");
  // The same move as before, but now the bar already stands at its top when the move begins, and
  // that is what lets it turn the page.
  form.ImageVisible_MouseMove(1, 0, 100, 600);
  EXPECT_EQ(form.Calls(), "MenuAnterior_Click");
  form.ImageVisible.SetTop(-500);  // wherever the new page stands, the drag no longer moves it
  form.ImageVisible_MouseMove(1, 0, 100, 700);
  EXPECT_EQ(form.ImageVisible.Top(), -500);
  EXPECT_EQ(form.Calls(), "MenuAnterior_Click");
  tk::input::MouseRelease(form.ImageVisible, 1, 0, 100, 700);
}

}  // namespace
