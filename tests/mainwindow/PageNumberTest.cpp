// The go-to-page dialog opened by the main window's command: the live preview on the fake clock,
// OK, Cancel, the keys and the checks of the box. The dialog is gone before the page it asked for
// comes (the window takes the focus back first).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/MainWindowHooks.h"
#include "core/CoreHooks.h"
#include "core/OpenerHooks.h"
#include "core/modMainStartState.h"
#include "mainwindow/NavigationFixture.h"
#include "mainwindow/frmPagNumber.h"
#include "platform/toolkit/EventLoop.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "support/OpenModes.h"
#include "ui/frmResources.h"
#include "ui/modEnqueueFromExplorer.h"
#include "ui/modEscuchaba.h"

namespace {

using pmtest::kArchive;

// Plays the go-to-page dialog through the main window's own command, with each test handing Play a
// script that runs while the dialog is up. Play opens a document, sets the shown page, registers
// the script with the host and fires the command, so it returns after the dialog has ended. What
// the window is asked to do collects in a log, and TakeLog returns and empties it, so a second
// call sees only what came later. Time passes only through Wait.
class PageNumberTest : public NavigationTest {
 protected:
  // The modal guard lives outside the fixture, so it is reset before and after each test; a pause
  // left open by one test would otherwise reach the next.
  PageNumberTest() { modEscuchaba::ResetModalGuard(); }
  ~PageNumberTest() override { modEscuchaba::ResetModalGuard(); }

  // Opens the dialog over page `shown` of `pages` and plays `script` in it.
  void Play(int pages, int16_t shown, const std::function<void(frmPagNumber&)>& script) {
    NavigationMain& form = OpenDocument(kArchive, pages);
    // The page has to be set before the command runs, because the dialog takes its starting number
    // from it: {5, -1} gives "5" in the box and 5 on the bar.
    modMainStart::CurrentPage = {shown, -1};
    // The script is captured by reference, which holds because MenuPagina_Click below runs the
    // dialog to its end while Play is still on the stack.
    host.OnModal<frmPagNumber>([&script](frmPagNumber& dialog) {
      // The first control in the tab order has the focus when the dialog shows.
      dialog.txtPagina.SetFocus();
      script(dialog);
    });
    form.MenuPagina_Click();
  }

