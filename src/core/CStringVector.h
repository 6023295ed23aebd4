#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A small growable array of strings with 16-bit indexes, kept index for index beside a visible
// list. An index outside the items is ignored (GetItem answers "").
class CStringVector {
 public:
  // Marks the vector empty; the storage is reused by the next PushBack.
  void InitVector();
  // The storage becomes indexes 0 to size, keeping what fits; the vector counts as non-empty.
  void Resize(int16_t size);
  // The upper index (item count - 1), and 0 for an empty vector.
  int16_t GetSize() const;
  std::string GetItem(int16_t index) const;
  void PushBack(std::string data);
  void SetItem(int16_t index, const std::string& data);
  // Moves the later items down by one; removing the only item empties the vector.
  void RemoveItem(int16_t index);
  void RemoveAll();
  void SwapItems(int16_t index1, int16_t index2);
  // Swap with the item above (below); nothing at the top (bottom).
  void ItemUp(int16_t index);
  void ItemDown(int16_t index);

 private:
  bool IsItem(int16_t index) const;

  std::vector<std::string> m_sItems;
  bool m_bHasItems = false;
};
