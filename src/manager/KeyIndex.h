#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace manager {

// The first index of each key text in an array of keys that its owner replaces now and then
// (reading positions, remembered passwords). The index is rebuilt when the array was replaced
// since the last lookup: another version from the owner, another buffer or another length. A
// hit is checked against the array, so a stale index never answers with another key's entry.
class KeyIndex {
 public:
  // The first index holding `key`, or -1. Empty keys are never found.
  int32_t Find(const std::vector<std::string>& keys, uint64_t version, const std::string& key);

 private:
  void Rebuild(const std::vector<std::string>& keys, uint64_t version);

  const std::string* data_ = nullptr;
  size_t size_ = 0;
  uint64_t version_ = 0;
  bool built_ = false;
  std::unordered_map<std::string, int32_t> first_;
};

}  // namespace manager
