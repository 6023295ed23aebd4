// The keyboard shortcut dialog while it is open: the lists filled on first use and in the
// background, the keys that close it, and OK.
#include "core/CoreHooks.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "dialogs/frmShortKeysCustom.h"
#include "platform/toolkit/KeyCodes.h"

namespace {

// Between two lists of the background filling the window's events run.
constexpr int kBackgroundStepMs = 1;
constexpr uint32_t kDuplicateColour = 0x0000FF;  // red

dialogs::ShortcutList ListState(const tk::ComboBox& list) {
  return {list.Tag(), list.ListCount(), list.ListIndex()};
}

}  // namespace

void frmShortKeysCustom::WireEvents() {
  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  KeyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };
  KeyPress = [this](int& KeyAscii) { Form_KeyPress(KeyAscii); };
  // Touching an unfilled list fills it first: a click, the focus or a key.
  Combo1.Wire([this](tk::ComboBox& list, int row) {
    list.Click = [this, row] { FillModifierList(row, true); };
    list.GotFocus = [this, row] { FillModifierList(row, true); };
    list.KeyDown = [this, row](int&, int) { FillModifierList(row, true); };
  });
  Combo2.Wire([this](tk::ComboBox& list, int row) {
    list.Click = [this, row] { FillKeyList(row, true); };
    list.GotFocus = [this, row] { FillKeyList(row, true); };
    list.KeyDown = [this, row](int&, int) { FillKeyList(row, true); };
  });
  Label2.Wire([this](tk::Label& plus, int row) {
    plus.MouseMove = [this, row](int, int, double, double) { Label2_MouseMove(row); };
  });
  Timer1.Timer = [this] { Timer1_Timer(); };
  cmdAceptar.Click = [this] { cmdAceptar_Click(); };
  cmdCancelar.Click = [this] { cmdCancelar_Click(); };
}

void frmShortKeysCustom::FillModifierList(int row, bool /*throughControl*/) {
  FillList(Combo1[row], Combo3);
}

void frmShortKeysCustom::FillKeyList(int row, bool /*throughControl*/) {
  FillList(Combo2[row], Combo4);
}

// The stored index is chosen again, so the list stands for the same index filled as unfilled.
// The selection this makes finds the flag set and fills nothing.
void frmShortKeysCustom::FillList(tk::ComboBox& list, const tk::ComboBox& master) {
  if (list.ListCount() != 1 || m_bFillingLists) return;
  m_bFillingLists = true;
  list.BeginUpdate();
  list.Clear();
  for (int i = 0; i < master.ListCount(); ++i) list.AddItem(master.List(i));
  list.SetListIndex(modMainStart::Integer16Of(list.Tag()).value_or(0));
  list.EndUpdate();
  m_bFillingLists = false;
}

dialogs::ShortcutRows frmShortKeysCustom::RowLists() {
  dialogs::ShortcutRows rows;
  for (int row = 0; row < dialogs::kShortcutRows; ++row) rows[row] = {ListState(Combo1[row]), ListState(Combo2[row])};
  return rows;
}

void frmShortKeysCustom::Label2_MouseMove(int row) {
  FillKeyList(row, true);
  FillModifierList(row, true);
}

// One list per tick; the first comes 300 ms after loading. A closed dialog's timer is gone with
// it, so the filling never touches a closed dialog.
void frmShortKeysCustom::Timer1_Timer() {
  Timer1.SetInterval(kBackgroundStepMs);
  const std::optional<dialogs::ShortcutListPlace> next = filling_.Next(RowLists());
  if (!next) {
    Timer1.SetEnabled(false);
    return;
  }
  if (next->key)
    FillKeyList(next->row, false);
  else
    FillModifierList(next->row, false);
}

void frmShortKeysCustom::Form_KeyDown(int& KeyCode, int Shift) {
  if (KeyCode == tk::vk::kEnter && Shift == tk::vbCtrlMask) cmdAceptar_Click();
}

void frmShortKeysCustom::Form_KeyPress(int& KeyAscii) {
  if (KeyAscii == tk::vk::kLineFeed) {
    // What Ctrl + Enter types; OK has already run.
    KeyAscii = 0;
  } else if (KeyAscii == tk::vk::kEscape) {
    if (dialogs::EscapeCloses(RowLists(), modMainStart::AppConfig)) tk::Unload(*this);
  }
}

// The window follows the checks: the lists they reset and the red captions. A refused OK leaves
// the dialog open with both; nothing is stored.
void frmShortKeysCustom::cmdAceptar_Click() {
  dialogs::ShortcutRows rows = RowLists();
  const dialogs::ShortcutCheck check = dialogs::CheckShortcuts(rows);
  for (const dialogs::ShortcutListPlace& place : check.resets) ResetList(place);
  for (int row = 0; row < dialogs::kShortcutRows; ++row)
    Label1[row].SetBackColor(check.red[row] ? kDuplicateColour : BackColor());
  if (check.refused) return;
  dialogs::StoreShortcuts(rows, modMainStart::AppConfig);
  core::CurrentCoreHooks().MainWindowUploadlanguage();
  tk::Unload(*this);
}

// An unfilled list becomes one empty entry standing for index 0; either way its first entry is
// chosen.
void frmShortKeysCustom::ResetList(const dialogs::ShortcutListPlace& place) {
  tk::ComboBox& list = place.key ? Combo2[place.row] : Combo1[place.row];
  if (list.ListCount() < 2) {
    list.Clear();
    list.SetTag("0");
    list.AddItem("");
  }
  list.SetListIndex(0);
}

void frmShortKeysCustom::cmdCancelar_Click() {
  tk::Unload(*this);
}
