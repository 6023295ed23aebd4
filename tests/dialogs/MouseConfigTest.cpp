// The mouse action dialog opened by the hidden main window's command through the test host: the
// code <-> list position mapping, the lists it opens on, the move rule, the wheel frame, OK's
// writes to both tables and their settings, Cancel and the keys, and the two widths.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "dialogs/MouseActionLists.h"
#include "dialogs/frmMouseConfig.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/TestHost.h"
#include "ui/modEscuchaba.h"

namespace {

using dialogs::ActionToListPosition;
using dialogs::ListPositionToAction;
using Side = frmMouseConfig::Side;

using tk::vk::kEnter, tk::vk::kEscape;
// Position of move image, code 3, in the full list. The short list has code 4 at this position, so
// the constant fits only lists that offer move image.
constexpr int kMoveImage = 2;

// A list, single or double click, its button index and its settings per side, and its default.
struct Entry {
  bool doubleClick;
  int button, setting0, setting1;
  int16_t fallback;
};
// Ten lists for each side. The tests pick rows by index: 0 and 1 are the left and middle single
// clicks, 3 is the single click of "button 4", and 5 and 6 are the left and middle double clicks.
// The button numbers index the action tables and do not run in row order.
constexpr Entry kEntries[] = {{false, 1, 29, 276, 3},  {false, 4, 30, 277, 1},  {false, 2, 31, 278, 5},
                              {false, 5, 272, 282, 1}, {false, 6, 273, 283, 2}, {true, 1, 39, 279, 14},
                              {true, 4, 40, 280, 8},   {true, 2, 41, 281, 8},   {true, 5, 274, 284, 8},
                              {true, 6, 275, 285, 8}};
// The settings that belong to no list: 286 for the separated halves, 33 for the wheel's choice, 32
// for the wheel box and 244 for the number of attempts.
constexpr int kOtherSettings[] = {286, 33, 32, 244};

// Returns a reference into the live table, so the same helper sets up an entry and reads it back
// after OK. Side 0 is the left half of the screen and side 1 the right.
int16_t& Table(bool doubleClick, int button, int side) {
  auto& table = doubleClick ? modMainStart::MouseDblClickActions : modMainStart::MouseClickActions;
  return table[static_cast<size_t>(dialogs::MouseTableIndex(button, side))];
}

// Positions and codes follow different orders, and leaving out two codes shifts the short list:
// code 20 is at position 4 in the full list and at 3 in the short one. Code and position therefore
// have to be converted with the same list flag.
TEST(MouseActionLists, EveryCodeMapsToItsPositionAndBackInBothLists) {
  // Full order of the codes; the short list leaves out 3 and 19.
  const int16_t full[] = {1, 2, 3, 4, 20, 5, 14, 9, 6, 7, 11, 19, 18, 10, 12, 13, 17, 15, 16, 8};
  const int16_t shortList[] = {1, 2, 4, 20, 5, 14, 9, 6, 7, 11, 18, 10, 12, 13, 17, 15, 16, 8};
  for (int p = 0; p < 20; ++p) {
    SCOPED_TRACE("full " + std::to_string(p));
    EXPECT_EQ(ActionToListPosition(false, full[p]), p);
    EXPECT_EQ(ListPositionToAction(false, p), full[p]);
  }
  for (int p = 0; p < 18; ++p) {
    SCOPED_TRACE("short " + std::to_string(p));
    EXPECT_EQ(ActionToListPosition(true, shortList[p]), p);
    EXPECT_EQ(ListPositionToAction(true, p), shortList[p]);
  }
  struct Case {
    const char* name;
    bool shortList;
    int code;
  };
  // Codes run from 1 to 20, so 0 and 21 lie just outside at either end. Codes 3 and 19 exist but
  // are missing from the short list; all of these give -1, the index of an empty selection.
  const Case unoffered[] = {{"move image, short", true, 3}, {"magnifier on click, short", true, 19},
                            {"0, full", false, 0},          {"21, full", false, 21},
                            {"0, short", true, 0},          {"21, short", true, 21}};
  for (const Case& c : unoffered) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ActionToListPosition(c.shortList, c.code), -1);
  }
  // The positions just outside either end give 0, which is no action's code. This covers -1, the
  // index of a list with nothing selected.
  for (const int position : {-1, 20}) EXPECT_EQ(ListPositionToAction(false, position), 0);
  for (const int position : {-1, 18}) EXPECT_EQ(ListPositionToAction(true, position), 0);
}

