#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// What the menu styler keeps of one menu item it draws: the text as drawn (a leading blank, and
// three blanks before a tab), the item's type flags, its image (-1: none) and whether it sits on
// the menu bar.
class CMyItemData {
 public:
  bool bMainMenu() const { return bMainMenu_; }
  void set_bMainMenu(bool value) { bMainMenu_ = value; }
  int16_t iButton() const { return iButton_; }
  void set_iButton(int16_t value) { iButton_ = value; }
  int32_t fType() const { return fType_; }
  void set_fType(int32_t value) { fType_ = value; }
  const std::string& sMenuText() const { return sMenuText_; }
  void set_sMenuText(const std::string& value) { sMenuText_ = value; }

 private:
  std::string sMenuText_;
  int32_t fType_ = 0;
  int16_t iButton_ = 0;
  bool bMainMenu_ = false;
};

// The styler's records, by key and by position (1-based), kept in the order they were added.
// Lookups of a key or position that is not there answer nullptr (the failure).
class CMyItemDatas {
 public:
  // A new record under sKey (no key when empty); nullptr when the key is taken.
  CMyItemData* Add(const std::string& sMenuText, int32_t fType, int16_t iButton, const std::string& sKey);
  CMyItemData* Item(const std::string& key) const;
  CMyItemData* Item(int position) const;
  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  // False when there is no such record.
  bool Remove(const std::string& key);
  bool Remove(int position);
  // The records in the order they were added.
  std::vector<CMyItemData*> NewEnum() const;

 private:
  struct Entry {
    std::string key;
    std::unique_ptr<CMyItemData> data;
  };
  void RemoveAt(size_t index);
  std::vector<Entry> entries_;
  std::unordered_map<std::string, CMyItemData*> byKey_;
};
