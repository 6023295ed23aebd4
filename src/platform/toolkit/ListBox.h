#pragma once

#include <string>

#include "platform/toolkit/ListControl.h"

namespace tk {

enum MultiSelectModes { vbMultiSelectNone = 0, vbMultiSelectSimple = 1, vbMultiSelectExtended = 2 };

// A list box. Without multi-select the selected item is the current one; with it, Selected marks
// items and ListIndex is the caret. Setting Selected from code runs Click when it changes.
class ListBox : public ListControl {
 public:
  ListBox(Control* parent, std::string name);
  const char* Kind() const override { return "ListBox"; }

  bool Selected(int index) const;
  void SetSelected(int index, bool on);
  int SelCount() const;
  int MultiSelect() const { return Read(multiSelect_); }
  void SetMultiSelect(int mode) { Store(multiSelect_, mode, Aspect::All); }
  int HorizontalExtent() const { return Read(horizontalExtent_); }  // pixels
  void SetHorizontalExtent(int pixels) { Store(horizontalExtent_, pixels, Aspect::Look); }
  bool IntegralHeight() const { return Read(integralHeight_); }
  void SetIntegralHeight(bool on) { Store(integralHeight_, on, Aspect::Look); }

  // The item under a point of the list (pixels from its top left); -1 outside the items.
  int ItemAt(int xPx, int yPx) const;
  int ItemHeightPixels() const;

  // For the display backend: the user clicked an item (Shift/Ctrl as the shift mask).
  void UserClickedItem(int index, int shift);
  // A left press clicks the item under it. With the left button held, a simple multi-select list
  // moves only its caret (ListIndex) to the row under the pointer: no row is toggled, so a drag
  // can carry the marked rows elsewhere.
  PointerEffect PointerPressed(int button, int shift, int xPx, int yPx) const override;
  PointerEffect PointerMoved(int buttons, int xPx, int yPx) const override;

  void CopyPropertiesFrom(const Control& other) override;

 protected:
  void IndexMoved() override;

 private:
  int multiSelect_ = vbMultiSelectNone;
  int horizontalExtent_ = 0;
  bool integralHeight_ = true;
  int anchor_ = -1;
};

}  // namespace tk