// The actions are kept twice, in the tables and in the settings, and the tests check that the
// dialog keeps the two in step. The main window's menu item opens the dialog.
class MouseConfig : public MainWindowTest {
 protected:
  MouseConfig() {
    modEscuchaba::ResetModalGuard();
    main = &LoadMain();
    // Both sides begin with the same default action, so a difference between them later comes from
    // the test.
    for (const Entry& e : kEntries)
      for (int side = 0; side < 2; ++side) SetAction(e, side, e.fallback);
    // The halves start together, with the wheel box ticked, the wheel's first choice and four
    // attempts.
    SetSlot(286, "0");
    SetSlot(32, "1");
    SetSlot(33, "1");
    SetSlot(244, "4");
    ClearDirty();
    modMainStart::AppConfig.ConfigChanged = false;
  }
  ~MouseConfig() override { modEscuchaba::ResetModalGuard(); }

  // Sets the table entry and its setting to the same code, as an entry changed in one place alone
  // would start the test out of step.
  static void SetAction(const Entry& e, int side, int16_t code) {
    Table(e.doubleClick, e.button, side) = code;
    SetSlot(side == 0 ? e.setting0 : e.setting1, std::to_string(code));
  }

  // The script must close the dialog itself, by a button or a key, as the last expectation here
  // demands; nothing unloads it for the script.
  void Play(const std::function<void(frmMouseConfig&)>& script) {
    bool played = false;
    host.OnModal<frmMouseConfig>([&](frmMouseConfig& dialog) {
      played = true;
      EXPECT_EQ(dialog.Owner(), main);
      script(dialog);
    });
    main->MenuMouseConfig.Click();  // the menu item, as the user picks it
    EXPECT_TRUE(played);
    EXPECT_FALSE(tk::FormOf<frmMouseConfig>().IsLoaded());
  }

  static bool Flagged(int slot) { return modMainStart::AppConfig.ConfigDirty[static_cast<size_t>(slot)]; }
  static void Ok(frmMouseConfig& dialog) { dialog.cmdAceptar.Click(); }

