/*
 * Takes paths apart as plain text, and checks, lists and deletes what lies on the disk. The disk
 * routines use the std::filesystem calls that report through an error code, which ends up as a
 * false or empty answer or is ignored. DeleteFolderTree and ListFilesRecursive walk the same kind
 * of listing, join names with AddBackslash and call themselves for real sub-folders only. Nothing
 * is remembered between calls, so an answer about the disk holds just for the moment it was given.
 */
#include "core/modManageFiles.h"

#include <filesystem>
#include <fstream>

#include "core/modManageFilesListing.h"
#include "platform/Folders.h"

namespace fs = std::filesystem;

namespace modManageFiles {

std::string AddBackslash(const std::string& path) {
  // An empty path must stay empty: with a "/" added, an unset folder would become the root.
  if (path.empty() || path.back() == '/') return path;
  return path + "/";
}

std::string RemoveTrailingSeparator(const std::string& path) {
  if (path.size() <= 1 || path.back() != '/') return path;
  return path.substr(0, path.size() - 1);
}

std::string GetFileName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string GetFolderPart(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string GetFolderOrSelf(const std::string& path) {
  std::string folder = GetFolderPart(path);
  return folder.empty() ? path : folder;
}

std::string GetLastFolderName(const std::string& path) {
  size_t last = path.rfind('/');
  if (last == std::string::npos) return std::string();
  // A separator at position 0 has nothing before it, and last - 1 would wrap round to the largest
  // size_t.
  size_t previous = last == 0 ? std::string::npos : path.rfind('/', last - 1);
  if (previous == std::string::npos) {
    // Only the root lies before the single separator: it names no folder.
    std::string part = path.substr(0, last + 1);
    return part == "/" ? std::string() : part;
  }
  // The length takes in the closing separator: for "/comics/a.cbz" previous is 0 and last is 7, so
  // 7 characters from position 1 give "comics/".
  return path.substr(previous + 1, last - previous);
}

std::string GetPathToSecondSeparator(const std::string& path) {
  size_t first = path.find('/');
  if (first == std::string::npos) return path;
  size_t second = path.find('/', first + 1);
  return second == std::string::npos ? path : path.substr(0, second);
}

std::string GetExtension(const std::string& name) {
  // Pass a bare file name where a folder may hold a dot: "/my.comics/cover" gives "comics/cover".
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string RemoveExtension(const std::string& name) {
  // Only the last extension goes: "a.tar.gz" gives "a.tar". A name such as ".hidden" becomes "".
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool PathExists(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  // A link whose target is gone counts as missing, because status looks at the target.
  return fs::exists(fs::status(path, ec));
}

bool IsExistingFile(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  // Anything that is not a folder counts, so also a device or a pipe.
  return fs::exists(status) && !fs::is_directory(status);
}

bool IsExistingFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

std::string CurrentFolder() {
  std::error_code ec;
  const fs::path folder = fs::current_path(ec);
  return ec ? std::string() : folder.string();
}

bool IsReadOnlyFile(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  // Looks at the owner's write bit alone, not at whether this process could write; a folder
  // without that bit is reported too.
  return fs::exists(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

bool CreateFolderIfMissing(const std::string& folder) {
  if (PathExists(folder)) return true;
  if (folder.empty()) return false;
  std::error_code ec;
  fs::create_directory(folder, ec);
  // Looks again instead of using the answer of create_directory, which is also false when another
  // process made the folder in between.
  return PathExists(folder);
}

bool CanCreateFile(const std::string& file) {
  if (file.empty()) return false;
  // Opening is the test itself, so an existing file loses its content and a new empty one stays
  // behind. Call it only for a file that is about to be written.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  return out.is_open() && static_cast<bool>(out);
}

bool DeleteFileIfExists(const std::string& file) {
  if (file.empty()) return true;
  // With a trailing "/", the system would resolve a link to its target folder, and the link itself
  // would not be seen.
  const std::string item = platform::WithoutTrailingSlashes(file);
  std::error_code ec;
  // The link itself is examined, so one with a missing target still counts as present and is
  // deleted.
  fs::file_status status = fs::symlink_status(item, ec);
  if (!fs::exists(status)) return true;
  if (fs::is_directory(status)) return false;
  return fs::remove(item, ec) && !ec;
}

void DeleteFilesInFolder(const std::string& folder) {
  const std::string f = AddBackslash(folder);
  for (const listing::Entry& entry : listing::NormalEntries(f)) {
    if (entry.kind == listing::Kind::Other) DeleteFileIfExists(f + entry.name);
  }
}

void DeleteFolderTree(const std::string& folder, bool withSubFolders) {
  // A link in place of the folder is left alone: deleting through it would empty its target.
  // The root is never a work folder; an empty variable must not turn into it.
  if (folder.empty() || platform::WithoutTrailingSlashes(folder) == "/" || !listing::IsRealFolder(folder)) return;
  const std::string f = AddBackslash(folder);
  // The listing is complete before anything is deleted, so deletion cannot disturb it.
  const std::vector<listing::Entry> entries = listing::NormalEntries(f);
  if (withSubFolders) {
    for (const listing::Entry& entry : entries) {
      // The call repeats the checks at the top, so a folder that has become a link since the
      // listing is not entered.
      if (entry.kind == listing::Kind::RealFolder) DeleteFolderTree(f + entry.name, true);
    }
  }
  // Links (also links to folders) are removed themselves, never entered.
  for (const listing::Entry& entry : entries) {
    if (entry.kind != listing::Kind::RealFolder) DeleteFileIfExists(f + entry.name);
  }
  std::error_code ec;
  // Removes an empty folder only. Entries the listing does not show, such as dot-files, or
  // sub-folders left because withSubFolders is false, keep it in place.
  fs::remove(platform::WithoutTrailingSlashes(folder), ec);
}

void ListFilesRecursive(const std::string& folder, std::vector<std::string>& list, bool withSubFolders) {
  const std::string f = AddBackslash(folder);
  // The "/" at the end makes this fail for a plain file as well, and an empty folder text ends
  // here too.
  if (!PathExists(f)) return;
  const std::vector<listing::Entry> entries = listing::NormalEntries(f);
  for (const listing::Entry& entry : entries) {
    if (entry.kind != listing::Kind::Other) continue;
    // A list of {""} stands for an empty one: adding a.jpg and b.jpg gives those two entries, with
    // no blank entry ahead of them.
    if (list.size() == 1 && list.front().empty()) {
      list.front() = f + entry.name;
    } else {
      list.push_back(f + entry.name);
    }
  }
  if (!withSubFolders) return;
  // A second pass puts a folder's own files ahead of those below it: b.jpg comes before a/c.jpg.
  // As links are not entered, a link back to a parent cannot make this endless.
  for (const listing::Entry& entry : entries) {
    if (entry.kind == listing::Kind::RealFolder) ListFilesRecursive(f + entry.name, list, true);
  }
}

}  // namespace modManageFiles
