// The search cache of modSearchCache: the result list of the last search and its file.
#include <cmath>

#include "containers/modManageCompressFiles.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "manager/ManagerHooks.h"
#include "manager/StoreFiles.h"
#include "manager/modSearchCache.h"
#include "manager/modSearchCacheDetail.h"
#include "platform/Folders.h"

namespace modSearchCache {

SearchResultList SearchResults;
int16_t SearchScope = 0;
std::string LastSearchFolder;
std::optional<CReadWriteFile> SearchCacheFile;

namespace {

constexpr int16_t kScopeFolder = 3;
// The progress window moves from 0.2 to 0.9 in about this many steps.
constexpr double kProgressSteps = 14;
constexpr double kProgressStart = 0.2, kProgressSpan = 0.7;

// The last load found the file there but could not read it: no save replaces it.
bool cacheUnreadable = false;

// The folder of the last opened archive up to its second "/" when that exists; else the home
// folder, which stands for the root of the system drive.
std::string DefaultSearchFolder() {
  const std::string& last = modMainStart::AppConfig.Slot(cfg::kComicFolderSlot);
  if (!last.empty()) {
    const std::string folder = modManageFiles::GetPathToSecondSeparator(last);
    if (modManageFiles::PathExists(folder)) return folder;
  }
  return platform::HomeFolder();
}

int16_t ScopeOf(const std::string& line) {
  return line == "1" || line == "2" || line == "3" ? static_cast<int16_t>(line[0] - '0') : 0;
}

// A result line: the path, and the key after the last "*" (a key never holds one; a path may).
void AppendResult(const std::string& line) {
  const size_t star = line.rfind('*');
  SearchResultEntry entry;
  entry.FullPath = line.substr(0, star);
  if (!modManageFiles::PathExists(entry.FullPath)) return;
  std::optional<double> id;
  if (star != std::string::npos) id = modMainStart::NumberOf(std::string_view(line).substr(star + 1));
  // A file that is there but cannot be read has no id to rate it by: it is left out.
  if (!id) id = modManageCompressFiles::GetFileQuickId(entry.FullPath);
  if (!id) return;
  entry.FileName = modManageFiles::GetFileName(entry.FullPath);
  entry.QuickId = *id;
  entry.Rating = GetRating(*id);
  SearchResults.Append(std::move(entry));
}

}  // namespace

void SearchResultList::Append(SearchResultEntry entry) {
  first_.emplace(entry.FullPath, entries_.size());
  entries_.push_back(std::move(entry));
}

void SearchResultList::SetFullPath(size_t i, const std::string& path) {
  entries_[i].FullPath = path;
  entries_[i].FileName = modManageFiles::GetFileName(path);
  Reindex();
}

void SearchResultList::Erase(size_t i) {
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
  Reindex();
}

void SearchResultList::Clear() {
  entries_.clear();
  first_.clear();
}

int32_t SearchResultList::FindFirst(const std::string& path) {
  auto found = first_.find(path);
  // A path changed behind the index's back: the index is made again.
  if (found != first_.end() && entries_[found->second].FullPath != path) {
    Reindex();
    found = first_.find(path);
  }
  return found == first_.end() ? -1 : static_cast<int32_t>(found->second);
}

void SearchResultList::Reindex() {
  first_.clear();
  for (size_t i = 0; i < entries_.size(); ++i) first_.emplace(entries_[i].FullPath, i);
}

bool HasSearchResults() {
  return !SearchResults.empty();
}

void LoadSearchCache() {
  manager::ManagerHooks& hooks = manager::CurrentManagerHooks();
  SearchCacheFile.emplace();
  std::vector<std::string> lines;
  const manager::StoreRead read =
      manager::ReadStore(*SearchCacheFile, manager::StorePath(manager::kSearchCacheFileName), lines, false);
  cacheUnreadable = read == manager::StoreRead::Unreadable;
  if (lines.empty()) lines.emplace_back();
  SearchScope = ScopeOf(lines[0]);
  hooks.SetSearchProgress(kProgressStart);
  if (SearchScope == 0) {
    SearchScope = kScopeFolder;
    LastSearchFolder = DefaultSearchFolder();
  } else {
    LastSearchFolder = lines.size() >= 3 && modManageFiles::PathExists(lines[1]) ? lines[1] : DefaultSearchFolder();
  }
  SearchResults.Clear();
  if (lines.size() < 3) return;
  const size_t last = lines.size() - 1;
  const auto step = static_cast<size_t>(modMainStart::RoundHalfToEven(static_cast<double>(last) / kProgressSteps));
  for (size_t i = 2; i <= last; ++i) {
    if (step != 0 && i % step == 0) {
      hooks.SetSearchProgress(kProgressStart + kProgressSpan * static_cast<double>(i) / static_cast<double>(last));
      if (hooks.SearchCancelled()) {
        SearchCacheFile.reset();
        return;
      }
    }
    if (!lines[i].empty()) AppendResult(lines[i]);
  }
}

void SaveSearchCache() {
  const std::string path = manager::StorePath(manager::kSearchCacheFileName);
  if (!SearchCacheFile) {
    SearchCacheFile.emplace();
    SearchCacheFile->b_SetPath(path, false, true);
  }
  if (cacheUnreadable || SearchCacheFile->GetPath().empty()) return;
  std::vector<std::string> lines;
  lines.reserve(SearchResults.size() + 2);
  lines.push_back(std::to_string(SearchScope));
  lines.push_back(manager::FitsOnOneLine(LastSearchFolder) ? LastSearchFolder : std::string());
  for (const SearchResultEntry& entry : SearchResults.Entries()) {
    // A path a line cannot give back unchanged stays in the list for this run only.
    if (manager::FitsOnOneLine(entry.FullPath)) lines.push_back(entry.FullPath + "*" + KeyText(entry.QuickId));
  }
  manager::StoreLock lock;
  if (lock.Take(SearchCacheFile->GetPath())) SearchCacheFile->b_WriteLines(lines, false);
}

void detail::ResetListState() {
  SearchResults.Clear();
  SearchScope = 0;
  LastSearchFolder.clear();
  SearchCacheFile.reset();
  cacheUnreadable = false;
}

}  // namespace modSearchCache
