#pragma once

#include <functional>
#include <string>

#include "platform/toolkit/Toolkit.h"

// The line jump's settings: its size as a percentage (entry 248, 100 plus the percentage) of the
// window's or the image's height (249), the soft jump (67), the manga direction (26) and the main
// window's fit-for-line-jump view (`VerSaltoActivo`); the four line-jump commands' shortcuts are
// shown. OK stores them all, Cancel nothing.
class frmNivelSalto : public tk::Form {
 public:
  // The opener's zoom menu, after whose caption the fit box is named, and where OK puts whether
  // the fit for line jumps stays on.
  struct Opener {
    const tk::Menu* zoomMenu = nullptr;
    std::function<void(bool active)> keepFit;
  };

  frmNivelSalto();

  // Shown modally over `owner`, with `mine` its zoom menu and fit.
  void ShowOver(tk::Form& owner, Opener mine);

  // Every caption and the shortcut texts; no fonts.
  void Uploadlanguage();

  tk::ControlArray<tk::CommandButton> Command1{this, "Command1", 4};
  tk::Label lbl1{this, "lbl1"};
  tk::Label lbl2{this, "lbl2"};
  tk::HScrollBar HScrollNivelSalto{this, "HScrollNivelSalto"};
  tk::ControlArray<tk::OptionButton> Option1{this, "Option1", 2};
  tk::CheckBox chkVerSalto{this, "chkVerSalto"};
  tk::CheckBox chkSuave{this, "chkSuave"};
  tk::CheckBox chkManga{this, "chkManga"};
  tk::Frame fraHotkeys{this, "fraHotkeys"};
  tk::ControlArray<tk::Label> lblHt1{&fraHotkeys, "lblHt1", 4};
  tk::ControlArray<tk::Label> lblHt3{&fraHotkeys, "lblHt3", 4};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};

 private:
  void PlaceControls();
  void WireEvents();
  void Form_Load();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void Command1_Click(int Index);
  void ShowVerSaltoEnabled();
  void ShowValue();
  void cmdAceptar_Click();
  void cmdCancelar_Click();

  // Empty when shown without ShowOver.
  Opener opener_;
};
