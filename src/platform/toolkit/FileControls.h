#pragma once

#include <string>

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

// The sub-folders of a folder; List(-1) is the folder itself.
class DirListBox : public ListBox {
 public:
  DirListBox(Control* parent, std::string name);
  const char* Kind() const override { return "DirListBox"; }

  const std::string& Path() const { return Read(path_); }
  void SetPath(const std::string& path);
  std::string List(int index) const override;
  void Refresh();

  Event<> Change;

 private:
  std::string path_;
};

// The mounted file systems ("/" stands for the first drive).
class DriveListBox : public ComboBox {
 public:
  DriveListBox(Control* parent, std::string name);
  const char* Kind() const override { return "DriveListBox"; }

  std::string Drive() const { return Text(); }
  void SetDrive(const std::string& drive);
  void Refresh();
};

// True when a file name matches one of the ";"-separated patterns (case-insensitive, "*" and "?";
// "*.*" matches every name).
bool MatchesFilePattern(const std::string& fileName, const std::string& patterns);

}  // namespace tk
