#pragma once

#include <map>
#include <set>
#include <string>

namespace language {

// The configuration slot that keeps the selected language index as decimal text ("0" to "8").
inline constexpr int kLanguageConfigSlot = 1;

// The settings change protocol, as the language change uses it: the store takes the slot's new
// text, marks the slot and itself changed, and its writer puts the line into the file later.
// The configuration store implements it; MemorySettings stands in until then.
class ISettingsChange {
 public:
  virtual ~ISettingsChange() = default;
  virtual void ChangeSetting(int slot, const std::string& text) = 0;
};

// Keeps changed slots in memory.
class MemorySettings final : public ISettingsChange {
 public:
  void ChangeSetting(int slot, const std::string& text) override {
    values[slot] = text;
    dirty.insert(slot);
    changed = true;
  }

  std::map<int, std::string> values;
  std::set<int> dirty;
  bool changed = false;
};

}  // namespace language
