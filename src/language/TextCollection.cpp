/*
 * Keeps texts under case-folded keys, so insertion and lookup agree whatever the letter case.
 */
#include "language/TextCollection.h"

#include "platform/TextEncoding.h"

namespace language {

std::string TextCollection::FoldCase(std::string_view key) {
  return platform::UpperCase1252(key);
}

bool TextCollection::Insert(std::string_view key, std::string_view text) {
  // A key already present keeps its first text, and the answer is false.
  return items_.try_emplace(FoldCase(key), text).second;
}

std::optional<std::string_view> TextCollection::Find(std::string_view key) const {
  if (key.empty()) return std::nullopt;
  auto found = items_.find(FoldCase(key));
  if (found == items_.end()) return std::nullopt;
  return found->second;
}

}  // namespace language
