#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tk {

struct ListItem {
  std::string text;
  int32_t itemData = 0;
  bool selected = false;
};

// The order of a sorted list, as the system's lists kept it: case-insensitive, blanks and
// punctuation before digits, digits before letters, accented letters beside their base letter;
// characters are compared one by one, so "10.jpg" comes before "9.jpg". < 0, 0 or > 0.
int CompareListText(const std::string& a, const std::string& b);
// A key whose byte order is that order: comparing two keys (memcmp, then length) gives the sign
// CompareListText gives their texts. For lists that sort many texts, keyed once each.
std::string ListSortKey(const std::string& text);

// Where a new text goes in a sorted list: after the items that compare equal.
int SortedInsertPosition(const std::vector<ListItem>& items, const std::string& text);

// Index arithmetic shared by the lists: a valid index or -1.
inline bool ValidIndex(const std::vector<ListItem>& items, int index) {
  return index >= 0 && index < static_cast<int>(items.size());
}

}  // namespace tk
