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

// In the menu's order, which is alphabetical by the languages' own names. A switch, not a table
// of member pointers: the undefined-behaviour checker misreads indexes into such tables.
void frmMain::mnuIdiomaItem_Click(int Index) {
  switch (Index) {
    case 0:
      mnuCheco_Click();
      return;
    case 1:
      mnuAleman_Click();
      return;
    case 2:
      mnuIngles_Click();
      return;
    case 3:
      mnuespañol_Click();
      return;
    case 4:
      mnuFrances_Click();
      return;
    case 5:
      mnuItaliano_Click();
      return;
    case 6:
      mnuHolandes_Click();
      return;
    case 7:
      mnuPortugues_Click();
      return;
    case 8:
      mnuSerbio_Click();
      return;
    default:
      return;
  }
}

// A ticked item changes nothing: no reload, no relabelling, no write.
void frmMain::ChooseLanguage(int menuIndex) {
  if (mnuIdiomaItem[menuIndex].Checked()) return;
  for (int i = 0; i < mnuIdiomaItem.Count(); ++i) mnuIdiomaItem[i].SetChecked(i == menuIndex);
  language::ChangeLanguage(AppLanguage, language::kLanguageMenu[menuIndex].index, modMainStart::AppConfig);
}

void frmMain::mnuCheco_Click() {
  ChooseLanguage(0);
}
void frmMain::mnuAleman_Click() {
  ChooseLanguage(1);
}
void frmMain::mnuIngles_Click() {
  ChooseLanguage(2);
}
void frmMain::mnuespañol_Click() {
  ChooseLanguage(3);
}
void frmMain::mnuFrances_Click() {
  ChooseLanguage(4);
}
void frmMain::mnuItaliano_Click() {
  ChooseLanguage(5);
}
void frmMain::mnuHolandes_Click() {
  ChooseLanguage(6);
}
void frmMain::mnuPortugues_Click() {
  ChooseLanguage(7);
}
void frmMain::mnuSerbio_Click() {
  ChooseLanguage(8);
}