  frmMain* main = nullptr;
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

// Codes a list does not offer select nothing; OK leaves their slot and table entry as they were.
TEST_F(MouseConfig, ACodeTheListDoesNotOfferKeepsItsSlotOnOk) {
  SetAction(kEntries[5], 0, 19);  // double click, left button: magnifier on click
  SetAction(kEntries[3], 1, 3);   // button "4", right side: move image
  SetAction(kEntries[0], 0, 21);  // single click, left button: out of range
  // Middle button, double click, right side: 0 lies just below the first code.
  SetAction(kEntries[6], 1, 0);
  ClearDirty();
  Play([](frmMouseConfig& dialog) {
    EXPECT_EQ(dialog.sides[0].cmbLeftDouble.ListIndex(), -1);
    EXPECT_EQ(dialog.sides[1].cmdButton4.ListIndex(), -1);
    EXPECT_EQ(dialog.sides[0].cmbLeft.ListIndex(), -1);
    EXPECT_EQ(dialog.sides[1].cmbMiddleDouble.ListIndex(), -1);
    // An offered code for comparison: 1 selects position 0, and OK stores it again as "1".
    EXPECT_EQ(dialog.sides[0].cmbMiddle.ListIndex(), 0);
    Ok(dialog);
  });
  // Slot and table are both checked, since an unselected list written blindly would replace the
  // old code with the 0 that position -1 maps to.
  EXPECT_EQ(Slot(39), "19");
  EXPECT_EQ(Table(true, 1, 0), 19);
  EXPECT_EQ(Slot(282), "3");
  EXPECT_EQ(Table(false, 5, 1), 3);
  EXPECT_EQ(Slot(29), "21");
  EXPECT_EQ(Slot(280), "0");
  EXPECT_EQ(Slot(30), "1");
}

TEST_F(MouseConfig, TheAttemptsRunUpsideDownOnTheScrollBar) {
  struct Case {
    const char* stored;
    int value;
  };
  // The bar's value is 51 minus the attempts: 50 attempts sit at 1, 1 at 50 and 4 at 47.
  const Case cases[] = {{"50", 1}, {"1", 50}, {"4", 47}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    SetSlot(244, c.stored);
    Play([&](frmMouseConfig& dialog) {
      EXPECT_EQ(dialog.VScroll1.Value(), c.value);
      EXPECT_EQ(dialog.txtNumAtt.Text(), c.stored);
      Ok(dialog);
    });
    EXPECT_EQ(Slot(244), c.stored);
  }
  Play([](frmMouseConfig& dialog) {
    // The last case left "4" stored, so the bar opens at 47; one step lower is 46, which means 5
    // attempts.
    dialog.VScroll1.SetValue(dialog.VScroll1.Value() - 1);  // the upper arrow
    EXPECT_EQ(dialog.txtNumAtt.Text(), "5");
    Ok(dialog);
  });
  EXPECT_EQ(Slot(244), "5");
}

TEST_F(MouseConfig, MoveImageIsChosenForBothSidesByTheLeftListOrWhileSeparated) {
  // The left side's list sets the hidden right one too.
  Play([](frmMouseConfig& dialog) {
    // Both sides start on move image here, from the default code 3. Choosing position 0 changes
    // the left side alone: after OK slot 29 holds "1" and slot 276 still "3".
    dialog.sides[0].cmbLeft.SetListIndex(0);
    dialog.sides[0].cmbMiddle.SetListIndex(kMoveImage);
    EXPECT_EQ(dialog.sides[1].cmbMiddle.ListIndex(), kMoveImage);
    Ok(dialog);
  });
  EXPECT_EQ(Slot(30), "3");
  EXPECT_EQ(Slot(277), "3");
  EXPECT_EQ(Table(false, 4, 1), 3);
  EXPECT_EQ(Slot(29), "1") << "another choice does not clear move image on the other side";
  EXPECT_EQ(Slot(276), "3");

  // Separating the halves while the right middle list shows move image sets the left one too.
  SetAction(kEntries[1], 0, 1);
  // The right side holds move image and the left does not. Row 1 has to be set again because the
  // OK above stored move image for both.
  SetAction(kEntries[1], 1, 3);
  Play([](frmMouseConfig& dialog) {
    // Opening does not bring the two sides into line; that happens when the halves are separated.
    EXPECT_EQ(dialog.sides[0].cmbMiddle.ListIndex(), 0);
    dialog.Check1.SetValue(tk::vbChecked);
    EXPECT_EQ(dialog.sides[0].cmbMiddle.ListIndex(), kMoveImage);
    // Separated, the right side's own choice applies to both as well.
    dialog.sides[1].cmbRight.SetListIndex(kMoveImage);
    EXPECT_EQ(dialog.sides[0].cmbRight.ListIndex(), kMoveImage);
    dialog.Check1.SetValue(tk::vbUnchecked);
    // Together again, the hidden right list keeps its choice to itself.
    dialog.sides[0].cmbLeft.SetListIndex(0);
    // The right list still shows move image from its default, so it first moves away. The next
    // line is then a real change, which must not reach the left list.
    dialog.sides[1].cmbLeft.SetListIndex(0);
    dialog.sides[1].cmbLeft.SetListIndex(kMoveImage);
    EXPECT_EQ(dialog.sides[0].cmbLeft.ListIndex(), 0);
    dialog.cmdCancelar.Click();
  });
}

// OK writes all 24 settings with their flags and both tables; the hidden right side too.
TEST_F(MouseConfig, OkStoresEveryListAndTheWheelFrame) {
  Play([](frmMouseConfig& dialog) {
    // Double clicks use the short list, where position 3 is code 20 and position 10 is code 18.
    dialog.sides[0].cmbLeftDouble.SetListIndex(3);      // line jump reverse
    dialog.sides[1].cmdButton5Double.SetListIndex(10);  // double page
    // Single clicks of this button use the short list as well: position 9 is code 11 there, while
    // in the full list it would be code 7.
    dialog.sides[0].cmdButton4.SetListIndex(9);         // activate magnifier
    // The wheel's setting is one more than the list position, so position 2 is stored as "3".
    dialog.cmbWheel.SetListIndex(2);
    // Unticking the wheel box disables the attempts controls but keeps their number, and OK still
    // stores "4".
    dialog.chkWheel.SetValue(tk::vbUnchecked);
    EXPECT_FALSE(dialog.txtNumAtt.Enabled());
    EXPECT_FALSE(dialog.VScroll1.Enabled());
    EXPECT_FALSE(dialog.lblAttemps.Enabled());
    EXPECT_EQ(dialog.txtNumAtt.Text(), "4");
    Ok(dialog);
  });
  EXPECT_EQ(Slot(39), "20");
  EXPECT_EQ(Table(true, 1, 0), 20);
  EXPECT_EQ(Slot(285), "18");
  EXPECT_EQ(Table(true, 6, 1), 18);
  EXPECT_EQ(Slot(272), "11");
  EXPECT_EQ(Table(false, 5, 0), 11);
  EXPECT_EQ(Slot(276), "3") << "the hidden right side is stored from its lists";
  EXPECT_EQ(Slot(286), "0");
  EXPECT_EQ(Slot(33), "3");
  EXPECT_EQ(Slot(32), "0");
  EXPECT_EQ(Slot(244), "4");
  // Twenty list settings and the four others make the 24. All are flagged, including those stored
  // with the value they already had.
  for (const Entry& e : kEntries) {
    EXPECT_TRUE(Flagged(e.setting0)) << e.setting0;
    EXPECT_TRUE(Flagged(e.setting1)) << e.setting1;
  }
  for (const int slot : kOtherSettings) EXPECT_TRUE(Flagged(slot)) << slot;
  EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
}

TEST_F(MouseConfig, CancelEscAndPlainEnterStoreNothing) {
  struct Case {
    const char* name;
    std::function<void(frmMouseConfig&)> close;
  };
  const Case cases[] = {
      {"Cancel", [](frmMouseConfig& d) { d.cmdCancelar.Click(); }},
      {"Esc", [](frmMouseConfig& d) { tk::input::KeyPress(d, kEscape); }},
  };
  // Plain auto makes copies. References would compare the live tables with themselves and could
  // never fail.
  const auto clicks = modMainStart::MouseClickActions;
  const auto doubles = modMainStart::MouseDblClickActions;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play([&](frmMouseConfig& dialog) {
      // Changes in lists of both click kinds, the halves and the wheel box give each way out
      // something to discard.
      dialog.sides[0].cmbLeft.SetListIndex(0);
      dialog.sides[0].cmbLeftDouble.SetListIndex(0);
      dialog.Check1.SetValue(tk::vbChecked);
      dialog.chkWheel.SetValue(tk::vbUnchecked);
      // Plain Enter is sent as both events because Ctrl+Enter confirms on key down: a handler that
      // ignored the modifier would close the dialog here.
      tk::input::KeyDown(dialog, kEnter, 0);
      tk::input::KeyPress(dialog, kEnter);
      EXPECT_TRUE(dialog.IsLoaded()) << "plain Enter confirms nothing";
      c.close(dialog);
    });
    EXPECT_EQ(modMainStart::MouseClickActions, clicks);
    EXPECT_EQ(modMainStart::MouseDblClickActions, doubles);
    EXPECT_EQ(Slot(29), "3");
    EXPECT_EQ(Slot(286), "0");
    EXPECT_EQ(Slot(32), "1");
    EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);
  }
  // The opposite case: with Ctrl held, the same key confirms, and position 0 is stored as code 1.
  Play([](frmMouseConfig& dialog) {
    dialog.sides[0].cmbLeft.SetListIndex(0);
    tk::input::KeyDown(dialog, kEnter, tk::vbCtrlMask);
  });
  EXPECT_EQ(Slot(29), "1");
}

