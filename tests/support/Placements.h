#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/Files.h"

// How a file came to be under its name, read from the steps a platform::ScopedPlacementRecord kept.
namespace pmtest {

struct Placement {
  bool renamed = false;      // a new version took the name
  bool dataBefore = false;   // its data reached the disk before the rename
  bool folderAfter = false;  // and the folder after it
  bool operator==(const Placement&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Placement& p) {
  return out << "{renamed " << p.renamed << ", data before " << p.dataBefore << ", folder after " << p.folderAfter
             << "}";
}

// The last placement under `path` among the steps.
inline Placement PlacementOf(const std::vector<platform::PlacementStep>& steps, const std::string& path) {
  using Kind = platform::PlacementStep::Kind;
  const std::string folder = platform::SplitLastLevel(path).folder;
  Placement found;
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].kind != Kind::Renamed || steps[i].to != path) continue;
    found = {.renamed = true};
    for (size_t j = 0; j < i; ++j)
      found.dataBefore = found.dataBefore || (steps[j].kind == Kind::DataSynced && steps[j].path == steps[i].path);
    for (size_t j = i + 1; j < steps.size(); ++j)
      found.folderAfter = found.folderAfter || (steps[j].kind == Kind::FolderSynced && steps[j].path == folder);
  }
  return found;
}

// What a placement that reaches the disk whole, before its name and its folder after, records.
inline constexpr Placement kOnDisk{.renamed = true, .dataBefore = true, .folderAfter = true};

}  // namespace pmtest
