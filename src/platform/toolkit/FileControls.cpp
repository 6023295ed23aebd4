/*
 * Fills list controls from the disk: the matching files of a folder, a folder between its
 * ancestors and sub-folders, and the mount points. A path or pattern that differs from the stored
 * one leads to a fresh read and then the control's event, so a handler already finds the new rows.
 * Rows are replaced through Fill. File system errors arrive as error codes and leave rows out
 * instead of throwing.
 */
#include "platform/toolkit/FileControls.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/TextEncoding.h"
#include "platform/Volumes.h"
#include "platform/toolkit/ListItems.h"

namespace tk {
namespace fs = std::filesystem;
namespace {

// Backtracks at each "*": it first stands for nothing, then takes in one more character of the
// name and tries again. Case counts here, so the caller lowers both sides.
bool Glob(const char* pattern, const char* name) {
  if (*pattern == '\0') return *name == '\0';
  if (*pattern == '*') return Glob(pattern + 1, name) || (*name != '\0' && Glob(pattern, name + 1));
  if (*name == '\0') return false;
  return (*pattern == '?' || *pattern == *name) && Glob(pattern + 1, name + 1);
}

// Names of the entries of a folder that pass a test, in list order.
template <class Accept>
std::vector<std::string> ReadFolder(const std::string& folder, Accept accept) {
  std::vector<std::string> names;
  std::error_code error;
  if (folder.empty()) return names;
  // A folder that cannot be opened gives no names; an error part way ends the loop and keeps those
  // read so far.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (accept(*it)) names.push_back(it->path().filename().string());
  }
  return names;
}

void Fill(ListControl& list, const std::vector<std::string>& entries) {
  list.BeginUpdate();
  list.Clear();
  for (const std::string& entry : entries) list.AddItem(entry);
  list.EndUpdate();
}

}  // namespace

bool MatchesFilePattern(const std::string& fileName, const std::string& patterns) {
  std::string name = platform::LowerCase1252(fileName);
  size_t start = 0;
  // "*.jpg;" has a last, empty piece at start == size. Empty pieces are skipped below, so an empty
  // pattern list matches no file.
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string pattern = platform::LowerCase1252(patterns.substr(start, end - start));
    // Taken literally, "*.*" would demand a dot and leave out a name such as "README".
    if (pattern == "*.*") pattern = "*";
    if (!pattern.empty() && Glob(pattern.c_str(), name.c_str())) return true;
    start = end + 1;
  }
  return false;
}

FileListBox::FileListBox(Control* parent, std::string name) : ListBox(parent, std::move(name)) {
  SetSorted(true);
}

void FileListBox::SetPath(const std::string& path) {
  if (!Store(path_, path, Aspect::Items)) return;
  Refresh();
  Raise(PathChange);
}

void FileListBox::SetPattern(const std::string& pattern) {
  if (!Store(pattern_, pattern, Aspect::Items)) return;
  Refresh();
  Raise(PatternChange);
}

void FileListBox::SetHidden(bool on) {
  if (Store(hidden_, on, Aspect::Items)) Refresh();
}

void FileListBox::Refresh() {
  Touch();
  Fill(*this, ReadFolder(path_, [this](const fs::directory_entry& entry) {
    std::error_code error;
    std::string name = entry.path().filename().string();
    if (!hidden_ && !name.empty() && name[0] == '.') return false;
    // The type test follows symbolic links: a link to a file is listed, while a broken one counts
    // as no file.
    return entry.is_regular_file(error) && MatchesFilePattern(name, pattern_);
  }));
}

void FileListBox::CopyPropertiesFrom(const Control& other) {
  ListBox::CopyPropertiesFrom(other);
  const auto& o = static_cast<const FileListBox&>(other);
  path_ = o.path_;
  pattern_ = o.pattern_;
  hidden_ = o.hidden_;
  system_ = o.system_;
}

DirListBox::DirListBox(Control* parent, std::string name) : ListBox(parent, std::move(name)) {}

void DirListBox::SetPath(const std::string& path) {
  // One spelling for each folder: no ".", "..", doubled or trailing "/".
  std::string normal = fs::path(path).lexically_normal().string();
  // "/a/../b/" has become "/b/" and ends as "/b"; the size test spares the root "/".
  if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  if (!Store(path_, normal, Aspect::Items)) return;
  Refresh();
  Raise(Change);
}

