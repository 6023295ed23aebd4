#pragma once

#include "dialogs/ShortcutEditing.h"
#include "platform/toolkit/Toolkit.h"

// The keyboard shortcut dialog: one row per main-window action, a modifier list and a key list
// each. It opens with every row list holding only its stored choice; a list gets all its entries
// when the user first touches it, when the pointer passes over the row's "+", or from the
// background filling that starts 300 ms after loading. OK stores all the pairs unless two rows
// share one (their captions turn red); Esc closes only while nothing was changed; Cancel never
// stores.
class frmShortKeysCustom : public tk::Form {
 public:
  frmShortKeysCustom();

  // Captions, title, buttons and the common fonts; topmost as the main window's item says, and
  // always on a screen too low for the whole window, which then shows no title bar.
  void Uploadlanguage();

  tk::ControlArray<tk::Label> Label1{this, "Label1", dialogs::kShortcutRows};
  tk::ControlArray<tk::ComboBox> Combo1{this, "Combo1", dialogs::kShortcutRows};
  tk::ControlArray<tk::Label> Label2{this, "Label2", dialogs::kShortcutRows};
  tk::ControlArray<tk::ComboBox> Combo2{this, "Combo2", dialogs::kShortcutRows};
  // The master lists the row lists are filled from; never shown.
  tk::ComboBox Combo3{this, "Combo3"};
  tk::ComboBox Combo4{this, "Combo4"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};
  tk::TimerControl Timer1{this, "Timer1"};

  // Fill a row's modifier or key list from its master list, keeping the index it stands for.
  // The flag told two ways of adding on the first platform; both add the same way here.
  void FillModifierList(int row, bool throughControl);
  void FillKeyList(int row, bool throughControl);
  // The row lists as the checks see them.
  dialogs::ShortcutRows RowLists();

 private:
  void PlaceControls();
  void WireEvents();
  void Form_Load();
  void Form_Activate();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void Label2_MouseMove(int row);
  void Timer1_Timer();
  void cmdAceptar_Click();
  void cmdCancelar_Click();
  void FillList(tk::ComboBox& list, const tk::ComboBox& master);
  void LoadStoredChoices();
  void ResetList(const dialogs::ShortcutListPlace& place);
  void PutBackPointers();

  bool m_bFillingLists = false;
  bool focusPlaced_ = false;
  dialogs::BackgroundFilling filling_;
};
