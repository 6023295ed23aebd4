// The keyboard shortcut dialog through the test host: what it opens with (lists, texts, places,
// the low-screen rule), the filling on a fake clock, and OK, Esc, Cancel and Ctrl+Enter.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CoreHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "dialogs/frmShortKeysCustom.h"
#include "language/CLanguage.h"
#include "mainwindow/MainWindowFixture.h"
#include "platform/Clock.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/KeyCodes.h"
#include "platform/toolkit/TestHost.h"

namespace {

using modShortcutKeys::KeySlot;
using modShortcutKeys::ModifierSlot;

// This is the bit that stands for Ctrl in the shift mask given to KeyDown. It is unrelated to the
// modifier list, where Ctrl is entry 1.
constexpr int kCtrlMask = 2;
using tk::vk::kEnter, tk::vk::kEscape;
// Control colours keep red in the low byte, so this is pure red and not blue.
constexpr uint32_t kRed = 0x0000FF;
// The modifier list runs from the empty entry 0 over Ctrl 1 and Shift 2 to Alt 3. The key list has
// entry 0 for no key and ends with index 61, Down.
constexpr int kModifierEntries = 4, kKeyEntries = 62;

// Gives the dialog its always-on-top answer and counts the refreshes of the main window's texts,
// which a stored OK causes once and a refused one not at all.
struct DialogCoreHooks : core::CoreHooks {
  bool alwaysOnTop = false;
  int mainTextsSet = 0;
  bool IsAlwaysOnTopChecked() override { return alwaysOnTop; }
  void MainWindowUploadlanguage() override { ++mainTextsSet; }
};

// The dirty marks are cleared before each test, so that ConfigChanged and ConfigDirty afterwards
// tell only what the dialog did.
class ShortcutDialog : public MainWindowTest {
 protected:
  ShortcutDialog() { ClearDirty(); }
  ~ShortcutDialog() override { host.ExpectAllUsed(); }

  // Shows the dialog and plays `script` in it; a dialog left open is cancelled.
  void Open(const std::function<void(frmShortKeysCustom&)>& script) {
    // A modal Show returns only when the dialog is gone, so the script must be registered first
    // and runs inside that call. For the same reason it can be captured by reference.
    host.OnModal<frmShortKeysCustom>([&script](frmShortKeysCustom& dialog) {
      script(dialog);
      // A script that pressed OK or Cancel may have unloaded the dialog already, and touching its
      // button then would load it again.
      if (dialog.IsLoaded()) dialog.cmdCancelar.SetValue(true);
    });
    tk::FormOf<frmShortKeysCustom>().Show(tk::vbModal);
  }

  // Time passes and the window's events run.
  void Pass(int ms) {
    // Advancing the clock alone runs no timer event; it is delivered by DoEvents, so both are
    // needed, in this order.
    clock.Advance(ms);
    tk::DoEvents();
  }

  // The user opens a list (which fills it) and chooses an entry.
  static void Choose(tk::ComboBox& list, int index) {
    // Without the focus the list would still hold just its one stored entry, and an index such as
    // 19 would not exist in it.
    list.SetFocus();
    list.UserSelected(index);
  }

  // Reads the configuration, not the dialog, as "modifier,key": row 0 with Ctrl+A gives "1,13". A
  // choice in a list therefore shows here only after an OK that was not refused.
  static std::string Stored(int row) { return Slot(ModifierSlot(row)) + "," + Slot(KeySlot(row)); }