std::string DirListBox::List(int index) const {
  Touch();
  if (index == -1) return path_;
  return index >= 0 && index < static_cast<int>(rowPaths_.size()) ? rowPaths_[index] : std::string();
}

// Row i of the list and rowPaths_[i] must describe the same row, since List answers from rowPaths_
// and not from the indented text.
void DirListBox::Refresh() {
  Touch();
  std::vector<std::string> texts;
  rowPaths_.clear();
  const std::string& folder = path_;
  // The ancestors and the folder: "/", "/a", "/a/b", each indented one step more.
  const auto indent = [this] { return std::string(2 * rowPaths_.size(), ' '); };
  if (!folder.empty() && folder.front() == '/') {
    rowPaths_.push_back("/");
    texts.push_back("/");
    for (size_t start = 1; start < folder.size();) {
      size_t end = std::min(folder.find('/', start), folder.size());
      // The text goes in before its path because indent() counts the paths so far. For "/a/b": "a"
      // gets 2 spaces with path "/a", then "b" gets 4 with "/a/b".
      texts.push_back(indent() + folder.substr(start, end - start));
      rowPaths_.push_back(folder.substr(0, end));
      start = end + 1;
    }
  }
  // The folder's own row is the last one so far, or -1 when the path is empty or relative and has
  // no ancestor rows.
  pathIndex_ = static_cast<int>(rowPaths_.size()) - 1;
  std::vector<std::string> children = ReadFolder(folder, [](const fs::directory_entry& entry) {
    std::error_code error;
    std::string name = entry.path().filename().string();
    return !name.empty() && name[0] != '.' && entry.is_directory(error);
  });
  // Directory order is unspecified, and sorting the whole list would mix the sub-folders with the
  // ancestors, so only these are sorted.
  std::sort(children.begin(), children.end(),
            [](const std::string& a, const std::string& b) { return CompareListText(a, b) < 0; });
  // Taken once, before the loop below adds to rowPaths_, so that all sub-folders share one depth.
  const std::string childIndent = indent();
  for (const std::string& child : children) {
    texts.push_back(childIndent + child);
    rowPaths_.push_back(folder == "/" ? "/" + child : folder + "/" + child);
  }
  Fill(*this, texts);
  listIndex_ = pathIndex_;
  IndexMoved();
  Changed(Aspect::Selection);
}

void DirListBox::CopyPropertiesFrom(const Control& other) {
  ListBox::CopyPropertiesFrom(other);
  const auto& o = static_cast<const DirListBox&>(other);
  path_ = o.path_;
  rowPaths_ = o.rowPaths_;
  pathIndex_ = o.pathIndex_;
}

DriveListBox::DriveListBox(Control* parent, std::string name) : ComboBox(parent, std::move(name)) {
  SetStyle(vbComboDropdownList);
  Refresh();
}

void DriveListBox::SetDrive(const std::string& path) {
  int best = -1;
  size_t bestLength = 0;
  for (int i = 0; i < ListCount(); ++i) {
    const std::string& mount = items_[i].text;
    // The added "/" keeps "/home" from holding "/homestead". For "/home/x", both "/" and "/home"
    // hold it, and the longer "/home" wins.
    const bool holds = mount == "/" || path == mount || path.rfind(mount + "/", 0) == 0;
    if (holds && mount.size() >= bestLength) {
      best = i;
      bestLength = mount.size();
    }
  }
  if (best >= 0) SetListIndex(best);
}

void DriveListBox::Refresh() {
  std::vector<std::string> drives;
  for (const platform::Volume& volume : platform::MountedVolumes()) {
    std::error_code error;
    if (!volume.pseudo && fs::is_directory(volume.mountPoint, error)) drives.push_back(volume.mountPoint);
  }
  if (drives.empty() || drives.front() != "/") drives.insert(drives.begin(), "/");
  // Replacing the rows can move the current index; while this is set, IndexMoved raises no Change
  // for it.
  refreshing_ = true;
  Fill(*this, drives);
  refreshing_ = false;
}

void DriveListBox::IndexMoved() {
  ComboBox::IndexMoved();
  if (!refreshing_) Raise(Change);
}

}  // namespace tk
