#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/toolkit/Control.h"
#include "platform/toolkit/ListItems.h"

namespace tk {

// What list boxes and combo boxes share: the items (hidden lists are the program's data stores),
// the current index and the sorted order. Setting ListIndex from code runs Click inside the write,
// only when the index changes.
class ListControl : public Control {
 public:
  ListControl(Control* parent, std::string name);

  // Adds at index (-1: at the end, or at its sorted place in a sorted list).
  void AddItem(const std::string& item, int index = -1);
  // Several items at once, `at` holding each one's final index in ascending order: the list is
  // moved once, not once per item, and the display hears of each insertion in turn.
  void InsertItems(std::vector<ListItem> items, const std::vector<int>& at);
  void RemoveItem(int index);
  void Clear();
  // The text of an item; "" outside the list.
  virtual std::string List(int index) const;
  void SetList(int index, const std::string& text);
  int ListCount() const { return static_cast<int>(Read(items_).size()); }
  int32_t ItemData(int index) const;
  void SetItemData(int index, int32_t data);
  bool Sorted() const { return Read(sorted_); }
  // Sorting is a design-time choice; switching it on sorts what is there.
  void SetSorted(bool sorted);

  int ListIndex() const { return Read(listIndex_); }
  void SetListIndex(int index);

  const std::vector<ListItem>& Items() const { return items_; }

  // Many items added at once reach the screen in one go.
  void BeginUpdate() { ++updating_; }
  void EndUpdate();

  void CopyPropertiesFrom(const Control& other) override;

 protected:
  // The current index moved (already stored); subclasses update text or selection.
  virtual void IndexMoved() {}
  std::vector<ListItem> items_;
  int listIndex_ = -1;
  bool sorted_ = false;
  int updating_ = 0;

 private:
  Peer* VisiblePeer() const { return updating_ > 0 ? nullptr : GetPeer(); }
};

}  // namespace tk
