#include "platform/toolkit/FileControls.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/TextEncoding.h"

namespace tk {
namespace fs = std::filesystem;
namespace {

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
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string pattern = platform::LowerCase1252(patterns.substr(start, end - start));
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

DirListBox::DirListBox(Control* parent, std::string name) : ListBox(parent, std::move(name)) {
  SetSorted(true);
}

void DirListBox::SetPath(const std::string& path) {
  if (!Store(path_, path, Aspect::Items)) return;
  Refresh();
  Raise(Change);
}

std::string DirListBox::List(int index) const {
  if (index == -1) return Path();
  std::string name = ListBox::List(index);
  if (name.empty()) return name;
  return path_ == "/" ? "/" + name : path_ + "/" + name;
}

void DirListBox::Refresh() {
  Touch();
  Fill(*this, ReadFolder(path_, [](const fs::directory_entry& entry) {
    std::error_code error;
    std::string name = entry.path().filename().string();
    return !name.empty() && name[0] != '.' && entry.is_directory(error);
  }));
}

DriveListBox::DriveListBox(Control* parent, std::string name) : ComboBox(parent, std::move(name)) {
  SetStyle(vbComboDropdownList);
  Refresh();
}

void DriveListBox::SetDrive(const std::string& drive) {
  int before = ListIndex();
  SetText(drive);
  if (ListIndex() != before) Raise(Change);
}

void DriveListBox::Refresh() {
  std::vector<std::string> drives = {"/"};
  for (const char* base : {"/media", "/mnt"}) {
    for (const std::string& name : ReadFolder(base, [](const fs::directory_entry& e) {
           std::error_code error;
           return e.is_directory(error);
         })) {
      drives.push_back(std::string(base) + "/" + name);
    }
  }
  Fill(*this, drives);
}

}  // namespace tk
