// The page-turn attempts and the enlarge-limit dialogs opened by the hidden main window's
// commands through the test host: the inverted bar's arithmetic and its ends, the boxes'
// polarity, the controls that follow the on/off box, the keys, and the limit taking effect at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/modMainStartState.h"
#include "dialogs/frmNumAttempsKey.h"
#include "dialogs/frmZoomMas.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/TestHost.h"
#include "ui/modEscuchaba.h"
#include "viewer/modViewerState.h"

namespace {

using dialogs::NumberSettingForm;

using tk::vk::kEnter, tk::vk::kEscape;
// Opens the two number dialogs through the main window's menu items and checks what they show,
// what they store in the configuration slots and which change flags they raise. Each test first
// sets its slots, since the dialogs read them on opening. Play then hands a script to the test
// host and clicks the menu item; the script works the controls and closes the dialog, so the
// checks after Play see the final state. Slots 302 and 303 hold the two numbers, 301 and 70 their
// on/off boxes, and 304 a second box of the attempts dialog.
constexpr int kSlots[] = {70, 301, 302, 303, 304};

enum class Kind { Attempts, Limit };

// A click on the bar's upper arrow (up) or lower one, as the display reports it.
void ClickArrow(tk::ScrollBar& bar, bool up, int times = 1) {
  // The bar runs against the number: a smaller Value shows a larger number, so the upper arrow
  // subtracts SmallChange. Value is read again on each turn, and nothing here holds it to the
  // range, so clicks past an end test the bar's own limits.
  for (int i = 0; i < times; ++i) bar.UserChanged(bar.Value() + (up ? -bar.SmallChange() : bar.SmallChange()));
}

bool Ticked(const tk::CheckBox& box) {
  return box.Value() == tk::vbChecked;
}

class NumberDialogs : public MainWindowTest {
 protected:
  // The flags are cleared last, so one seen later was raised by the test's own steps and not by
  // the loading or the slots set here.
  NumberDialogs() {
    modEscuchaba::ResetModalGuard();
    main = &LoadMain();
    SetSlot(70, "0");
    SetSlot(301, "1");
    SetSlot(302, "5");
    SetSlot(303, "200");
    SetSlot(304, "1");
    ClearDirty();
  }
  ~NumberDialogs() override { modEscuchaba::ResetModalGuard(); }

  // The dialog of `kind` opened by its menu item, `script` playing in it.
  void Play(Kind kind, const std::function<void(NumberSettingForm&)>& script) {
    // Catches a command that opens no dialog: the script's expectations would then not run at all,
    // and the test would pass without checking anything.
    bool played = false;
    // Refers to locals of Play, so it may run only during the menu click below.
    const auto run = [&](NumberSettingForm& dialog) {
      played = true;
      EXPECT_EQ(dialog.Owner(), main);
      script(dialog);
    };
    if (kind == Kind::Attempts) {
      // The handler has to be in place before the click, because the click itself shows the dialog
      // and comes back only when it has closed.
      host.OnModal<frmNumAttempsKey>(run);
      main->MenuTeclasAttemps.Click();
    } else {
      host.OnModal<frmZoomMas>(run);
      main->menuPermitirAmpliarAlAjustar.Click();
    }
    EXPECT_TRUE(played);
  }

  static bool Flagged(int slot) { return modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(slot)]; }