  // Members are destroyed in reverse order, so each scoped installer below must follow the object
  // it installs and is gone before that object is.
  DialogCoreHooks hooks;
  core::ScopedCoreHooks hooksInstalled{hooks};
  platform::FakeClock clock{1000};
  platform::ScopedClock clockInstalled{clock};
  // A message reported by the host fails the running test.
  tk::TestHost host{[](const std::string& message) { ADD_FAILURE() << message; }};
};

// An unfilled list has a single entry, the text of its stored choice. Its ListIndex is thus 0
// whatever is stored, and the stored number is kept in Tag: row 10 shows PagUp at index 0 with Tag
// "53".
TEST_F(ShortcutDialog, EachRowListOpensHoldingOnlyItsStoredChoice) {
  SetSlot(ModifierSlot(44), "3");  // Alt without a key
  struct Case {
    int row;
    const char* modifier;
    const char* key;
    const char* storedModifier;
    const char* storedKey;
  };
  const Case cases[] = {
      {0, "Ctrl", "A", "1", "13"},  {44, "Alt", "", "3", "0"},         {3, "", "", "0", "0"},
      {10, "", "PagUp", "0", "53"}, {48, "Shift", "Space", "2", "55"}, {39, "Alt", "F4", "3", "4"},
  };
  Open([&cases](frmShortKeysCustom& dialog) {
    EXPECT_EQ(dialog.Caption(), "Hotkeys");
    EXPECT_EQ(dialog.cmdAceptar.Caption(), "OK");
    EXPECT_EQ(dialog.cmdCancelar.Caption(), "Cancel");
    EXPECT_EQ(dialog.BorderStyle(), tk::vbFixedDialog);
    EXPECT_FALSE(dialog.ControlBox() || dialog.MinButton() || dialog.MaxButton());
    EXPECT_TRUE(dialog.KeyPreview());
    EXPECT_EQ(dialog.StartUpPosition(), tk::vbStartUpOwner);
    EXPECT_EQ(dialog.ScaleWidth(), 11910);
    EXPECT_EQ(dialog.ScaleHeight(), 8790);
    EXPECT_FALSE(dialog.Topmost());
    EXPECT_EQ(dialog.Combo3.ListCount(), kModifierEntries);
    EXPECT_EQ(dialog.Combo4.ListCount(), kKeyEntries);
    for (const Case& c : cases) {
      SCOPED_TRACE("row " + std::to_string(c.row));
      // Both lists of a row follow the same rule, so they go through the same checks, each with
      // its own expected text and number.
      for (auto [list, text, stored] : {std::tuple{&dialog.Combo1[c.row], c.modifier, c.storedModifier},
                                        std::tuple{&dialog.Combo2[c.row], c.key, c.storedKey}}) {
        EXPECT_EQ(list->ListCount(), 1);
        EXPECT_EQ(list->Text(), text);
        EXPECT_EQ(list->ListIndex(), 0);
        EXPECT_EQ(list->Tag(), stored);
      }
    }
  });
}

TEST_F(ShortcutDialog, KeyNamesAndTheMusicPlayersCaptionsFollowTheLanguageAtLoading) {
  struct Case {
    int language;
    std::vector<std::string> keys;  // 52, 53, 58 to 61
    const char* audioPrefix;
  };
  const Case cases[] = {
      {0, {"PagDw", "PagUp", "Left", "Right", "Up", "Down"}, "Audio Control: "},
      {1, {"AvPág", "RePág", "Izq.", "Dcha", "Arriba", "Abajo"}, "Control de audio: "},
      {4, {"PagDw", "PagUp", "Left", "Right", "Up", "Down"}, "Audio Control: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // The language has to be set before Open, because the dialog takes its texts while loading.
    // Each case opens the dialog anew.
    AppLanguage.SetLanguageSelected(static_cast<int16_t>(c.language));
    Open([&c](frmShortKeysCustom& dialog) {
      std::vector<std::string> keys;
      for (int key : {52, 53, 58, 59, 60, 61}) keys.push_back(dialog.Combo4.List(key));
      EXPECT_EQ(keys, c.keys);
      for (int row : {35, 36, 37}) {
        // Only the prefix is spelled out here. The rest comes from the language selected for the
        // case, so the check is on how the two are joined.
        EXPECT_EQ(dialog.Label1[row].Caption(), c.audioPrefix + AppLanguage.GetString(row == 35 ? "FRM1_WINAMPPREVIOUS"
                                                                                      : row == 36 ? "FRM1_WINAMPNEXT"
                                                                                                  : "FRM1_WINAMPPLAY"));
      }
    });
  }
}

// Row 3 is one of the hidden rows and has an empty caption.
TEST_F(ShortcutDialog, CaptionsMadeOfSeveralTexts) {
  Open([](frmShortKeysCustom& dialog) {
    EXPECT_EQ(dialog.Label1[0].Caption(), "Open image file");
    EXPECT_EQ(dialog.Label1[19].Caption(), "Activate full screen (Alternative)");
    EXPECT_EQ(dialog.Label1[40].Caption(), "Manga mode: Right to left (Line jump/Double page)");
    EXPECT_EQ(dialog.Label1[45].Caption(), "Double page Change pairs");
    EXPECT_EQ(dialog.Label1[3].Caption(), "");
    EXPECT_EQ(dialog.Label2[0].Caption(), "+");
    EXPECT_TRUE(dialog.Label2[0].Font().Bold);
  });
}

// Places 365 twips apart in two columns; row 4 right below row 2, row 48 below row 27.
TEST_F(ShortcutDialog, RowsStandAtTheirPlacesInTwips) {
  struct Case {
    int row;
    double modifierLeft, top, plusLeft, keyLeft, captionLeft, captionWidth;
  };
  const Case cases[] = {
      {0, 90, 15, 1065, 1200, 2200, 3660},      {4, 90, 1110, 1065, 1200, 2200, 3660},
      {47, 90, 2570, 1065, 1200, 2200, 3660},   {19, 90, 6950, 1065, 1200, 2200, 3900},
      {40, 90, 8410, 1065, 1200, 2200, 6660},   {32, 6030, 15, 7005, 7140, 8145, 3660},
      {41, 6030, 380, 7005, 7140, 8145, 3900},  {46, 6030, 3300, 7005, 7140, 8145, 3660},
      {48, 6030, 4395, 7005, 7140, 8145, 3660}, {38, 6030, 8045, 7005, 7140, 8145, 3660},
  };
  Open([&cases](frmShortKeysCustom& dialog) {
    for (const Case& c : cases) {
      SCOPED_TRACE("row " + std::to_string(c.row));
      EXPECT_EQ(dialog.Combo1[c.row].Left(), c.modifierLeft);
      EXPECT_EQ(dialog.Combo1[c.row].Top(), c.top);
      EXPECT_EQ(dialog.Combo1[c.row].Width(), 980);
      EXPECT_EQ(dialog.Combo1[c.row].Height(), 315);
      EXPECT_EQ(dialog.Label2[c.row].Left(), c.plusLeft);
      EXPECT_EQ(dialog.Label2[c.row].Top(), c.top + 30);
      EXPECT_EQ(dialog.Combo2[c.row].Left(), c.keyLeft);
      EXPECT_EQ(dialog.Combo2[c.row].Top(), c.top);
      EXPECT_EQ(dialog.Label1[c.row].Left(), c.captionLeft);
      // A caption is 225 high beside a list of 315, so an offset of 45 centres it: (315 - 225) /
      // 2.
      EXPECT_EQ(dialog.Label1[c.row].Top(), c.top + 45);
      EXPECT_EQ(dialog.Label1[c.row].Width(), c.captionWidth);
      EXPECT_EQ(dialog.Label1[c.row].Height(), 225);
      EXPECT_TRUE(dialog.Combo1[c.row].Visible());
    }
    EXPECT_EQ(dialog.Combo2[27].Top() + 365, dialog.Combo2[48].Top());
    EXPECT_EQ(dialog.cmdAceptar.Left(), 9240);
    EXPECT_EQ(dialog.cmdCancelar.Left(), 10580);
    EXPECT_EQ(dialog.cmdCancelar.Top(), 8400);
    // Row 39 is hidden but still holds Alt+F4, and its lists are loaded like the others. Being no
    // tab stops, they cannot take the focus from the keyboard.
    for (int row : {3, 39}) {
      SCOPED_TRACE("hidden row " + std::to_string(row));
      EXPECT_FALSE(dialog.Label1[row].Visible() || dialog.Combo1[row].Visible() || dialog.Label2[row].Visible() ||
                   dialog.Combo2[row].Visible());
      EXPECT_FALSE(dialog.Combo1[row].TabStop() || dialog.Combo2[row].TabStop());
    }
  });
}

// The window with its frame is 9165 twips high here (15 twips a pixel): 0.9 of a screen of 678
// pixels is less, of one of 679 more.
TEST_F(ShortcutDialog, OnALowScreenItHasNoTitleBarAndStaysOnTop) {
  struct Case {
    const char* name;
    int screenHeight;
    bool alwaysOnTop;
    bool titled;
    bool topmost;
  };
  const Case cases[] = {
      {"tall screen", 679, false, true, false},
      {"tall screen, always on top", 679, true, true, true},
      {"low screen", 678, false, false, true},
      {"low screen, always on top", 678, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tk::FixedScreen screenOfCase({{0, 0, 1024, c.screenHeight, true}});
    // The height rule is applied at loading, so both the screen and the always-on-top answer must
    // be in place before Open.
    tk::SetScreenService(&screenOfCase);
    hooks.alwaysOnTop = c.alwaysOnTop;
    Open([&c](frmShortKeysCustom& dialog) {
      EXPECT_EQ(dialog.Caption(), c.titled ? "Hotkeys" : "");
      EXPECT_EQ(dialog.BorderStyle(), c.titled ? tk::vbFixedDialog : tk::vbBSNone);
      EXPECT_EQ(dialog.Topmost(), c.topmost);
    });
    // The service is held by pointer and screenOfCase ends with this turn of the loop, so the
    // fixture's own screen is put back first.
    tk::SetScreenService(&screen);
  }
}

// Nothing before 300 ms; then one list per step, from the last row up, its key list first, each
// standing for its stored index filled as unfilled; then the timer stops.
TEST_F(ShortcutDialog, TheBackgroundFillingStartsAfter300msAndFillsOneListAtATime) {
  Open([this](frmShortKeysCustom& dialog) {
    Pass(299);
    EXPECT_EQ(dialog.Combo2[48].ListCount(), 1);
    Pass(1);
    EXPECT_EQ(dialog.Combo2[48].ListCount(), kKeyEntries);
    EXPECT_EQ(dialog.Combo2[48].Text(), "Space");
    EXPECT_EQ(dialog.Combo1[48].ListCount(), 1);
    // The 300 ms are waited for only once; after the first list one millisecond brings the next.
    Pass(1);
    EXPECT_EQ(dialog.Combo1[48].ListCount(), kModifierEntries);
    EXPECT_EQ(dialog.Combo1[48].Text(), "Shift");
    EXPECT_EQ(dialog.Combo2[47].ListCount(), 1);
    Pass(1);
    EXPECT_EQ(dialog.Combo2[47].ListCount(), kKeyEntries);
    EXPECT_EQ(dialog.Combo1[47].ListCount(), 1);
    // Of the 98 lists three are filled by now. A hundred more steps cover the other 95 and leave
    // some for the timer to find nothing to do and stop.
    for (int step = 0; step < 100; ++step) Pass(1);
    EXPECT_FALSE(dialog.Timer1.Enabled());
    const dialogs::ShortcutRows rows = dialog.RowLists();
    for (int row = 0; row < dialogs::kShortcutRows; ++row) {
      SCOPED_TRACE("row " + std::to_string(row));
      EXPECT_EQ(dialog.Combo1[row].ListCount(), kModifierEntries);
      EXPECT_EQ(dialog.Combo2[row].ListCount(), kKeyEntries);
      // Filling replaces the single entry by the full list, so the selection must move from 0 to
      // the stored index or OK would store something else. Stored text that is no number becomes
      // -1 here and cannot pass for the empty entry 0.
      EXPECT_EQ(dialogs::EffectivePair(rows[row]),
                (dialogs::ShortcutPair{modMainStart::Integer16Of(Slot(ModifierSlot(row))).value_or(-1),
                                       modMainStart::Integer16Of(Slot(KeySlot(row))).value_or(-1)}));
    }
  });
}

// The clock stands still in this test, so the lists can be filled only by the pointer. The caption
// of the row does not do it, and the neighbouring row stays as it was.
TEST_F(ShortcutDialog, ThePointerOverARowsPlusFillsBothItsLists) {
  Open([](frmShortKeysCustom& dialog) {
    tk::input::MouseMove(dialog.Label1[5], 0, 0, 2, 2);
    EXPECT_EQ(dialog.Combo1[5].ListCount(), 1);
    tk::input::MouseMove(dialog.Label2[5], 0, 0, 2, 2);
    EXPECT_EQ(dialog.Combo1[5].ListCount(), kModifierEntries);
    EXPECT_EQ(dialog.Combo2[5].ListCount(), kKeyEntries);
    EXPECT_EQ(dialog.Combo2[5].Text(), "F");
    EXPECT_EQ(dialog.Combo1[6].ListCount(), 1);
  });
}

// The filling passes over a row whose key list is already filled, so the modifier keeps its single
// entry at ListIndex 0. OK has to take the stored 1 (Ctrl) for it; the list position would mean no
// modifier.
TEST_F(ShortcutDialog, ARowWhoseKeyListWasOpenedFirstKeepsItsModifierUnfilledAndItsStoredIndex) {
  Open([this](frmShortKeysCustom& dialog) {
    Choose(dialog.Combo2[0], 19);  // Ctrl + G
    // The first list comes after 300 ms and the 96 lists of the other rows take one step each, so
    // 400 steps reach row 1 as well.
    for (int step = 0; step < 400; ++step) Pass(1);
    EXPECT_EQ(dialog.Combo1[0].ListCount(), 1);
    EXPECT_EQ(dialog.Combo1[1].ListCount(), kModifierEntries);
    dialog.cmdAceptar.SetValue(true);
    EXPECT_FALSE(dialog.IsLoaded());
  });
  EXPECT_EQ(Stored(0), "1,19");
}

// A dialog closed half-way through the filling is never touched again (which would load it anew).
TEST_F(ShortcutDialog, ClosingStopsTheFilling) {
  Open([this](frmShortKeysCustom& dialog) {
    Pass(300);
    Pass(1);
    dialog.cmdCancelar.SetValue(true);
    // A timer event still due after the unloading would come here, and in the longer waits after
    // Open.
    Pass(1);
  });
  for (int step = 0; step < 10; ++step) Pass(300);
  // Using a control of an unloaded form loads the form again, so a late filling step would show as
  // a form in this collection.
  for (tk::Form* form : tk::Forms()) EXPECT_NE(form->Name(), "frmShortKeysCustom");
}

TEST_F(ShortcutDialog, OkMarksBothRowsOfADuplicateRedAndStoresOnceItIsGone) {
  Open([this](frmShortKeysCustom& dialog) {
    // Only the key is changed; row 2 already has Ctrl stored, as "1,16".
    Choose(dialog.Combo2[2], 13);  // Ctrl + A, as row 0 has
    dialog.cmdAceptar.SetValue(true);
    ASSERT_TRUE(dialog.IsLoaded());
    for (int row = 0; row < dialogs::kShortcutRows; ++row)
      EXPECT_EQ(dialog.Label1[row].BackColor() == kRed, row == 0 || row == 2) << row;
    // A refused OK leaves the store as it was: no change mark, the old pair in row 2 and no
    // refresh of the main window.
    EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);
    EXPECT_EQ(Stored(2), "1,16");
    EXPECT_EQ(hooks.mainTextsSet, 0);

    Choose(dialog.Combo2[2], 19);
    dialog.cmdAceptar.SetValue(true);
    EXPECT_FALSE(dialog.IsLoaded());
  });
  EXPECT_EQ(Stored(2), "1,19");
  EXPECT_EQ(Stored(0), "1,13");
  EXPECT_TRUE(modMainStart::AppConfig.ConfigChanged);
  EXPECT_TRUE(modMainStart::AppConfig.ConfigDirty[KeySlot(2)]);
  EXPECT_EQ(hooks.mainTextsSet, 1);
}

// Esc closes while nothing was changed; Cancel always closes; neither stores.
TEST_F(ShortcutDialog, EscAndCancelCloseWithoutStoring) {
  struct Case {
    const char* name;
    std::function<void(frmShortKeysCustom&)> change;
    bool cancel;
    bool closes;
  };
  const Case cases[] = {
      {"Esc at once", [](frmShortKeysCustom&) {}, false, true},
      {"Esc after a change and its undoing",
       [](frmShortKeysCustom& dialog) {
         // Row 11 has key 4 stored, so 5 and then 4 ends where it began. Esc compares the present
         // choice with the store and does not remember that the list was touched.
         Choose(dialog.Combo2[11], 5);
         Choose(dialog.Combo2[11], 4);
       },
       false, true},
      {"Esc after a change", [](frmShortKeysCustom& dialog) { Choose(dialog.Combo2[11], 5); }, false, false},
      {"Cancel after a change", [](frmShortKeysCustom& dialog) { Choose(dialog.Combo2[11], 5); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open([&c](frmShortKeysCustom& dialog) {
      c.change(dialog);
      if (c.cancel)
        dialog.cmdCancelar.SetValue(true);
      else
        tk::input::KeyPress(dialog.Combo2[11], kEscape);
      // The dialog that Esc left open is then cancelled by Open, so the checks below cover its
      // closing too.
      EXPECT_EQ(dialog.IsLoaded(), !c.closes);
    });
    EXPECT_EQ(Stored(11), "0,4");
    EXPECT_FALSE(modMainStart::AppConfig.ConfigChanged);
    EXPECT_EQ(hooks.mainTextsSet, 0);
  }
}

// As the display delivers Ctrl + Enter: the key, then the line feed it types, which no control
// gets, whether OK was refused or closed the dialog.
TEST_F(ShortcutDialog, CtrlEnterPressesOkWithoutACharacterReachingAControl) {
  Open([](frmShortKeysCustom& dialog) {
    tk::ComboBox& list = dialog.Combo2[2];
    std::vector<int> typed;
    // Records the characters that get as far as the control, to tell a swallowed one from one
    // passed on.
    list.KeyPress = [&typed](int& KeyAscii) { typed.push_back(KeyAscii); };
    Choose(list, 13);  // a duplicate of row 0
    EXPECT_EQ(tk::input::KeyDown(list, kEnter, 0), kEnter);
    EXPECT_EQ(tk::input::KeyPress(list, kEnter), kEnter);
    // Row 2 is a duplicate already, so an unchanged background proves that plain Enter did not
    // press OK.
    EXPECT_EQ(dialog.Label1[2].BackColor(), dialog.BackColor());

    tk::input::KeyDown(list, kEnter, kCtrlMask);
    EXPECT_EQ(dialog.Label1[2].BackColor(), kRed);
    // A returned 0 means that the character was swallowed; the list has seen only the earlier
    // plain Enter.
    EXPECT_EQ(tk::input::KeyPress(list, tk::vk::kLineFeed), 0);
    EXPECT_EQ(typed, std::vector<int>{kEnter});

    Choose(list, 19);
    tk::input::KeyDown(list, kEnter, kCtrlMask);
    EXPECT_FALSE(dialog.IsLoaded());
  });
  EXPECT_EQ(Stored(2), "1,19");
}

}  // namespace