  // Advancing the clock only makes timers due; DoEvents is what lets them fire, so both are needed
  // before the log is read.
  void Wait(int ms) {
    clock.Advance(ms);
    tk::DoEvents();
  }
};

TEST_F(PageNumberTest, TheDialogOpensOnTheShownPageWithItsTextsAndRanges) {
  // Stands in for the menu's check mark so that Topmost has something to follow. It is declared
  // before the scoped hooks and therefore outlives them.
  struct AlwaysOnTop : core::CoreHooks {
    bool IsAlwaysOnTopChecked() override { return true; }
  } onTop;
  core::ScopedCoreHooks scoped(onTop);
  Play(30, 5, [this](frmPagNumber& dialog) {
    EXPECT_EQ(dialog.Owner(), window);
    EXPECT_EQ(dialog.Caption(), "Image number");
    EXPECT_EQ(dialog.cmdAceptar.Caption(), "OK");
    EXPECT_EQ(dialog.cmdCancelar.Caption(), "Cancel");
    EXPECT_TRUE(dialog.Topmost());
    EXPECT_EQ(dialog.BorderStyle(), tk::vbFixedSingle);
    EXPECT_FALSE(dialog.ControlBox());
    EXPECT_EQ(dialog.StartUpPosition(), tk::vbStartUpOwner);
    EXPECT_EQ(dialog.txtPagina.Text(), "5");
    // The whole text "5" is selected, which is why the first digit typed in the other tests
    // replaces it: "7" gives 7, not 57.
    EXPECT_EQ(dialog.txtPagina.SelLength(), 1);
    EXPECT_EQ(dialog.txtPagina.MaxLength(), 3);
    EXPECT_EQ(dialog.HScrollPag.Min(), 1);
    EXPECT_EQ(dialog.HScrollPag.Max(), 30);
    EXPECT_EQ(dialog.HScrollPag.Value(), 5);
    EXPECT_EQ(dialog.HScrollPag.LargeChange(), 10);
    EXPECT_EQ(dialog.HScrollPag.SmallChange(), 1);
    Wait(1000);  // the preview timer runs, but the shown page is the bar's
    dialog.cmdCancelar.SetValue(true);
  });
  EXPECT_EQ(TakeLog(), "focus");  // Cancel without a change shows nothing; the main window takes the focus
}

TEST_F(PageNumberTest, TypingPreviewsThePageOnce250MsAfterTheLastKeyAndCancelGoesBack) {
  Play(30, 5, [this](frmPagNumber& dialog) {
    // The first key would be due at 250 ms, but the second comes at 200 ms and restarts the wait.
    // The preview is then due at 450: nothing is logged at 400, and the last 50 ms bring page 15
    // and no page 1.
    Type(dialog.txtPagina, "1");
    Wait(200);
    Type(dialog.txtPagina, "5");
    EXPECT_EQ(dialog.HScrollPag.Value(), 15);
    Wait(200);
    EXPECT_EQ(TakeLog(), "");
    Wait(50);
    EXPECT_EQ(TakeLog(), "ShowPage 15");
    Wait(1000);
    EXPECT_EQ(TakeLog(), "");
    dialog.cmdCancelar.SetValue(true);
  });
  // Page 15 was already previewed, so Cancel has to ask for page 5 again, after the focus has gone
  // back.
  EXPECT_EQ(TakeLog(), "focus, ShowPage 5");
}

TEST_F(PageNumberTest, TheBoxTakesThreeDigitsAndNothingElse) {
  Play(1200, 5, [this](frmPagNumber& dialog) {
    // Only 1 and 2 pass the key filter. Of the next two digits 3 fills the box to its length of
    // three and 4 is refused.
    Type(dialog.txtPagina, "a1b.2-");
    EXPECT_EQ(dialog.txtPagina.Text(), "12");
    Type(dialog.txtPagina, "34");
    EXPECT_EQ(dialog.txtPagina.Text(), "123");
    Type(dialog.txtPagina, "\b");
    EXPECT_EQ(dialog.txtPagina.Text(), "123");  // Backspace reaches the box, which deletes by itself
    // Pages above 999 are reached with the bar, which goes to the last page.
    EXPECT_EQ(dialog.HScrollPag.Max(), 1200);
    // The length limit holds for typing only; the bar writes its four digits into the box, and its
    // move starts the same 250 ms preview wait.
    dialog.HScrollPag.UserScrolling(1100);
    EXPECT_EQ(dialog.txtPagina.Text(), "1100");
    Wait(250);
    EXPECT_EQ(TakeLog(), "ShowPage 1100");
    dialog.cmdAceptar.SetValue(true);
  });
  // The page previewed is on screen already: no transition.
  EXPECT_EQ(TakeLog(), "focus, ShowPage 1100 focus");
}

TEST_F(PageNumberTest, LeavingTheBoxPutsItsNumberInRange) {
  struct Case {
    const char* name;
    std::string text, after;
  } cases[] = {
      {"above the page count: the last page", "2000", "1200"},
      {"zero: page 1", "0", "1"},
      {"empty: the shown page", "", "5"},
      {"in range: kept", "999", "999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play(1200, 5, [&c](frmPagNumber& dialog) {
      // SetText passes by the key filter and the length limit, so "2000" can stand in the box.
      // Moving the focus to Cancel is what triggers the correction.
      dialog.txtPagina.SetText(c.text);
      dialog.cmdCancelar.SetFocus();
      EXPECT_EQ(dialog.txtPagina.Text(), c.after);
      dialog.cmdCancelar.SetValue(true);
    });
  }
}

TEST_F(PageNumberTest, EnterWithZeroSaysSoAndAClickOnOkGoesToPageOne) {
  // The answer is queued before the dialog opens, because the message box comes up inside the key
  // press.
  host.AnswerMsgBox(tk::vbOK);
  Play(30, 5, [this](frmPagNumber& dialog) {
    Type(dialog.txtPagina, "0");
    EXPECT_EQ(tk::input::KeyPress(dialog.txtPagina, tk::vk::kEnter), 0);
    ASSERT_EQ(host.MsgBoxes().size(), 1u);
    EXPECT_EQ(host.MsgBoxes()[0].prompt, "Input image number is not valid");
    EXPECT_EQ(host.MsgBoxes()[0].title, "Error");
    EXPECT_EQ(host.MsgBoxes()[0].buttons, tk::vbExclamation);
    EXPECT_TRUE(dialog.IsLoaded());
    EXPECT_EQ(dialog.txtPagina.Text(), "0");
    // The click takes the focus out of the box, where 0 becomes 1 as in the leaving test, so OK
    // finds a valid page. Page 1 was never previewed, hence the transition.
    Click(dialog.cmdAceptar);
  });
  EXPECT_EQ(TakeLog(), "focus, ShowPage 1 focus transition");
}

