/*
 * Reads one folder level and classifies each kept entry before sorting; the error_code overloads
 * keep file-system failures from throwing.
 */
#include "core/modManageFilesListing.h"

#include <algorithm>
#include <filesystem>

#include "platform/Folders.h"

namespace fs = std::filesystem;

namespace modManageFiles::listing {
namespace {

Kind KindOf(const fs::directory_entry& item) {
  std::error_code ec;
  // The link test comes first because is_directory follows links; a link whose target is missing
  // gives Other.
  if (item.is_symlink(ec)) return fs::is_directory(fs::status(item.path(), ec)) ? Kind::LinkToFolder : Kind::Other;
  return item.is_directory(ec) ? Kind::RealFolder : Kind::Other;
}

}  // namespace

std::vector<Entry> NormalEntries(const std::string& folder) {
  std::vector<Entry> entries;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    // Dot-files stand for the hidden and system files a normal listing leaves out.
    if (name.empty() || name.front() == '.') continue;
    entries.push_back({std::move(name), KindOf(*it)});
  }
  // Plain byte order, so "B" sorts before "a".
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

bool IsRealFolder(const std::string& path) {
  std::error_code ec;
  // With its slash left on, a link to a folder would be resolved and pass as a real one.
  return fs::is_directory(fs::symlink_status(platform::WithoutTrailingSlashes(path), ec));
}

}  // namespace modManageFiles::listing
