// The line-jump settings dialog opened by the hidden main window's settings command through the
// test host: what it opens on, the presets, the measure's rule for the fit box, OK and Cancel,
// the shortcut rows and the keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "dialogs/frmNivelSalto.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/TestHost.h"
#include "ui/modEscuchaba.h"

namespace {

using tk::vk::kEnter, tk::vk::kEscape;
// The slots that OK writes: the jump size, the measure (1 for Option1[1], 0 for Option1[0]), the
// smooth box and the manga box.
constexpr int kStored[] = {248, 249, 67, 26};

// Opens the dialog through the main window's own menu item, so the command's handling of the fit
// setting is tested along with the dialog.
class LineJumpDialog : public MainWindowTest {
 protected:
  // Starts from a 50% jump with the second measure, smooth on and manga off. The flags and
  // ConfigChanged are cleared last, so that anything set later comes from the test.
  LineJumpDialog() {
    modEscuchaba::ResetModalGuard();
    main = &LoadMain();
    SetSlot(248, "150");
    SetSlot(249, "1");
    SetSlot(67, "1");
    SetSlot(26, "0");
    ClearDirty();
    modMainStart::AppConfig.ConfigChanged = false;
  }
  ~LineJumpDialog() override { modEscuchaba::ResetModalGuard(); }

  // The settings command with the fit for line jumps checked or not; `script` plays in the dialog.
  void Play(bool fitChecked, const std::function<void(frmNivelSalto&)>& script) {
    // The fit setting is not one of the four slots. It reaches the dialog from this menu item's
    // check, so the check has to be set before the command runs.
    main->MenuVerSalto.SetChecked(fitChecked);
    bool played = false;
    host.OnModal<frmNivelSalto>([&](frmNivelSalto& dialog) {
      played = true;
      EXPECT_EQ(dialog.Owner(), main);
      script(dialog);
      // Read as soon as the script has closed the dialog, before the command that opened it goes
      // on, so it shows what the dialog itself left in VerSaltoActivo.
      verSaltoAtClose = main->VerSaltoActivo;
    });
    main->mnuSaltoDeLinea.Click();  // the menu item, as the user picks it
    EXPECT_TRUE(played);
    // The script has to close the dialog; nothing here unloads it.
    EXPECT_FALSE(tk::FormOf<frmNivelSalto>().IsLoaded());
  }

  static bool Flagged(int slot) { return modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(slot)]; }
  static bool Ticked(const tk::CheckBox& box) { return box.Value() == tk::vbChecked; }

