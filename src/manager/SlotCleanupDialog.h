#pragma once

#include <string>
#include <vector>

#include "manager/ManagerSlots.h"
#include "platform/toolkit/Toolkit.h"

// What the two clean-up dialogs share, frmDeleteBookmark and frmDeleteFavorite: one check box per
// slot that is set, made at the load from the items of a menu that shows the slots (a hidden item
// is a free slot), rows 1.2 box heights apart, the window growing with them. OK, enabled while a
// box is checked, empties the checked slots' paths (a bookmark keeps its page entry) and writes
// them at once; Cancel, or closing the window, changes nothing. Enter and Esc are no buttons here.
class SlotCleanupDialog : public tk::Form {
 public:
  // Caption and buttons from the language catalogue, then the common fonts.
  void Uploadlanguage();

  tk::Frame Frame1{this, "Frame1"};
  tk::ControlArray<tk::CheckBox> Check1{&Frame1, "Check1"};
  tk::CommandButton cmdAceptar{this, "cmdAceptar"};
  tk::CommandButton cmdCancelar{this, "cmdCancelar"};

 protected:
  // The window as drawn, in twips: its client width, the frame's left and width, the first check
  // box's width and the buttons' lefts.
  struct Design {
    double clientWidth, frameLeft, frameWidth, checkWidth, okLeft, cancelLeft;
    const char* captionKey;
    manager::SlotKind kind;
  };
  // One item of the menu the rows come from, by index (item j is slot j + 1).
  struct MenuItem {
    std::string caption;
    bool visible = false;
  };

  SlotCleanupDialog(std::string name, const Design& design);
  virtual std::vector<MenuItem> SourceItems() = 0;

 private:
  void Form_Load();
  void AddRow(int row, const MenuItem& item, int slot);
  void Check1_Click(int Index);
  void cmdAceptar_Click();
  void cmdCancelar_Click();

  Design design_;
};
