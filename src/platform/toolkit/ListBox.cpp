/*
 * Keeps the selection over the items held by ListControl. Without multi-select the current index
 * is the selection; with it each item carries its own flag and the index is only the caret. The
 * pointer handlers are const and change nothing themselves: they find the row through ItemAt and
 * return an effect that changes the list when it is run. Where a change raises Click, Changed
 * comes first.
 */
#include "platform/toolkit/ListBox.h"

#include <algorithm>
#include <cmath>

#include "platform/surface/TextMetrics.h"
#include "platform/toolkit/Units.h"

namespace tk {

ListBox::ListBox(Control* parent, std::string name) : ListControl(parent, std::move(name)) {}

bool ListBox::Selected(int index) const {
  Touch();
  if (!ValidIndex(items_, index)) return false;
  return multiSelect_ == vbMultiSelectNone ? index == listIndex_ : items_[index].selected;
}

void ListBox::SetSelected(int index, bool on) {
  Touch();
  if (!ValidIndex(items_, index)) return;
  // Here the flag follows the index, so switching off an item that is not current does nothing.
  if (multiSelect_ == vbMultiSelectNone) {
    if (on)
      SetListIndex(index);
    else if (index == listIndex_)
      SetListIndex(-1);
    return;
  }
  // Both must match to skip: setting a flag that is already set still moves the caret and raises
  // Click if the caret was elsewhere.
  if (items_[index].selected == on && listIndex_ == index) return;
  items_[index].selected = on;
  listIndex_ = index;
  Changed(Aspect::Selection);
  Raise(Click);
}

int ListBox::SelCount() const {
  Touch();
  if (multiSelect_ == vbMultiSelectNone) return listIndex_ >= 0 ? 1 : 0;
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const ListItem& i) { return i.selected; }));
}

// Runs once the new index is stored and rewrites every flag to mirror it. With multi-select the
// flags belong to the user's marks and stay.
void ListBox::IndexMoved() {
  if (multiSelect_ != vbMultiSelectNone) return;
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) items_[i].selected = i == listIndex_;
}

int ListBox::ItemHeightPixels() const {
  // At least 1, because ItemAt divides by it.
  return std::max(1, static_cast<int>(std::ceil(MeasureText(Font(), "Ag", LayoutDpi()).height)));
}

int ListBox::ItemAt(int xPx, int yPx) const {
  Touch();
  if (Peer* peer = GetPeer()) {
    int index = peer->ItemAt(xPx, yPx);
    // -2 is the base Peer's answer, meaning it has no hit test; any other answer, -1 included, is
    // final. The fallback counts rows from the top: with 16-pixel rows, y 35 is row 2.
    if (index != -2) return index;
  }
  if (xPx < 0 || yPx < 0 || xPx >= TwipsToPixelsX(Width()) || yPx >= TwipsToPixelsY(Height())) return -1;
  int row = yPx / ItemHeightPixels();
  return row < ListCount() ? row : -1;
}

void ListBox::UserClickedItem(int index, int shift) {
  if (!ValidIndex(items_, index)) return;
  switch (multiSelect_) {
    case vbMultiSelectSimple:
      SetSelected(index, !items_[index].selected);
      return;
    case vbMultiSelectExtended:
      // Shift replaces all marks with the run from the anchor and leaves the anchor alone: with
      // anchor 2, clicking 5 marks 2 to 5, then clicking 1 marks 1 to 2. Without an anchor the
      // click counts as a Ctrl or plain one, which sets it.
      if ((shift & vbShiftMask) != 0 && anchor_ >= 0) {
        int from = std::min(anchor_, index), to = std::max(anchor_, index);
        for (int i = 0; i < ListCount(); ++i) items_[i].selected = i >= from && i <= to;
      } else if ((shift & vbCtrlMask) != 0) {
        items_[index].selected = !items_[index].selected;
        anchor_ = index;
      } else {
        for (auto& item : items_) item.selected = false;
        items_[index].selected = true;
        anchor_ = index;
      }
      listIndex_ = index;
      Changed(Aspect::Selection);
      Raise(Click);
      return;
    default:
      SetListIndex(index);
  }
}

Control::PointerEffect ListBox::PointerPressed(int button, int shift, int xPx, int yPx) const {
  const int index = button == vbLeftButton ? ItemAt(xPx, yPx) : -1;
  if (index < 0) return nullptr;
  return [index, shift](Control& self) { static_cast<ListBox&>(self).UserClickedItem(index, shift); };
}

Control::PointerEffect ListBox::PointerMoved(int buttons, int xPx, int yPx) const {
  if (multiSelect_ != vbMultiSelectSimple || (buttons & vbLeftButton) == 0) return nullptr;
  const int index = ItemAt(xPx, yPx);
  if (index < 0) return nullptr;
  return [index](Control& self) {
    auto& list = static_cast<ListBox&>(self);
    // The list may have shrunk between the hit test and this effect, so the index is checked
    // again.
    if (index == list.listIndex_ || index >= list.ListCount()) return;
    list.listIndex_ = index;
    list.Changed(Aspect::Selection);
  };
}

void ListBox::CopyPropertiesFrom(const Control& other) {
  ListControl::CopyPropertiesFrom(other);
  const auto& o = static_cast<const ListBox&>(other);
  multiSelect_ = o.multiSelect_;
  horizontalExtent_ = o.horizontalExtent_;
  integralHeight_ = o.integralHeight_;
}

}  // namespace tk
