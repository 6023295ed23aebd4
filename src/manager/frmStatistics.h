#pragma once

#include "manager/FiguresWindow.h"

// How much the program has been used: since when, how many runs and minutes, and how many comics,
// folders and PDF files were opened, images printed and extracted and comics created; each the
// stored figure plus what this run has counted so far. Everything is read once, at the load.
// Enter, Esc and Ctrl+Enter close it. Languages without texts for the last two rows show seven.
class frmStatistics : public manager::FiguresWindow {
 public:
  frmStatistics();

  // Each row: element 0 its caption, element 1 its value.
  tk::ControlArray<tk::Label> lbl1{this, "lbl1", 2};
  tk::ControlArray<tk::Label> lbl2{this, "lbl2", 2};
  tk::ControlArray<tk::Label> lbl3{this, "lbl3", 2};
  tk::ControlArray<tk::Label> lbl4{this, "lbl4", 2};
  tk::ControlArray<tk::Label> lbl5{this, "lbl5", 2};
  tk::ControlArray<tk::Label> lbl6{this, "lbl6", 2};
  tk::ControlArray<tk::Label> label1{this, "label1", 2};
  tk::ControlArray<tk::Label> lbl8{this, "lbl8", 2};
  tk::ControlArray<tk::Label> lbl9{this, "lbl9", 2};
  tk::ControlArray<tk::Label> lbl10{this, "lbl10", 2};

  // The nine rows in order.
  tk::ControlArray<tk::Label>* Row(int row);

 private:
  void PlaceControls();
  void Form_Load();
};
