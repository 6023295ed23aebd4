// The language menu: one item per language, by its own name, and the public handlers other
// windows call to switch the language as the menu does.
#include "core/modMainStartState.h"
#include "language/CLanguage.h"
#include "language/LanguageMenu.h"
#include "mainwindow/frmMain.h"

void frmMain::WireLookAndLanguages() {
  // Every loaded window is relabelled by name when the language changes, this one included.
  Expose("Uploadlanguage", [this] { Uploadlanguage(); });
  mnuIdiomaItem.Wire([this](tk::Menu& item, int index) { item.Click = [this, index] { mnuIdiomaItem_Click(index); }; });
  menuCustom.Click = [this] { menuCustom_Click(); };
}

void frmMain::mnuIdiomaItem_Click(int Index) {
  // In the menu's order, which is alphabetical by the languages' own names.
  static constexpr void (frmMain::*kHandlers[])() = {
      &frmMain::mnuCheco_Click,    &frmMain::mnuAleman_Click,   &frmMain::mnuIngles_Click,
      &frmMain::mnuespañol_Click,  &frmMain::mnuFrances_Click,  &frmMain::mnuItaliano_Click,
      &frmMain::mnuHolandes_Click, &frmMain::mnuPortugues_Click, &frmMain::mnuSerbio_Click,
  };
  if (Index < 0 || Index >= static_cast<int>(std::size(kHandlers))) return;
  (this->*kHandlers[Index])();
}

// A ticked item changes nothing: no reload, no relabelling, no write.
void frmMain::ChooseLanguage(int menuIndex) {
  if (mnuIdiomaItem[menuIndex].Checked()) return;
  for (int i = 0; i < mnuIdiomaItem.Count(); ++i) mnuIdiomaItem[i].SetChecked(i == menuIndex);
  language::ChangeLanguage(AppLanguage, language::kLanguageMenu[menuIndex].index, modMainStart::AppConfig);
}

void frmMain::mnuCheco_Click() { ChooseLanguage(0); }
void frmMain::mnuAleman_Click() { ChooseLanguage(1); }
void frmMain::mnuIngles_Click() { ChooseLanguage(2); }
void frmMain::mnuespañol_Click() { ChooseLanguage(3); }
void frmMain::mnuFrances_Click() { ChooseLanguage(4); }
void frmMain::mnuItaliano_Click() { ChooseLanguage(5); }
void frmMain::mnuHolandes_Click() { ChooseLanguage(6); }
void frmMain::mnuPortugues_Click() { ChooseLanguage(7); }
void frmMain::mnuSerbio_Click() { ChooseLanguage(8); }
