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

void ListControl::InsertItems(std::vector<ListItem> items, const std::vector<int>& at) {
  Touch();
  if (items.empty() || items.size() != at.size()) return;
  std::vector<ListItem> merged;
  merged.reserve(items_.size() + items.size());
  std::vector<int> placed;
  placed.reserve(items.size());
  int selected = -1;
  for (size_t old = 0; old <= items_.size(); ++old) {
    // New items go before the old one now due; indexes past the end land at the end.
    const bool end = old == items_.size();
    while (placed.size() < items.size() && (end || at[placed.size()] <= static_cast<int>(merged.size()))) {
      placed.push_back(static_cast<int>(merged.size()));
      merged.push_back(std::move(items[placed.size() - 1]));
    }
    if (end) break;
    if (static_cast<int>(old) == listIndex_) selected = static_cast<int>(merged.size());
    merged.push_back(std::move(items_[old]));
  }
  items_ = std::move(merged);
  listIndex_ = selected;
  if (Peer* peer = VisiblePeer()) {
    for (int index : placed) peer->ItemInserted(index);
  }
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
  Changed(Aspect::Items);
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
