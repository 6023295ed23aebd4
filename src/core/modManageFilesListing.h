#pragma once

#include <string>
#include <vector>

// The folder listing shared by the routines of modManageFiles: what a normal listing shows
// (no dot-files), in name order, with links told apart from the folders they point to.
namespace modManageFiles::listing {

enum class Kind { RealFolder, LinkToFolder, Other };

struct Entry {
  std::string name;
  Kind kind;
};

// The entries of `folder` (with or without its "/"), sorted by name; empty on any error.
std::vector<Entry> NormalEntries(const std::string& folder);

// A folder that is itself a folder, not a link to one.
bool IsRealFolder(const std::string& path);

}  // namespace modManageFiles::listing
