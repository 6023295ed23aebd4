// The reading positions of modSearchCache ("cbpos.pmp") and the lookup of remembered passwords.
#include <array>

#include "containers/modManageCompressFiles.h"
#include "containers/modPasswords.h"
#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "manager/KeyIndex.h"
#include "manager/ManagerHooks.h"
#include "manager/StoreFiles.h"
#include "manager/modSearchCache.h"
#include "manager/modSearchCacheDetail.h"

namespace modSearchCache {
namespace {

using modMainStart::PagePosKeys;
using modMainStart::PagePosPages;

// Counts the replacements of the position arrays, so their index follows them.
uint64_t positionsVersion = 0;
// Each lookup hands over positionsVersion along with PagePosKeys, so code that replaces the keys
// must raise that counter too.
manager::KeyIndex positionsIndex;
manager::KeyIndex passwordsIndex;

bool PositionsOn() {
  return cfg::Flag(cfg::kRememberPositionsSlot);
}

// The open comic's page to remember: the first page shown, or 1 when the last page is on screen.
int32_t PageToStore() {
  // With 20 pages in the list, 7 and 8 on screen give 7, while 19 and 20 give 1, so a comic left
  // at its end opens at the start again. An empty list gives 1 as well.
  const int32_t count = modMainStart::FileList().ListCount();
  const std::array<int16_t, 2> shown = manager::CurrentManagerHooks().CurrentPage();
  return shown[0] >= count || shown[1] >= count ? 1 : shown[0];
}

// The file's lines with the comic's position put in: its lines rewritten (or dropped for page
// 1), other comics' lines of page 1 dropped, lines without a blank kept; the arrays follow.
void MergePosition(std::vector<std::string>& lines, const std::string& key, int32_t page) {
  // Both arrays get one entry per line, so index i means the same comic in all three; a line
  // without a blank keeps an empty key and page 0.
  PagePosKeys.assign(lines.size(), std::string());
  PagePosPages.assign(lines.size(), 0);
  const std::string ownLine = key + " " + std::to_string(page);
  bool held = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string lineKey;
    int32_t linePage = 0;
    if (!ParsePagePosLine(lines[i], lineKey, linePage)) continue;
    PagePosKeys[i] = lineKey;
    PagePosPages[i] = linePage;
    // The loop goes on after a match, so a key that stands on several lines gets the new page on
    // each of them.
    if (lineKey == key) {
      held = true;
      PagePosPages[i] = page > 1 ? page : 1;
      // The key is cleared rather than erased, which would shift the later entries against their
      // lines. Without a key the lookup falls back to 1, the page meant here.
      if (page <= 1) PagePosKeys[i].clear();
      lines[i] = page > 1 ? ownLine : std::string();
    } else if (linePage == 1) {
      lines[i].clear();
    }
  }
  // Page 1 is never appended, since GetSavedPage answers 1 for an unknown key anyway.
  if (!held && page > 1) {
    PagePosKeys.push_back(key);
    PagePosPages.push_back(page);
    lines.push_back(ownLine);
  }
  ++positionsVersion;
}

}  // namespace

bool ParsePagePosLine(const std::string& line, std::string& key, int32_t& page) {
  const size_t blank = line.find(' ');
  if (blank == std::string::npos) {
    key.clear();
    page = 0;
    return false;
  }
  key = line.substr(0, blank);
  // The first blank ends the key: "abc 12" gives "abc" and 12. Text after it that yields no number
  // counts as page 1.
  page = modMainStart::NumberValue(std::string_view(line).substr(blank + 1), true).value_or(1);
  return true;
}

void LoadPagePositions() {
  const std::string path = manager::StorePath(manager::kPagePositionsFileName);
  CReadWriteFile file;
  std::vector<std::string> lines;
  // A failure here returns before the arrays are touched, so positions already in memory stay.
  if (path.empty() || !file.b_SetPath(path, true, false) || !file.b_ReadAllLinesNotemptyFile(lines)) return;
  PagePosKeys.assign(lines.size(), std::string());
  PagePosPages.assign(lines.size(), 0);
  // The result can be ignored: a line without a blank leaves an empty key and page 0, which keeps
  // the entries in step with the lines.
  for (size_t i = 0; i < lines.size(); ++i) ParsePagePosLine(lines[i], PagePosKeys[i], PagePosPages[i]);
  ++positionsVersion;
}

int32_t GetSavedPage(const std::string& path) {
  if (!PositionsOn() || !modManageFiles::IsExistingFile(path) || !IsComicExtension(path)) return 1;
  const std::string key = modManageCompressFiles::GetFileQuickIdText(path);
  const int32_t at = positionsIndex.Find(PagePosKeys, positionsVersion, key);
  // Keys and pages are separate arrays, so an index found in one is checked against the length of
  // the other.
  if (at < 0 || static_cast<size_t>(at) >= PagePosPages.size()) return 1;
  return PagePosPages[static_cast<size_t>(at)];
}

void SavePagePosition() {
  if (!PositionsOn() || modMainStart::OpenMode != modMainStart::OpenModes::Archive) return;
  const std::string archive = modMainStart::FileList().Tag();
  if (!modManageFiles::PathExists(archive) || !IsComicExtension(archive)) return;
  const int32_t page = PageToStore();
  const std::string key = modManageCompressFiles::GetFileQuickIdText(archive);
  const std::string path = manager::StorePath(manager::kPagePositionsFileName);
  // Taken before the read and held until the function returns, so reading, merging and writing are
  // one step for whoever takes the same lock.
  manager::StoreLock lock;
  if (key.empty() || path.empty() || !lock.Take(path)) return;
  CReadWriteFile file;
  std::vector<std::string> lines;
  // Going on would write a file holding little more than this comic's line over one whose contents
  // could not be read.
  if (manager::ReadStore(file, path, lines, true) == manager::StoreRead::Unreadable) return;
  MergePosition(lines, key, page);
  file.b_WriteLines(lines, true);
}

std::string GetSavedPassword(const std::string& keyText) {
  using modMainStart::SavedPasswordKeys;
  using modMainStart::SavedPasswordValues;
  const int32_t at = passwordsIndex.Find(SavedPasswordKeys, modPasswords::SavedPasswordsVersion(), keyText);
  if (at < 0 || static_cast<size_t>(at) >= SavedPasswordValues.size()) return std::string();
  return SavedPasswordValues[static_cast<size_t>(at)];
}

void detail::ResetPositionsState() {
  // The arrays themselves stay; the new number keeps the index from passing as current for them.
  ++positionsVersion;
}

}  // namespace modSearchCache
