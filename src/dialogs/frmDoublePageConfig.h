#pragma once

#include "platform/toolkit/Toolkit.h"

// The double-page options in one panel. It keeps no settings of its own: each box shows one of
// its opener's double-page items (tick and enabled state) and a click runs that item's command,
// which stores the option and shows the page again. There is no cancel.
class frmDoublePageConfig : public tk::Form {
 public:
  // The opener's items: one per box, and the change of pairs the button runs.
  struct Items {
    tk::Menu* doublePage = nullptr;
    tk::Menu* gap = nullptr;
    tk::Menu* shadow = nullptr;
    tk::Menu* sameSize = nullptr;
    tk::Menu* stacked = nullptr;
    tk::Menu* showLast = nullptr;
    tk::Menu* rightToLeft = nullptr;
    tk::Menu* nativeSpreads = nullptr;
    tk::Menu* changePairs = nullptr;
  };

  frmDoublePageConfig();

  // Shown modally over `owner`, mirroring `items`.
  void ShowOver(tk::Form& owner, const Items& items);
  void Uploadlanguage();

  tk::CheckBox chkActivate{this, "chkActivate"};
  tk::Frame Frame1{this, "Frame1"};
  tk::CommandButton Command1{&Frame1, "Command1"};
  tk::CheckBox chkSeparation{&Frame1, "chkSeparation"};
  tk::CheckBox chkShadow{&Frame1, "chkShadow"};
  tk::CheckBox chkSameSize{&Frame1, "chkSameSize"};
  tk::CheckBox ChkVertical{&Frame1, "ChkVertical"};
  tk::CheckBox chkShowLast{&Frame1, "chkShowLast"};
  tk::CheckBox chkMangaMode{&Frame1, "chkMangaMode"};
  tk::CheckBox chkDoubleOrig{&Frame1, "chkDoubleOrig"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};

 private:
  void PlaceControls();
  void WireEvents();
  void Form_Load();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void RefreshDoublePageBoxes();
  // Runs a command of the main window with the panel disabled, then re-reads the boxes if asked.
  void RunCommand(tk::Menu* Items::*command, bool reread);
  void cmdAceptar_Click();

  // Empty when shown without ShowOver: the boxes mirror and run nothing.
  Items items_;
  // While the boxes are being set from the menus; the Clicks that raises run no command.
  bool m_bRefreshing = false;
};
