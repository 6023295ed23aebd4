#pragma once

#include <cstdint>
#include <string>

#include "platform/toolkit/Control.h"

namespace tk {

// A menu item. Items whose parent is the form make the menu bar (or, hidden, a pop-up menu); items
// whose parent is a menu make its drop-down. Caption "-" is a separator; "&" marks the access key
// and "\t" separates the shortcut text shown right-aligned. The check mark is the live state of
// many options, so it is plain state here.
class Menu : public Control {
 public:
  Menu(Control* parent, std::string name);
  const char* Kind() const override { return "Menu"; }
  bool IsContainer() const override { return true; }
  bool CanTakeFocus() const override { return false; }
  bool HasFont() const override { return false; }
  intptr_t hWnd() const override { return 0; }

  const std::string& Caption() const;
  void SetCaption(const std::string& caption);
  // A literal caption shows every "&" as it stands and marks no access key: for captions made
  // from file names, where "&" is part of the name.
  bool LiteralCaption() const;
  void SetLiteralCaption(bool on);
  bool Checked() const;
  void SetChecked(bool checked);
  bool IsSeparator() const { return caption_ == "-"; }
  std::vector<Menu*> Items() const;
  // Drawn by the form's menu painter (MenuPainter.h) while the form has one; the item data is the
  // painter's own number for the item (0: none). A new element of a menu array starts plain.
  bool OwnerDrawn() const;
  void SetOwnerDrawn(bool on);
  int32_t ItemData() const;
  void SetItemData(int32_t data);

  void CopyPropertiesFrom(const Control& other) override;

 private:
  std::string caption_;
  bool checked_ = false;
  bool literalCaption_ = false;
  bool ownerDrawn_ = false;
  int32_t itemData_ = 0;
};

}  // namespace tk
