#pragma once

#include <string>
#include <vector>

#include "platform/toolkit/ComboBox.h"
#include "platform/toolkit/ListBox.h"

namespace tk {

// The files of a folder that match a pattern, in list order. Hidden lists of this kind are the
// program's folder listers. Setting Path to the folder it already shows does not read it again;
// Refresh always does.
class FileListBox : public ListBox {
 public:
  FileListBox(Control* parent, std::string name);
  const char* Kind() const override { return "FileListBox"; }

  const std::string& Path() const { return Read(path_); }
  void SetPath(const std::string& path);
  // Patterns separated by ";" ("*.jpg;*.png"), matched without regard to case.
  const std::string& Pattern() const { return Read(pattern_); }
  void SetPattern(const std::string& pattern);
  bool Hidden() const { return Read(hidden_); }  // include files whose name starts with "."
  void SetHidden(bool on);
  bool System() const { return Read(system_); }
  void SetSystem(bool on) { system_ = on; }
  std::string FileName() const { return List(ListIndex()); }
  void Refresh();

  Event<> PathChange;
  Event<> PatternChange;

  void CopyPropertiesFrom(const Control& other) override;

 private:
  std::string path_;
  std::string pattern_ = "*.*";
  bool hidden_ = false;
  bool system_ = false;
};

// A folder list: the folder's ancestors from "/" down, the folder itself and its sub-folders in
// list order, a row each, indented by depth. List(i) is the full path of row i, List(-1) the
// folder itself. Setting Path makes the folder's own row the current one (ListIndex), without a
// Click; a click on a row only moves the current row.
class DirListBox : public ListBox {
 public:
  DirListBox(Control* parent, std::string name);
  const char* Kind() const override { return "DirListBox"; }

  const std::string& Path() const { return Read(path_); }
  void SetPath(const std::string& path);
  std::string List(int index) const override;
  // The row of the folder itself.
  int PathIndex() const { return Read(pathIndex_); }
  void Refresh();

  Event<> Change;

  void CopyPropertiesFrom(const Control& other) override;

 private:
  std::string path_;
  std::vector<std::string> rowPaths_;
  int pathIndex_ = -1;
};

// The mounted file systems, "/" first; each entry is a mount point. Choosing one, by the user or
// by code, raises Change.
class DriveListBox : public ComboBox {
 public:
  DriveListBox(Control* parent, std::string name);
  const char* Kind() const override { return "DriveListBox"; }

  std::string Drive() const { return Text(); }
  // Chooses the drive that holds the path: the deepest mount point above it.
  void SetDrive(const std::string& path);
  void Refresh();

 protected:
  void IndexMoved() override;

 private:
  bool refreshing_ = false;
};

// True when a file name matches one of the ";"-separated patterns (case-insensitive, "*" and "?";
// "*.*" matches every name).
bool MatchesFilePattern(const std::string& fileName, const std::string& patterns);

}  // namespace tk
