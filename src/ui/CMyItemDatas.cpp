/*
 * Keeps menu records in two structures that must agree: entries_ owns them in the order added, and
 * byKey_ points to those with a key. Each record has its own allocation, so pointers given out
 * survive growth and shifting of entries_ until that record is removed.
 */
#include "ui/CMyItemDatas.h"

CMyItemData* CMyItemDatas::Add(const std::string& sMenuText, int32_t fType, int16_t iButton, const std::string& sKey) {
  // Empty keys are neither checked nor indexed, so several keyless records can stand side by side,
  // reachable by position.
  if (!sKey.empty() && byKey_.count(sKey) != 0) return nullptr;
  auto data = std::make_unique<CMyItemData>();
  data->set_sMenuText(sMenuText);
  data->set_fType(fType);
  data->set_iButton(iButton);
  CMyItemData* added = data.get();
  entries_.push_back({sKey, std::move(data)});
  if (!sKey.empty()) byKey_[sKey] = added;
  return added;
}

CMyItemData* CMyItemDatas::Item(const std::string& key) const {
  auto found = byKey_.find(key);
  return found != byKey_.end() ? found->second : nullptr;
}

CMyItemData* CMyItemDatas::Item(int position) const {
  if (position < 1 || position > Count()) return nullptr;
  return entries_[static_cast<size_t>(position - 1)].data.get();
}

bool CMyItemDatas::Remove(const std::string& key) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!key.empty() && entries_[i].key == key) {
      RemoveAt(i);
      return true;
    }
  }
  return false;
}

bool CMyItemDatas::Remove(int position) {
  if (position < 1 || position > Count()) return false;
  RemoveAt(static_cast<size_t>(position - 1));
  return true;
}

void CMyItemDatas::RemoveAt(size_t index) {
  // The key is unindexed first, since erasing the entry destroys the key text and the record.
  // Later records move down one position.
  if (!entries_[index].key.empty()) byKey_.erase(entries_[index].key);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::vector<CMyItemData*> CMyItemDatas::NewEnum() const {
  std::vector<CMyItemData*> records;
  for (const Entry& entry : entries_) records.push_back(entry.data.get());
  return records;
}