  frmMain* main = nullptr;
  bool verSaltoAtClose = false;
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

// The slot holds 100 plus the percentage on the bar, so "150" opens at 50 and "200" at 100. A
// stored "100" would mean 0%; it opens at 1 and OK turns it into "101".
TEST_F(LineJumpDialog, ItOpensOnTheStoredSizeAndOkRewritesItUnchanged) {
  struct Case {
    const char* stored;
    int value;
    const char* label;
    const char* afterOk;
  };
  // "100" would be below the bar's smallest step: it opens there.
  const Case cases[] = {
      {"150", 50, "50%", "150"}, {"101", 1, "1%", "101"}, {"100", 1, "1%", "101"}, {"200", 100, "100%", "200"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SetSlot(248, c.stored);
    // The flags are cleared for each case, as the previous OK set them.
    ClearDirty();
    Play(false, [&](frmNivelSalto& dialog) {
      EXPECT_EQ(dialog.HScrollNivelSalto.Value(), c.value);
      EXPECT_EQ(dialog.lbl2.Caption(), c.label);
      EXPECT_TRUE(dialog.Option1[1].Value());
      EXPECT_TRUE(Ticked(dialog.chkSuave));
      EXPECT_FALSE(Ticked(dialog.chkManga));
      EXPECT_TRUE(dialog.chkVerSalto.Enabled());
      dialog.cmdAceptar.Click();
    });
    EXPECT_EQ(Slot(248), c.afterOk);
    EXPECT_EQ(Slot(249), "1");
    EXPECT_EQ(Slot(67), "1");
    EXPECT_EQ(Slot(26), "0");
    // OK flags all four slots even where the text is the same as before, as with "150".
    for (const int slot : kStored) EXPECT_TRUE(Flagged(slot)) << slot;
    EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
  }
}

TEST_F(LineJumpDialog, PresetsSetThePercentage) {
  const char* const stored[] = {"120", "125", "133", "150"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // 170 is none of the presets, so an unchanged value cannot pass for one that was set.
    SetSlot(248, "170");
    Play(false, [&](frmNivelSalto& dialog) {
      dialog.Command1[i].Click();
      // Dropping the leading 1 gives the percentage, "120" to "20%". This works because every
      // preset is below 100%.
      EXPECT_EQ(dialog.lbl2.Caption(), std::string(stored[i]).substr(1) + "%");
      dialog.cmdAceptar.Click();
    });
    EXPECT_EQ(Slot(248), stored[i]);
  }
}

// The fit box follows the measure but keeps its tick; OK stores the tick anyway.
TEST_F(LineJumpDialog, OfTheWindowDisablesTheFitBoxWhoseTickStillCounts) {
  // Both boxes are stored opposite to the fixture's values, so their ticks must come from the
  // slots and not from a default.
  SetSlot(67, "0");
  SetSlot(26, "1");
  Play(false, [](frmNivelSalto& dialog) {
    EXPECT_FALSE(Ticked(dialog.chkSuave));
    EXPECT_TRUE(Ticked(dialog.chkManga));
    // Ticked while the box is still enabled; choosing the other measure then disables it without
    // clearing the tick.
    dialog.chkVerSalto.SetValue(tk::vbChecked);
    dialog.Option1[0].SetValue(true);
    EXPECT_FALSE(dialog.chkVerSalto.Enabled());
    EXPECT_TRUE(Ticked(dialog.chkVerSalto));
    dialog.chkSuave.SetValue(tk::vbChecked);
    dialog.chkManga.SetValue(tk::vbUnchecked);
    dialog.cmdAceptar.Click();
  });
  // OK hands on the tick even though the box was disabled at that moment.
  EXPECT_TRUE(verSaltoAtClose);
  EXPECT_EQ(Slot(249), "0");
  EXPECT_EQ(Slot(67), "1");
  EXPECT_EQ(Slot(26), "0");

  // Opening again reads the measure just stored as "0", so the fit box is disabled from the start.
  // Going back to Option1[1] enables it again.
  Play(false, [](frmNivelSalto& dialog) {
    EXPECT_TRUE(dialog.Option1[0].Value());
    EXPECT_FALSE(dialog.chkVerSalto.Enabled());
    dialog.Option1[1].SetValue(true);
    EXPECT_TRUE(dialog.chkVerSalto.Enabled());
    dialog.cmdCancelar.Click();
  });
}

TEST_F(LineJumpDialog, CancelStoresNothingAndTheKeysCloseAsTheirButtons) {
  struct Case {
    const char* name;
    std::function<void(frmNivelSalto&)> close;
    bool stored;
  };
  // Enter arrives as a key press and Ctrl+Enter as a key down with the modifier, so the two
  // confirm by different events.
  const Case cases[] = {
      {"Cancel", [](frmNivelSalto& d) { d.cmdCancelar.Click(); }, false},
      {"Esc", [](frmNivelSalto& d) { tk::input::KeyPress(d, kEscape); }, false},
      {"Enter", [](frmNivelSalto& d) { tk::input::KeyPress(d, kEnter); }, true},
      {"Ctrl+Enter", [](frmNivelSalto& d) { tk::input::KeyDown(d, kEnter, tk::vbCtrlMask); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(248, "150");
    ClearDirty();
    modMainStart::AppConfig.ConfigChanged = false;
    // The fit is checked before the opening and unticked inside, so the outcome tells OK from
    // Cancel: false once confirmed, still true when cancelled.
    Play(true, [&](frmNivelSalto& dialog) {
      EXPECT_TRUE(Ticked(dialog.chkVerSalto));
      dialog.chkVerSalto.SetValue(tk::vbUnchecked);
      // The first preset turns the stored "150" into "120" if the dialog is confirmed.
      dialog.Command1[0].Click();
      c.close(dialog);
    });
    EXPECT_EQ(verSaltoAtClose, !c.stored) << "Cancel keeps what the command gave it";
    EXPECT_EQ(Slot(248), c.stored ? "120" : "150");
    EXPECT_EQ(Flagged(248), c.stored);
    EXPECT_EQ(modMainStart::AppConfig.ConfigChanged, c.stored);
  }
}

TEST_F(LineJumpDialog, ItShowsTheFourCommandsShortcuts) {
  // Modifier 1 is Ctrl, key 13 is A; key 0 is none.
  SetSlot(250, "1");
  SetSlot(255, "13");
  // Modifier and key are stored in separate slots. 250 goes with 255 and gives "Ctrl+A"; 141 goes
  // with 187, where no modifier and key 14 give "B". The last two commands are left with no key.
  SetSlot(141, "0");
  SetSlot(187, "14");
  SetSlot(142, "0");
  SetSlot(188, "0");
  SetSlot(252, "0");
  SetSlot(257, "0");
  Play(false, [](frmNivelSalto& dialog) {
    EXPECT_EQ(dialog.Caption(), "Line jump");
    EXPECT_EQ(dialog.fraHotkeys.Caption(), " Hotkeys ");
    EXPECT_EQ(dialog.chkVerSalto.Caption(), "Zoom: Fit line jump");
    // With no key set the alternative still shows its suffix, leading blank included, whereas the
    // reverse command's text is empty.
    const char* const keys[] = {"Ctrl+A", "B", " (Alternative)", ""};
    const char* const names[] = {"Line jump configuration", "Line jump", "Line jump (Alternative)",
                                 "Line jump reverse"};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(dialog.lblHt1[i].Caption(), keys[i]);
      EXPECT_EQ(dialog.lblHt3[i].Caption(), names[i]);
    }
    dialog.cmdCancelar.Click();
  });
}

}  // namespace