TEST_F(PageNumberTest, EnterAndCtrlEnterAcceptEscCancels) {
  struct Case {
    const char* name;
    std::function<void(frmPagNumber&)> press;
    const char* calls;
  } cases[] = {
      {"Enter in the box", [](frmPagNumber& d) { tk::input::KeyPress(d.txtPagina, tk::vk::kEnter); },
       "ShowPage 7, focus, ShowPage 7 focus"},
      {"Ctrl+Enter in the box",
       [](frmPagNumber& d) { tk::input::KeyDown(d.txtPagina, tk::vk::kEnter, tk::vbCtrlMask); },
       "ShowPage 7, focus, ShowPage 7 focus"},
      {"Enter on the bar",
       [](frmPagNumber& d) {
         d.HScrollPag.SetFocus();
         tk::input::KeyPress(d.HScrollPag, tk::vk::kEnter);
       },
       "ShowPage 7, focus, ShowPage 7 focus"},
      {"Esc", [](frmPagNumber& d) { tk::input::KeyPress(d.txtPagina, tk::vk::kEscape); },
       "ShowPage 7, focus, ShowPage 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The preview of page 7 is let through first, so each expected log starts with it. Accepting
    // then shows 7 again with the focus, while Esc returns to 5.
    Play(30, 5, [this, &c](frmPagNumber& dialog) {
      Type(dialog.txtPagina, "7");
      Wait(250);
      c.press(dialog);
      EXPECT_FALSE(dialog.IsLoaded());
    });
    EXPECT_EQ(TakeLog(), c.calls);
  }
}

// OK asks for page 5 even though nothing changed, whereas Cancel in the first test logs the focus
// alone.
TEST_F(PageNumberTest, OkOnThePageAlreadyShownAsksForItAgain) {
  Play(30, 5, [](frmPagNumber& dialog) { dialog.cmdAceptar.SetValue(true); });
  EXPECT_EQ(TakeLog(), "focus, ShowPage 5 focus");
}

TEST_F(PageNumberTest, TheCommandHoldsTheSlideshowThePointerHiderAndTheHandOffAroundTheDialog) {
  SetSlot(292, "1");  // comics open in the running copy: it takes hand-offs again afterwards
  app::MainWindowOpenerHooks opener;
  core::ScopedOpenerHooks openerInstalled(opener);
  struct Case {
    const char* name;
    bool outerPause;  // a pause in force that left the slideshow running
  } cases[] = {{"the guard switches the slideshow off and on", false},
               {"inside another pause, the command's own pause does", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavigationMain& form = OpenDocument(kArchive, 30);
    frmResources& resources = tk::FormOf<frmResources>();
    form.menuAutoShow_Click();
    // Puts the pointer hider in the middle of its work, timer running and custom pointer set, so
    // that the dialog has both to undo.
    resources.TimerCursorNull.SetEnabled(true);
    form.ImageVisible.SetMousePointer(tk::vbCustom);
    modEnqueueFromExplorer::StoreActiveWindowHandle(form.hWnd());
    if (c.outerPause) modEscuchaba::PauseForModalDialog(false);
    host.OnModal<frmPagNumber>([&](frmPagNumber& dialog) {
      EXPECT_EQ(dialog.Owner(), &form);
      EXPECT_FALSE(resources.TimerAutoShow.Enabled());
      EXPECT_FALSE(form.menuAutoShow.Checked());
      EXPECT_FALSE(resources.TimerCursorNull.Enabled());
      EXPECT_EQ(form.ImageVisible.MousePointer(), tk::vbArrow);
      EXPECT_EQ(form.OLEDropMode(), 0);
      EXPECT_EQ(modEnqueueFromExplorer::ReadActiveWindowHandle(), 0);
      dialog.cmdCancelar.SetValue(true);
    });
    form.MenuPagina_Click();
    // The outer pause ends before the checks, so both cases are compared with no pause left in
    // force.
    if (c.outerPause) modEscuchaba::ResumeAfterModalDialog();
    EXPECT_TRUE(form.menuAutoShow.Checked());
    EXPECT_TRUE(resources.TimerAutoShow.Enabled());
    EXPECT_FALSE(resources.TimerCursorNull.Enabled());
    EXPECT_EQ(form.OLEDropMode(), 1);
    EXPECT_EQ(modEnqueueFromExplorer::ReadActiveWindowHandle(), form.hWnd());
    // The command is a toggle: switching the slideshow off here lets the next round's click switch
    // it on.
    form.menuAutoShow_Click();
  }
}

}  // namespace
