#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace language {

// The texts of the selected language, keyed by catalogue key. Keys compare without regard to
// letter case, so callers that ask for "Error" get the text stored under ERROR.
class TextCollection {
 public:
  // Adds a text under a key. A key already present (in any letter case) keeps its first text,
  // and the answer is false: a repeated row can never end a table half-way.
  bool Insert(std::string_view key, std::string_view text);
  // The stored text, exactly as inserted; nothing for an unknown or empty key.
  std::optional<std::string_view> Find(std::string_view key) const;
  void Clear() { items_.clear(); }
  std::size_t Size() const { return items_.size(); }

 private:
  static std::string FoldCase(std::string_view key);

  std::unordered_map<std::string, std::string> items_;
};

}  // namespace language
