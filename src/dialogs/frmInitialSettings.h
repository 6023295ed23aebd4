#pragma once

#include <functional>
#include <string>

#include "platform/toolkit/Toolkit.h"

// The first-run choices: the language, which acts at once, and whether the program becomes the
// opener of comic archives and of image files, which OK applies. It acts only through the main
// window's own commands and keeps nothing itself. There is no cancel.
class frmInitialSettings : public tk::Form {
 public:
  // The main window's commands it runs: a language chosen by its entry in the list, and the two
  // association items.
  struct Commands {
    std::function<void(int entry)> chooseLanguage;
    tk::Menu* associateComics = nullptr;
    tk::Menu* associateImages = nullptr;
  };

  frmInitialSettings();

  // Shown modally over `owner`, running `commands`.
  void ShowOver(tk::Form& owner, Commands commands);

  void Uploadlanguage();

  tk::Label Label1{this, "Label1"};
  tk::ComboBox Combo1{this, "Combo1"};
  tk::CheckBox Check1{this, "Check1"};
  tk::CheckBox Check2{this, "Check2"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};

 private:
  void PlaceControls();
  void WireEvents();
  void Form_Load();
  void Form_KeyPress(int& KeyAscii);
  void Combo1_Click();
  void cmdAceptar_Click();

  // Empty when shown without ShowOver.
  Commands commands_;
};

// The list's entry for a stored language id ("0" to "8"); English for any other text.
int LanguageEntryOf(const std::string& languageId);
