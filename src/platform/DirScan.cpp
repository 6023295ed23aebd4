/*
 * Lists a folder with the kind of each entry, and matches names against "*" and "?" patterns.
 * Names and patterns go through the same case folding into code points, so matching is a plain
 * comparison of characters.
 */
#include "platform/DirScan.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QList>
#include <QString>
#include <algorithm>
#include <string_view>

namespace platform {
namespace {

EntryKind KindOf(const struct stat& info, bool link) {
  if (S_ISREG(info.st_mode)) return link ? EntryKind::LinkToFile : EntryKind::File;
  if (S_ISDIR(info.st_mode)) return link ? EntryKind::LinkToFolder : EntryKind::Folder;
  return EntryKind::Other;
}

// The type readdir delivers usually settles the kind without a further call; stat is needed only
// for links and for file systems that report no type.
EntryKind KindOf(int folder, const dirent& entry) {
  struct stat info {};
  switch (entry.d_type) {
    case DT_REG:
      return EntryKind::File;
    case DT_DIR:
      return EntryKind::Folder;
    case DT_LNK:
      // The target only tells what the link stands for; a dangling one is nothing.
      if (::fstatat(folder, entry.d_name, &info, 0) != 0) return EntryKind::Other;
      return KindOf(info, true);
    case DT_UNKNOWN:
      // The entry itself is looked at first, since following it at once would hide that it is a
      // link.
      if (::fstatat(folder, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::Other;
      if (S_ISLNK(info.st_mode)) {
        if (::fstatat(folder, entry.d_name, &info, 0) != 0) return EntryKind::Other;
        return KindOf(info, true);
      }
      return KindOf(info, false);
    default:
      return EntryKind::Other;
  }
}

}  // namespace

bool ScanFolder(const std::string& folder, std::vector<DirEntry>& entries) {
  entries.clear();
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return false;
  // The descriptor belongs to dir and ends with closedir, so it serves only inside the loop, where
  // names are resolved relative to the open folder.
  const int fd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    entries.push_back({std::string(name), KindOf(fd, *entry)});
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return true;
}

FoldedName::FoldedName(const std::string& utf8) {
  // Code points rather than UTF-16 units, so "?" takes a character outside the basic plane as one.
  const QList<uint> points = QString::fromStdString(utf8).toCaseFolded().toUcs4();
  text_.assign(points.begin(), points.end());
}

WildcardPattern::WildcardPattern(const std::string& pattern) : pattern_(FoldedName(pattern).Text()) {}

bool WildcardPattern::Matches(const FoldedName& folded) const {
  const std::u32string& name = folded.Text();
  size_t p = 0, n = 0;
  // Where the last "*" stood, and the name position it was tried at: a mismatch lets it take
  // one more character.
  size_t starAt = std::u32string::npos, starName = 0;
  while (n < name.size()) {
    if (p < pattern_.size() && pattern_[p] == U'*') {
      starAt = p++;
      starName = n;
    } else if (p < pattern_.size() && (pattern_[p] == U'?' || pattern_[p] == name[n])) {
      ++p;
      ++n;
    } else if (starAt != std::u32string::npos) {
      // For "*ab" and "aab", the first "a" matches but "b" meets "a"; the star then takes one
      // character, and matching resumes at the second "a" and succeeds.
      p = starAt + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern_.size() && pattern_[p] == U'*') ++p;
  // Pattern left over here means the name was too short: "a*" matches "a", "a?" does not.
  return p == pattern_.size();
}

}  // namespace platform
