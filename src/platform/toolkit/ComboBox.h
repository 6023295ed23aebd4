#pragma once

#include <string>

#include "platform/toolkit/ListControl.h"

namespace tk {

enum ComboStyles { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };

// A combo box: editable (style 0) or a drop-down list without typing (style 2). Items keep the
// order they were added in unless Sorted; "&" in an item is shown as it is.
class ComboBox : public ListControl {
 public:
  ComboBox(Control* parent, std::string name);
  const char* Kind() const override { return "ComboBox"; }

  int Style() const { return Read(style_); }
  void SetStyle(int style) { Store(style_, style, Aspect::All); }
  // The edit text (style 0), or the current item's text.
  std::string Text() const;
  // Style 0: sets the edit text (Change when it differs). Style 2: selects the item with that text.
  void SetText(const std::string& text);

  Event<> Change;

  // For the display backend.
  void UserSelected(int index) { SetListIndex(index); }
  void UserEdited(const std::string& text);

  void CopyPropertiesFrom(const Control& other) override;

 protected:
  void IndexMoved() override;

 private:
  int style_ = vbComboDropdown;
  std::string text_;
};

}  // namespace tk
