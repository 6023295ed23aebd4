#pragma once

#include <array>

#include "platform/toolkit/Toolkit.h"

// What each mouse button does on a single and a double click over the main window's picture,
// optionally for each half apart, and how the wheel turns pages. Member 0 of every list array is
// in the left frame (side 0, the whole area while the halves are not separated), member 1 in the
// right one. OK writes both action tables and their settings; Cancel and Esc change nothing.
class frmMouseConfig : public tk::Form {
 public:
  frmMouseConfig();

  void Uploadlanguage();

  // The window's widths (twips) with the halves together and apart.
  static constexpr double kNarrowWidth = 5910, kWideWidth = 11595;
  static constexpr double kShift = (kWideWidth - kNarrowWidth) / 2;

  tk::CheckBox Check1{this, "Check1"};
  tk::Frame Frame3{this, "Frame3"};
  tk::Frame Frame2{this, "Frame2"};
  // The lists of each side frame, member 0 in Frame3 and member 1 in Frame2.
  struct Side {
    Side(tk::Frame* frame, int index);
    tk::ComboBox cmbLeft, cmbMiddle, cmbRight, cmdButton4, cmdButton5;
    tk::ComboBox cmbLeftDouble, cmbMiddleDouble, cmbRightDouble, cmdButton4Double, cmdButton5Double;
    tk::Label lblLeft, lblMiddle, lblRight, lblButton4, lblButton5;
    tk::Label lblLeftDouble, lblMiddleDouble, lblRightDouble, lblButton4Double, lblButton5Double;
    tk::Shape Image1;
    tk::Line Line1, Line2, Line3;
  };
  std::array<Side, 2> sides{{{&Frame3, 0}, {&Frame2, 1}}};
  tk::Frame Frame1{this, "Frame1"};
  tk::Label Label1{&Frame1, "Label1"};
  tk::ComboBox cmbWheel{&Frame1, "cmbWheel"};
  tk::CheckBox chkWheel{&Frame1, "chkWheel"};
  tk::Label lblAttemps{&Frame1, "lblAttemps"};
  tk::TextBox txtNumAtt{&Frame1, "txtNumAtt"};
  tk::VScrollBar VScroll1{&Frame1, "VScroll1"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};

 private:
  // One list with where it stores: full or short list, single or double click, button index.
  struct ListSlot {
    tk::ComboBox Side::*list;
    bool shortList, doubleClick;
    int button;
    int settingSide0, settingSide1;
  };
  static const std::array<ListSlot, 10> kLists;

  void PlaceControls();
  void PlaceSide(Side& side);
  void WireEvents();
  void Form_Load();
  void Form_KeyDown(int& KeyCode, int Shift);
  void Form_KeyPress(int& KeyAscii);
  void Check1_Click();
  void chkWheel_Click();
  void SingleClickList_Click(tk::ComboBox Side::*list, int member);
  void VScroll1_Change();
  void cmdAceptar_Click();
  void cmdCancelar_Click();
  void ShowAttemptsEnabled();
  bool Separated() const;
  void FillActionCombo(bool shortList, tk::ComboBox& list);
  void ActionToComboIndex(bool shortList, tk::ComboBox& list, int code);
  void ComboIndexToAction(bool shortList, const tk::ComboBox& list, int16_t& entry);

  bool m_bLoading = false;
};
