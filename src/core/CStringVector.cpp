/*
 * Keeps strings in a vector beside a flag that says whether they count as items. GetSize answers 0
 * both for no item and for one, so the flag alone tells these apart. Emptying clears only the flag
 * and leaves the strings stored, so access by index goes through IsItem.
 */
#include "core/CStringVector.h"

#include <utility>

namespace {

// The largest upper index a 16-bit index can reach.
constexpr size_t kMaxItems = 32768;

}  // namespace

bool CStringVector::IsItem(int16_t index) const {
  return m_bHasItems && index >= 0 && static_cast<size_t>(index) < m_sItems.size();
}

void CStringVector::InitVector() {
  m_bHasItems = false;
}

void CStringVector::Resize(int16_t size) {
  if (size < 0) return;
  m_sItems.resize(static_cast<size_t>(size) + 1);
  m_bHasItems = true;
}

int16_t CStringVector::GetSize() const {
  // The flag is set only with at least one string stored, so the subtraction cannot wrap.
  return m_bHasItems ? static_cast<int16_t>(m_sItems.size() - 1) : int16_t{0};
}

std::string CStringVector::GetItem(int16_t index) const {
  return IsItem(index) ? m_sItems[static_cast<size_t>(index)] : std::string();
}

void CStringVector::PushBack(std::string data) {
  if (!m_bHasItems) {
    m_sItems.assign(1, std::move(data));
    m_bHasItems = true;
    return;
  }
  // With 32768 items the last index is 32767, the int16_t maximum; further text is dropped.
  if (m_sItems.size() >= kMaxItems) return;
  m_sItems.push_back(std::move(data));
}

void CStringVector::SetItem(int16_t index, const std::string& data) {
  if (IsItem(index)) m_sItems[static_cast<size_t>(index)] = data;
}

void CStringVector::RemoveItem(int16_t index) {
  if (!IsItem(index)) return;
  if (m_sItems.size() == 1) {
    m_bHasItems = false;  // the storage keeps its single slot
    return;
  }
  m_sItems.erase(m_sItems.begin() + index);
}

void CStringVector::RemoveAll() {
  m_bHasItems = false;
}

void CStringVector::SwapItems(int16_t index1, int16_t index2) {
  if (IsItem(index1) && IsItem(index2))
    std::swap(m_sItems[static_cast<size_t>(index1)], m_sItems[static_cast<size_t>(index2)]);
}

void CStringVector::ItemUp(int16_t index) {
  if (index > 0) SwapItems(index, static_cast<int16_t>(index - 1));
}

void CStringVector::ItemDown(int16_t index) {
  // The sum is compared as size_t: index 32767 gives 32768, never below the size, so the cast
  // cannot overflow.
  if (index >= 0 && static_cast<size_t>(index) + 1 < m_sItems.size()) SwapItems(index, static_cast<int16_t>(index + 1));
}
