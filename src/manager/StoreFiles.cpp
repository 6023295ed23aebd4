#include "manager/StoreFiles.h"

#include <chrono>
#include <set>

#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "platform/Files.h"
#include "platform/TextEncoding.h"
#include "platform/toolkit/Dialogs.h"

namespace manager {
namespace {

// How long a store waits for another copy's read-change-write; each takes milliseconds.
constexpr int kLockWaitMs = 2000;

// Temporary files older than this were left by writers that died before this run.
const std::chrono::system_clock::time_point kRunStarted = std::chrono::system_clock::now();

// Under the store's lock, so no live writer loses its temporary file.
void RemoveLeftoversOnce(const std::string& path) {
  static std::set<std::string> cleaned;
  if (cleaned.insert(path).second) platform::RemoveLeftoverTemporaries(path, kRunStarted);
}

}  // namespace

std::string StorePath(const char* fileName) {
  const std::string folder = modManageFiles::GetFolderPart(modMainStart::AppConfig.ConfigFile.GetPath());
  return folder.empty() ? std::string() : folder + fileName;
}

StoreRead ReadStore(CReadWriteFile& file, const std::string& path, std::vector<std::string>& lines, bool skipEmpty) {
  const bool existed = modManageFiles::PathExists(path);
  file.b_SetPath(path, false, true);
  const bool read = skipEmpty ? file.b_ReadAllLinesNotemptyFile(lines) : file.b_ReadAllLinesFile(lines);
  if (read) return existed ? StoreRead::Read : StoreRead::Missing;
  lines.clear();
  if (existed) return StoreRead::Unreadable;
  lines.emplace_back();
  return StoreRead::Missing;
}

bool StoreLock::Take(const std::string& storePath) {
  if (lock_.Acquire(storePath + ".lock", kLockWaitMs) == platform::FileLock::Result::Busy) return false;
  RemoveLeftoversOnce(storePath);
  return true;
}

bool FitsOnOneLine(const std::string& text) {
  return text.find_first_of("\r\n") == std::string::npos && platform::IsValidUtf8(text);
}

}  // namespace manager
