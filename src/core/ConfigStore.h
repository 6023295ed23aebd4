#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/CReadWriteFile.h"
#include "language/SettingsChange.h"

namespace platform {
class FileLock;
}

// The configuration file: one value per line, no keys; line i is slot i.
inline constexpr int kConfigSlots = 361;
inline constexpr const char* kConfigFileName = "pelmorad.cfg";

// The in-memory store of the settings and its file. Every part of the program changes a slot
// through ChangeSetting (or by setting the text, its flag and ConfigChanged itself); the
// configuration writer later merges the changed lines into the file, so instances sharing one
// file keep each other's changes.
//
// Writes honour a read-only file (they fail) and run under an advisory lock on
// "pelmorad.cfg.lock" beside the file, so two instances never interleave a read-merge-write.
// A line break inside a slot's text is written (and kept) as a blank.
class ConfigStore final : public language::ISettingsChange {
 public:
  ConfigStore();

  // The change protocol: the slot's new text, its flag, the store's flag. Slots outside
  // 0..360 are ignored.
  void ChangeSetting(int slot, const std::string& text) override;

  // Before changing groups of slots that another instance may change too (recent files,
  // bookmarks, favourites, statistics): copies the groups' current lines from the file, read once
  // under the lock. Slots of a group changed here and not yet written keep their text. False when
  // a group is no range of slots, or the file cannot be read or stays locked (the store is then
  // unchanged).
  struct SlotRange {
    int first, last;
  };
  bool RefreshSlots(std::initializer_list<SlotRange> groups);
  bool RefreshSlots(int first, int last) { return RefreshSlots({SlotRange{first, last}}); }

  // Slots 0..360 from the bound file; missing lines read as "". False when it cannot be read.
  bool ReadAll();
  // All 361 slots, empty ones included, replace the file. The flags are left alone.
  bool WriteAll();
  // A step of a merge that needs the file's lines as they stand under the lock: it may change
  // slots of the store (through ChangeSetting) from them before the changed slots are written.
  using MergeStep = std::function<void(const std::vector<std::string>& fileLines, ConfigStore& store)>;
  // The writer's merge: the file's current lines with this store's changed slots put in their
  // place. The flags and ConfigChanged are cleared only when the file was written, so a failed
  // or skipped merge is retried by the next one. `step` runs only when the file could be read.
  bool MergeChanges(const MergeStep& step = {});
  // Removes what writers of the bound file that were killed mid-write left beside it, last
  // written before `before`; under the lock, so no live write loses its temporary file.
  void RemoveLeftoverTemporaries(std::chrono::system_clock::time_point before);

  // Slot i's text; i must be 0..360.
  std::string& Slot(int slot) { return Config[static_cast<size_t>(slot)]; }
  const std::string& Slot(int slot) const { return Config[static_cast<size_t>(slot)]; }

  // Back to the state before the opening: every slot "", no flag set, no file bound.
  void Reset();

  std::vector<std::string> Config;
  std::vector<bool> ConfigDirty;
  bool ConfigChanged = false;
  CReadWriteFile ConfigFile;
  // The start counter written at this start read back changed from the chosen file.
  bool ConfigWritable = false;
  // The writer's next tick after the first renews the file associations.
  bool ReassociatePending = false;
  // How long a write waits for another instance's lock before it gives up (and is retried).
  int LockWaitMs = 2000;

 private:
  // Takes the lock beside the bound file; false when another instance kept it for the whole wait.
  // Without a lock file (a folder that takes no new files) the caller goes on unguarded.
  bool TakeLock(platform::FileLock& lock) const;
  // Runs a write of the bound file under the lock; false when the file is read-only or the
  // lock stayed busy.
  template <typename Write>
  bool LockedWrite(Write write);
};
