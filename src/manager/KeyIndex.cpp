/*
 * Answers key lookups from a hash map that is built on the first call and kept until the caller's
 * array appears to have changed.
 */
#include "manager/KeyIndex.h"

namespace manager {

int32_t KeyIndex::Find(const std::vector<std::string>& keys, uint64_t version, const std::string& key) {
  if (key.empty()) return -1;
  if (!built_ || data_ != keys.data() || size_ != keys.size() || version_ != version) Rebuild(keys, version);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto found = first_.find(key);
    if (found == first_.end()) return -1;
    const size_t at = static_cast<size_t>(found->second);
    // An entry changed in place under the same version shows up here, and the second attempt uses
    // a fresh map.
    if (at < keys.size() && keys[at] == key) return found->second;
    Rebuild(keys, version);
  }
  return -1;
}

void KeyIndex::Rebuild(const std::vector<std::string>& keys, uint64_t version) {
  first_.clear();
  first_.reserve(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    // emplace keeps an existing entry, so with keys a, b, a the text a stays at 0.
    if (!keys[i].empty()) first_.emplace(keys[i], static_cast<int32_t>(i));
  }
  data_ = keys.data();
  size_ = keys.size();
  version_ = version;
  built_ = true;
}

}  // namespace manager
