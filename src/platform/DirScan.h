#pragma once

#include <string>
#include <vector>

// One folder's entries as a file search sees them, and the file-name patterns it takes.
namespace platform {

enum class EntryKind {
  File,          // a regular file
  Folder,        // a real folder
  LinkToFile,    // a link whose target is a regular file
  LinkToFolder,  // a link whose target is a folder
  Other,         // FIFOs, sockets, devices, dangling links and links to them
};

struct DirEntry {
  std::string name;
  EntryKind kind = EntryKind::Other;
};

// The entries of a folder ("." and ".." left out) in the byte order of their names, their kind
// read without following links (a link's target only to tell what it is; nothing is opened).
// False, with no entries, when the folder cannot be read.
bool ScanFolder(const std::string& folder, std::vector<DirEntry>& entries);

// A name folded for WildcardPattern (letter case removed).
class FoldedName {
 public:
  explicit FoldedName(const std::string& utf8);
  const std::u32string& Text() const { return text_; }

 private:
  std::u32string text_;
};

// A pattern as the system's file search takes it: letter case ignored, "*" any run of
// characters, "?" exactly one, every other character ("[", "]" and "\" among them) itself.
class WildcardPattern {
 public:
  explicit WildcardPattern(const std::string& pattern);
  bool Matches(const FoldedName& name) const;
  bool Matches(const std::string& name) const { return Matches(FoldedName(name)); }

 private:
  std::u32string pattern_;
};

}  // namespace platform
