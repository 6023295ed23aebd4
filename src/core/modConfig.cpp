#include "core/modConfig.h"

#include <chrono>
#include <optional>
#include <vector>

#include "core/ConfigSlotNames.h"
#include "core/ConfigStore.h"
#include "core/SettingsCommit.h"
#include "core/modConfigMigration.h"
#include "core/modMainStart.h"
#include "core/modManageFiles.h"
#include "core/modPUC.h"
#include "platform/Folders.h"

namespace modConfig {
namespace {

constexpr int kLayoutResetSlots[] = {63, 66, 83, 85, 24};

// When the program was loaded: a temporary file of the configuration last written before then
// belongs to an earlier run that died while writing.
const std::chrono::system_clock::time_point kProgramLoaded = std::chrono::system_clock::now();

std::string InFolder(const std::string& folder, const std::string& name) {
  return modManageFiles::AddBackslash(folder) + name;
}

bool HasCurrentLayout(ConfigStore& store) {
  return store.Slot(cfg::kLayoutSlot) == kCurrentLayout;
}

// Binds the store to the file in `folder` (created empty when missing) and reads it.
void BindAndRead(ConfigStore& store, const std::string& folder) {
  store.ConfigFile.b_SetFile(folder, kConfigFileName, false, true);
  store.ReadAll();
}

// 3. Moves the program-folder store into the application-data folder when no file is there yet.
// The program-folder file goes only once the new file reads back equal; a failed move removes
// what it created, so the next start tries again from the same program-folder file. False
// when the move failed.
bool MoveToAppData(ConfigStore& store, const ConfigFolders& folders, const std::string& keptCounter) {
  const std::string target = InFolder(folders.appData, kConfigFileName);
  if (modManageFiles::PathExists(target)) return true;
  modMainStart::MakeFolderPath(folders.appData);  // a fresh account may lack the settings folder too
  // The program-folder test already counted this start; the application-data test counts it.
  if (!keptCounter.empty()) store.Slot(cfg::kStartCounterSlot) = keptCounter;
  CReadWriteFile file;
  std::vector<std::string> readBack(kConfigSlots);
  const bool moved = file.b_SetPath(target, false, true) && file.b_WriteLines(store.Config, false) &&
                     file.b_ReadLinesRequested(readBack) && readBack == store.Config;
  if (!moved) {
    file.b_EraseFile();
    return false;
  }
  modManageFiles::DeleteFileIfExists(InFolder(folders.program, kConfigFileName));
  return true;
}

// 4.4. The program-folder file after all, without counting this start again.
void FallBackToProgramFolder(ConfigStore& store, const ConfigFolders& folders) {
  BindAndRead(store, folders.program);
  store.ConfigWritable = false;
}

}  // namespace

ConfigFolders CurrentConfigFolders() {
  return {platform::ProgramFolder(), modManageFiles::GetAppDataFolder()};
}

void RecoverDefaultFile(const ConfigFolders& folders) {
  const std::string defaultFile = InFolder(folders.program, kDefaultConfigFileName);
  const std::string programFile = InFolder(folders.program, kConfigFileName);
  if (!modManageFiles::PathExists(defaultFile)) return;
  if (!modManageFiles::PathExists(programFile)) {
    const std::string appDataFile = folders.appData.empty() ? "" : InFolder(folders.appData, kConfigFileName);
    if (modManageFiles::PathExists(appDataFile))
      modManageFiles::CopyOrMoveWithShell(0, appDataFile, programFile, false, false, false);
    if (!modManageFiles::PathExists(programFile)) {
      modManageFiles::RenameWithShell(0, folders.program, kDefaultConfigFileName, kConfigFileName, true, true);
      return;
    }
  }
  modManageFiles::DeleteFileIfExists(defaultFile);
}

void TestWritability(ConfigStore& store) {
  std::string& counter = store.Slot(cfg::kStartCounterSlot);
  const std::string kept = counter;
  std::string plain;
  std::optional<int32_t> starts;
  if (modPUC::TryDecodeString(counter, plain)) starts = modConfigMigration::PositiveWholeNumber(plain);
  counter = modPUC::EncodeString(starts ? std::to_string(static_cast<int64_t>(*starts) + 1) : "1");
  // Read back whatever the write gave, so a counter that never reached the file is not kept.
  const bool written = store.WriteAll();
  const bool readBack = store.ReadAll();
  store.ConfigWritable = written && readBack && store.Slot(cfg::kStartCounterSlot) != kept;
}

void ChooseConfigFile(ConfigStore& store, const ConfigFolders& folders) {
  store.ConfigWritable = false;
  const bool haveAppData = !folders.appData.empty();
  if (!haveAppData || modManageFiles::PathExists(InFolder(folders.program, kConfigFileName))) {
    BindAndRead(store, folders.program);
    std::string keptCounter;
    if (HasCurrentLayout(store)) {
      keptCounter = store.Slot(cfg::kStartCounterSlot);
      TestWritability(store);
    }
    if (!haveAppData || (HasCurrentLayout(store) && store.ConfigWritable)) return;
    store.ConfigWritable = false;
    if (!MoveToAppData(store, folders, keptCounter)) {
      FallBackToProgramFolder(store, folders);
      return;
    }
  }
  modMainStart::MakeFolderPath(folders.appData);
  BindAndRead(store, folders.appData);
  TestWritability(store);
  if (store.ConfigWritable) {
    modManageFiles::DeleteFileIfExists(InFolder(folders.program, kConfigFileName));
    return;
  }
  FallBackToProgramFolder(store, folders);
}

void ResetLayoutIfOther(ConfigStore& store) {
  if (HasCurrentLayout(store)) return;
  store.Slot(cfg::kStartCounterSlot) = modPUC::EncodeString("1");
  const std::string zero = "0";
  for (int slot : kLayoutResetSlots) store.Slot(slot) = zero;
}

void SetFirstUseDate(ConfigStore& store) {
  if (HasCurrentLayout(store) && !store.Slot(cfg::kFirstUseSlot).empty()) return;
  store.Slot(cfg::kFirstUseSlot) = modMainStart::NowForFile(false);
}

void SetConfigMarker(ConfigStore& store) {
  store.Slot(cfg::kFixedMarkerSlot) = std::string(modPUC::kConfigMarker);
}

void OpenConfigAtStart(ConfigStore& store, const ConfigFolders& folders) {
  // An import or reset killed while it put its files in place is completed first.
  if (!folders.program.empty()) core::RecoverSettingsCommit(folders.program);
  if (!folders.appData.empty()) core::RecoverSettingsCommit(folders.appData);
  RecoverDefaultFile(folders);
  ChooseConfigFile(store, folders);
  store.RemoveLeftoverTemporaries(kProgramLoaded);
  ResetLayoutIfOther(store);
  SetFirstUseDate(store);
  SetConfigMarker(store);
}

void WriteWholeConfig(ConfigStore& store) {
  store.WriteAll();
  store.ConfigChanged = false;
  store.ConfigDirty.assign(kConfigSlots, false);
  store.ReassociatePending = true;
}

}  // namespace modConfig
