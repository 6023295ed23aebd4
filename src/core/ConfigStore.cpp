#include "core/ConfigStore.h"

#include <algorithm>

#include "core/modManageFiles.h"
#include "platform/FileLock.h"
#include "platform/Files.h"

namespace {

bool IsSlot(int slot) {
  return slot >= 0 && slot < kConfigSlots;
}

// A line break inside a slot (a file name may hold one here) would shift every later line of
// the file into the wrong slot; it is written as a blank.
void KeepOnOneLine(std::vector<std::string>& slots) {
  for (std::string& text : slots) {
    for (char& c : text) {
      if (c == '\r' || c == '\n') c = ' ';
    }
  }
}

}  // namespace

ConfigStore::ConfigStore() : Config(kConfigSlots), ConfigDirty(kConfigSlots, false) {}

void ConfigStore::ChangeSetting(int slot, const std::string& text) {
  if (!IsSlot(slot)) return;
  Slot(slot) = text;
  ConfigDirty[static_cast<size_t>(slot)] = true;
  ConfigChanged = true;
}

bool ConfigStore::RefreshSlots(std::initializer_list<SlotRange> groups) {
  int lastLine = -1;
  for (const SlotRange& group : groups) {
    if (!IsSlot(group.first) || !IsSlot(group.last) || group.first > group.last) return false;
    lastLine = std::max(lastLine, group.last);
  }
  if (lastLine < 0 || ConfigFile.GetPath().empty()) return false;
  std::vector<std::string> lines(static_cast<size_t>(lastLine) + 1);
  {
    platform::FileLock lock;
    if (!TakeLock(lock) || !ConfigFile.b_ReadLinesRequested(lines)) return false;
  }
  for (const SlotRange& group : groups) {
    for (size_t i = static_cast<size_t>(group.first); i <= static_cast<size_t>(group.last); ++i) {
      // A change not yet written is newer than the file.
      if (!ConfigDirty[i]) Config[i] = lines[i];
    }
  }
  return true;
}

bool ConfigStore::ReadAll() {
  return ConfigFile.b_ReadLinesRequested(Config);
}

bool ConfigStore::WriteAll() {
  return LockedWrite([this] { return ConfigFile.b_WriteLines(Config, false); });
}

bool ConfigStore::MergeChanges(const MergeStep& step) {
  CReadWriteFile::AfterRead afterRead;
  if (step) afterRead = [this, &step](const std::vector<std::string>& fileLines) { step(fileLines, *this); };
  if (!LockedWrite([this, &afterRead] { return ConfigFile.b_Replacelines(Config, ConfigDirty, false, afterRead); }))
    return false;
  ConfigChanged = false;
  return true;
}

void ConfigStore::RemoveLeftoverTemporaries(std::chrono::system_clock::time_point before) {
  const std::string& path = ConfigFile.GetPath();
  if (path.empty()) return;
  platform::FileLock lock;
  // A writer holding the lock keeps its files; the next start looks again.
  if (!TakeLock(lock)) return;
  platform::RemoveLeftoverTemporaries(path, before);
}

void ConfigStore::Reset() {
  Config.assign(kConfigSlots, std::string());
  ConfigDirty.assign(kConfigSlots, false);
  ConfigChanged = false;
  ConfigFile = CReadWriteFile();
  ConfigWritable = false;
  ReassociatePending = false;
}

bool ConfigStore::TakeLock(platform::FileLock& lock) const {
  return lock.Acquire(ConfigFile.GetPath() + ".lock", LockWaitMs) != platform::FileLock::Result::Busy;
}

template <typename Write>
bool ConfigStore::LockedWrite(Write write) {
  const std::string& path = ConfigFile.GetPath();
  if (path.empty() || modManageFiles::IsReadOnlyFile(path)) return false;
  KeepOnOneLine(Config);
  platform::FileLock lock;
  // Unguarded without a lock file, a write can only succeed where the file itself may be replaced.
  if (!TakeLock(lock)) return false;
  return write();
}