// Separating the halves widens the window about its centre; the wheel frame and the buttons
// follow the middle.
TEST_F(MouseConfig, SeparatingTheHalvesWidensTheWindowAboutItsCentre) {
  // Half the added width, (11595 - 5910) / 2. Moving the left edge by it keeps the window's centre
  // in place, and the half unit is why positions are compared as doubles.
  constexpr double kShift = 2842.5;
  Play([&](frmMouseConfig& dialog) {
    EXPECT_EQ(dialog.Width(), 5910);
    EXPECT_FALSE(dialog.Frame2.Visible());
    EXPECT_EQ(dialog.Frame3.Caption(), "");
    EXPECT_EQ(dialog.Frame1.Left(), 213);
    // The starting position is read from the dialog, as it is not a fixed number; the later checks
    // are relative to it.
    const double left = dialog.Left();
    dialog.Check1.SetValue(tk::vbChecked);
    EXPECT_EQ(dialog.Width(), 11595);
    EXPECT_TRUE(dialog.Frame2.Visible());
    EXPECT_EQ(dialog.Frame3.Caption(), " Left screen side configuration ");
    EXPECT_EQ(dialog.Frame2.Caption(), " Right screen side configuration ");
    EXPECT_DOUBLE_EQ(dialog.Left(), left - kShift);
    // The wheel frame and the buttons move right by the same shift inside the window, so the OK
    // button goes from 1560 to 4402.5.
    EXPECT_DOUBLE_EQ(dialog.Frame1.Left(), 213 + kShift);
    EXPECT_DOUBLE_EQ(dialog.cmdAceptar.Left(), 1560 + kShift);
    EXPECT_DOUBLE_EQ(dialog.cmdCancelar.Left(), 3120 + kShift);
    // The left side's frame stays where it was; the right side's frame appears beside it at 5880.
    EXPECT_EQ(dialog.Frame3.Left(), 213);
    EXPECT_EQ(dialog.Frame2.Left(), 5880);
    dialog.Check1.SetValue(tk::vbUnchecked);
    EXPECT_EQ(dialog.Width(), 5910);
    EXPECT_FALSE(dialog.Frame2.Visible());
    EXPECT_EQ(dialog.Frame3.Caption(), "");
    // Putting the halves together undoes the shift exactly, so repeated switching does not make
    // the window drift.
    EXPECT_DOUBLE_EQ(dialog.Left(), left);
    EXPECT_DOUBLE_EQ(dialog.cmdAceptar.Left(), 1560);
    dialog.cmdCancelar.Click();
  });
  // With the separation stored, the dialog opens wide at once, its frame already shifted and
  // without a click on the box, and OK keeps the "1".
  SetSlot(286, "1");
  Play([&](frmMouseConfig& dialog) {
    EXPECT_EQ(dialog.Check1.Value(), tk::vbChecked);
    EXPECT_EQ(dialog.Width(), 11595);
    EXPECT_TRUE(dialog.Frame2.Visible());
    EXPECT_DOUBLE_EQ(dialog.Frame1.Left(), 213 + kShift);
    Ok(dialog);
  });
  EXPECT_EQ(Slot(286), "1");
}

}  // namespace