  frmMain* main = nullptr;
  // Turns a problem reported by the host into a failure of the running test.
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

TEST_F(NumberDialogs, TheUpperArrowRaisesTheNumberWithinItsRangeAndOkStoresIt) {
  struct Case {
    const char* name;
    Kind kind;
    const char* stored;
    const char* opensOn;
    int clicks;  // > 0 upper arrow, < 0 lower arrow
    const char* shown;
    const char* afterOk;
  };
  // The attempts move by 1 between 1 and 50, the limit by 10 between 100 and 900. Steps count from
  // the stored number without rounding it to tens, so 155 goes to 165 or 145. Past an end the
  // number stops there: 155 + 80 * 10 = 955 gives 900, and 155 - 10 * 10 = 55 gives 100.
  const Case cases[] = {
      {"attempts 5 up twice", Kind::Attempts, "5", "5", 2, "7", "7"},
      {"attempts 5 down once", Kind::Attempts, "5", "5", -1, "4", "4"},
      {"attempts at 1 stays", Kind::Attempts, "1", "1", -3, "1", "1"},
      {"attempts to 50 and no further", Kind::Attempts, "48", "48", 5, "50", "50"},
      {"limit 200 up once", Kind::Limit, "200", "200%", 1, "210%", "210"},
      {"limit 155 up once", Kind::Limit, "155", "155%", 1, "165%", "165"},
      {"limit 155 down once", Kind::Limit, "155", "155%", -1, "145%", "145"},
      {"limit 155 ends at 900", Kind::Limit, "155", "155%", 80, "900%", "900"},
      {"limit 155 ends at 100", Kind::Limit, "155", "155%", -10, "100%", "100"},
      {"limit at 900 stays", Kind::Limit, "900", "900%", 2, "900%", "900"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int slot = c.kind == Kind::Attempts ? 302 : 303;
    SetSlot(slot, c.stored);
    ClearDirty();
    Play(c.kind, [&](NumberSettingForm& dialog) {
      EXPECT_EQ(dialog.txtNumAtt.Text(), c.opensOn);
      ClickArrow(dialog.VScroll1, c.clicks > 0, c.clicks > 0 ? c.clicks : -c.clicks);
      EXPECT_EQ(dialog.txtNumAtt.Text(), c.shown);
      dialog.cmdAceptar.Click();
    });
    EXPECT_EQ(Slot(slot), c.afterOk);
    // Expected also where the number stayed at its end, as with attempts at 1: OK flags the slot
    // whether or not its value differs.
    EXPECT_TRUE(Flagged(slot));
    EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
  }
}

// Each box is read from its slot and stored back, the enlarge limit's the other way round.
TEST_F(NumberDialogs, EachBoxFollowsItsSlotsPolarityBothWays) {
  struct Case {
    const char* name;
    Kind kind;
    int slot;
    const char* stored;
    bool ticked;
    const char* afterToggle;
  };
  // Slots 301 and 304 tick their box on "1". Slot 70 is inverted: "0" means the limit applies and
  // ticks the box, so unticking it stores "1".
  const Case cases[] = {
      {"301 on", Kind::Attempts, 301, "1", true, "0"}, {"301 off", Kind::Attempts, 301, "0", false, "1"},
      {"304 on", Kind::Attempts, 304, "1", true, "0"}, {"304 off", Kind::Attempts, 304, "0", false, "1"},
      {"70 limited", Kind::Limit, 70, "0", true, "1"}, {"70 unlimited", Kind::Limit, 70, "1", false, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSlot(c.slot, c.stored);
    ClearDirty();
    Play(c.kind, [&](NumberSettingForm& dialog) {
      // Check1 belongs to the attempts dialog alone. The cast holds because the cases with slot
      // 304 are of Kind::Attempts; pairing 304 with the limit dialog would make it invalid.
      tk::CheckBox& box = c.slot == 304 ? static_cast<frmNumAttempsKey&>(dialog).Check1 : dialog.chkWheel;
      EXPECT_EQ(Ticked(box), c.ticked);
      box.UserToggled();
      dialog.cmdAceptar.Click();
    });
    EXPECT_EQ(Slot(c.slot), c.afterToggle);
    EXPECT_TRUE(Flagged(c.slot));
    // Leaves the slot at one known value whatever the toggle stored, so that a case does not hand
    // its result to the cases of another slot.
    SetSlot(c.slot, "1");
  }
}

TEST_F(NumberDialogs, TheNumberFollowsTheOnOffBoxAndOkWithoutAChangeRewritesTheSame) {
  // With "1" in slot 70 there is no limit, so the box opens clear and the number and its bar open
  // disabled.
  SetSlot(70, "1");
  Play(Kind::Limit, [](NumberSettingForm& dialog) {
    EXPECT_FALSE(Ticked(dialog.chkWheel));
    EXPECT_FALSE(dialog.txtNumAtt.Enabled());
    EXPECT_FALSE(dialog.VScroll1.Enabled());
    EXPECT_TRUE(dialog.txtNumAtt.Locked());
    EXPECT_EQ(dialog.Caption(), "Configure zoom level limit adjusting to screen");
    dialog.cmdAceptar.Click();
  });
  EXPECT_EQ(Slot(70), "1");
  // The slot is flagged although "1" was written over "1".
  EXPECT_TRUE(Flagged(70));
  EXPECT_EQ(Slot(303), "200");

  SetSlot(301, "0");
  Play(Kind::Attempts, [](NumberSettingForm& dialog) {
    auto& attempts = static_cast<frmNumAttempsKey&>(dialog);
    EXPECT_FALSE(attempts.lblAttemps.Enabled());
    EXPECT_FALSE(attempts.VScroll1.Enabled());
    // Check1 has a slot of its own and does not depend on the on/off box.
    EXPECT_TRUE(attempts.Check1.Enabled());
    // Switching the box on frees the label, number and bar at once, before OK stores anything.
    attempts.chkWheel.UserToggled();
    for (tk::Control* control :
         {static_cast<tk::Control*>(&attempts.lblAttemps), static_cast<tk::Control*>(&attempts.txtNumAtt),
          static_cast<tk::Control*>(&attempts.VScroll1)})
      EXPECT_TRUE(control->Enabled()) << control->Name();
    attempts.cmdCancelar.Click();
  });
}

TEST_F(NumberDialogs, CancelAndEscStoreNothingAndEnterAndCtrlEnterStoreOnce) {
  struct Case {
    const char* name;
    std::function<void(NumberSettingForm&)> close;
    bool stored;
  };
  // Plain Enter and Esc come in as KeyPress, Ctrl+Enter as KeyDown with the mask, so the cases
  // cover both ways a key reaches the dialog.
  const Case cases[] = {
      {"Cancel", [](NumberSettingForm& d) { d.cmdCancelar.Click(); }, false},
      {"Esc", [](NumberSettingForm& d) { tk::input::KeyPress(d, kEscape); }, false},
      {"Enter", [](NumberSettingForm& d) { tk::input::KeyPress(d, kEnter); }, true},
      {"Ctrl+Enter", [](NumberSettingForm& d) { tk::input::KeyDown(d, kEnter, tk::vbCtrlMask); }, true},
  };
  for (const Kind kind : {Kind::Attempts, Kind::Limit}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (kind == Kind::Attempts ? " attempts" : " limit"));
      const int slot = kind == Kind::Attempts ? 302 : 303;
      const std::string before = Slot(slot);
      ClearDirty();
      bool flaggedAgain = false;
      Play(kind, [&](NumberSettingForm& dialog) {
        ClickArrow(dialog.VScroll1, true);
        // Toggled after the arrow, because the bar is disabled while the box is off. The storing
        // cases thus also show that OK keeps a changed number when its box has just been switched
        // off.
        dialog.chkWheel.UserToggled();
        c.close(dialog);
        EXPECT_FALSE(dialog.IsLoaded());
        // The key's own KeyPress, or another key, reaching the window as it goes.
        ClearDirty();
        tk::input::KeyPress(dialog, kEnter);
        // The flag of the first store was wiped just above, so a true value here means the second
        // Enter stored again from a closed dialog.
        flaggedAgain = modMainStart::AppConfig.ConfigChanged;
      });
      EXPECT_FALSE(flaggedAgain);
      // The arrow moved the number, 5 to 6 or 200 to 210, so the slot differs from before exactly
      // when the dialog stored it.
      EXPECT_EQ(Slot(slot) != before, c.stored);
      // The storing cases also wrote the toggled on/off box. Without putting these back, the next
      // case would open with its bar disabled.
      SetSlot(slot, before);
      SetSlot(70, "0");
      SetSlot(301, "1");
    }
  }
  // Cancel and Esc, played with the flags clear, left every slot unflagged.
  Play(Kind::Limit, [](NumberSettingForm& dialog) { tk::input::KeyPress(dialog, kEscape); });
  for (const int slot : kSlots) EXPECT_FALSE(Flagged(slot)) << slot;
  EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);
}

// The command fits the page again after the dialog, so the new limit shows at once.
TEST_F(NumberDialogs, ANewLimitCapsTheFitOfASmallPageAtOnce) {
  SizeForViews(*main);
  SetSlot(70, "0");
  main->menuVerAmbos.SetEnabled(true);
  main->menuVerAmbos.SetChecked(true);
  ShowPage(1000, 700);
  main->menuVerAmbos_Click();
  // The page is held at the limit of 200 percent before the dialog opens; without that, a lower
  // limit would prove nothing.
  ASSERT_DOUBLE_EQ(viewer::ZoomFactor[0], 2);
  Play(Kind::Limit, [](NumberSettingForm& dialog) {
    // Five steps of 10 down from 200 give 150, which is the factor 1.5 expected below.
    ClickArrow(dialog.VScroll1, false, 5);
    EXPECT_EQ(dialog.txtNumAtt.Text(), "150%");
    dialog.cmdAceptar.Click();
  });
  EXPECT_EQ(Slot(303), "150");
  EXPECT_DOUBLE_EQ(viewer::ZoomFactor[0], 1.5);
}

}  // namespace
