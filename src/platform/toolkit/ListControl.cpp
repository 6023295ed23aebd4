/*
 * Owns the items and the current index and keeps the two in step: inserting or removing rows
 * shifts the index so that it stays on the same item. Changes to one row go to the peer directly,
 * wholesale ones through Changed. Between BeginUpdate and EndUpdate VisiblePeer gives null, so row
 * reports are dropped and the outermost EndUpdate sends one Items change instead. Only
 * SetListIndex raises Click.
 */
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
  // A valid index is taken as given even in a sorted list; any index out of range, not just -1,
  // picks the sorted place or the end.
  if (index < 0 || index > count) index = sorted_ ? SortedInsertPosition(items_, item) : count;
  items_.insert(items_.begin() + index, ListItem{item});
  if (listIndex_ >= index) ++listIndex_;
  if (Peer* peer = VisiblePeer()) peer->ItemInserted(index);
}

void ListControl::InsertItems(std::vector<ListItem> items, const std::vector<int>& at) {
  Touch();
  // Lists of different lengths are refused whole, before anything moves.
  if (items.empty() || items.size() != at.size()) return;
  // How many old items go before each new one: the new ones' indexes less those before them,
  // kept in order and within the list.
  const size_t count = items_.size(), added = items.size();
  std::vector<size_t> before(added);
  for (size_t j = 0; j < added; ++j) {
    const size_t wanted = at[j] > static_cast<int>(j) ? static_cast<size_t>(at[j]) - j : 0;
    before[j] = std::clamp(wanted, j > 0 ? before[j - 1] : 0, count);
  }
  // One pass from the back: each run of old items moves up once, the new ones drop in behind it.
  items_.resize(count + added);
  // With old items A, B, C and `at` {1, 3}, before is {1, 2}: C moves to 4 and the second new item
  // takes 3, then B moves to 2 and the first takes 1.
  size_t end = count;
  for (size_t j = added; j-- > 0;) {
    std::move_backward(items_.begin() + static_cast<std::ptrdiff_t>(before[j]),
                       items_.begin() + static_cast<std::ptrdiff_t>(end),
                       items_.begin() + static_cast<std::ptrdiff_t>(end + j + 1));
    items_[before[j] + j] = std::move(items[j]);
    end = before[j];
  }
  if (listIndex_ >= 0) {
    // Counts the new items placed at or ahead of the current one; in that example index 1 (B)
    // becomes 2.
    listIndex_ += static_cast<int>(std::upper_bound(before.begin(), before.end(), static_cast<size_t>(listIndex_)) -
                                   before.begin());
  }
  if (Peer* peer = VisiblePeer()) {
    // Ascending order makes each final index correct at the moment it is reported.
    for (size_t j = 0; j < added; ++j) peer->ItemInserted(static_cast<int>(before[j] + j));
  }
}

void ListControl::RemoveItem(int index) {
  Touch();
  if (!ValidIndex(items_, index)) return;
  items_.erase(items_.begin() + index);
  // Removing the current item leaves none current rather than passing the index to its neighbour.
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
  // Stable, so texts that compare equal keep their order.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const ListItem& a, const ListItem& b) { return CompareListText(a.text, b.text) < 0; });
  // The old index would now name whatever item the sort put there.
  listIndex_ = -1;
  Changed(Aspect::Items);
}

void ListControl::SetListIndex(int index) {
  Touch();
  if (!ValidIndex(items_, index)) index = -1;
  if (listIndex_ == index) return;
  // Stored before IndexMoved, which reads it; Click comes last, so its handler sees the finished
  // state.
  listIndex_ = index;
  IndexMoved();
  Changed(Aspect::Selection);
  Raise(Click);
}

void ListControl::EndUpdate() {
  // Calls nest, and an EndUpdate without a matching BeginUpdate does nothing.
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
