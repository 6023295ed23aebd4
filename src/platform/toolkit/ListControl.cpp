#include "platform/toolkit/ListControl.h"

#include <algorithm>

namespace tk {

ListControl::ListControl(Control* parent, std::string name) : Control(parent, std::move(name)) {
  SetBackColor(vbWindowBackground);
  SetForeColor(vbWindowText);
}

void ListControl::AddItem(const std::string& item, int index) {
  Touch();
  int count = static_cast<int>(items_.size());
  if (index < 0 || index > count) index = sorted_ ? SortedInsertPosition(items_, item) : count;
  items_.insert(items_.begin() + index, ListItem{item});
  if (listIndex_ >= index) ++listIndex_;
  if (Peer* peer = VisiblePeer()) peer->ItemInserted(index);
}

void ListControl::RemoveItem(int index) {
  Touch();
  if (!ValidIndex(items_, index)) return;
  items_.erase(items_.begin() + index);
  if (listIndex_ == index)
    listIndex_ = -1;
  else if (listIndex_ > index)
    --listIndex_;
  if (Peer* peer = VisiblePeer()) peer->ItemRemoved(index);
  IndexMoved();
}

void ListControl::Clear() {
  Touch();
  if (items_.empty() && listIndex_ == -1) return;
  items_.clear();
  listIndex_ = -1;
  Changed(Aspect::Items);
  IndexMoved();
}

std::string ListControl::List(int index) const {
  Touch();
  return ValidIndex(items_, index) ? items_[index].text : std::string();
}

void ListControl::SetList(int index, const std::string& text) {
  Touch();
  if (!ValidIndex(items_, index) || items_[index].text == text) return;
  items_[index].text = text;
  if (Peer* peer = VisiblePeer()) peer->ItemChanged(index);
}

int32_t ListControl::ItemData(int index) const {
  Touch();
  return ValidIndex(items_, index) ? items_[index].itemData : 0;
}

void ListControl::SetItemData(int index, int32_t data) {
  Touch();
  if (ValidIndex(items_, index)) items_[index].itemData = data;
}

void ListControl::SetSorted(bool sorted) {
  if (!Store(sorted_, sorted, Aspect::Items) || !sorted) return;
  std::stable_sort(items_.begin(), items_.end(),
                   [](const ListItem& a, const ListItem& b) { return CompareListText(a.text, b.text) < 0; });
  listIndex_ = -1;
  Changed(Aspect::Items);
}

void ListControl::SetListIndex(int index) {
  Touch();
  if (!ValidIndex(items_, index)) index = -1;
  if (listIndex_ == index) return;
  listIndex_ = index;
  IndexMoved();
  Changed(Aspect::Selection);
  Raise(Click);
}

void ListControl::EndUpdate() {
  if (updating_ > 0 && --updating_ == 0) Changed(Aspect::Items);
}

void ListControl::CopyPropertiesFrom(const Control& other) {
  Control::CopyPropertiesFrom(other);
  const auto& o = static_cast<const ListControl&>(other);
  items_ = o.items_;
  listIndex_ = o.listIndex_;
  sorted_ = o.sorted_;
}

}  // namespace tk
