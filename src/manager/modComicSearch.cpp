#include "manager/modComicSearch.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "containers/modManageCompressFiles.h"
#include "core/modManageFiles.h"
#include "platform/Collation.h"
#include "platform/DirScan.h"
#include "platform/TextEncoding.h"
#include "platform/toolkit/TextBox.h"

namespace modComicSearch {
namespace {

namespace fs = std::filesystem;

// A folder still to walk: its path as the walk spells it, and as the file system does (the
// start's links resolved), which the mount points are compared with.
struct Pending {
  std::string shown;
  std::string real;
};

bool UnderTree(const std::string& path, const std::string& tree) {
  return path == tree || path.rfind(tree + "/", 0) == 0;
}

std::string Child(const std::string& folder, const std::string& name) {
  return modManageFiles::AddBackslash(folder) + name;
}

bool IsFileKind(platform::EntryKind kind) {
  return kind == platform::EntryKind::File || kind == platform::EntryKind::LinkToFile;
}

// What the walk takes of a folder: the files some pattern names (with its position) and the
// sub-folders, in the program's collation order, so that a search is repeatable. Only these are
// collated; the folder's other files are passed over unsorted.
struct Candidates {
  std::vector<std::pair<size_t, std::string>> files;
  std::vector<std::string> folders;
};

Candidates CandidatesOf(const std::vector<platform::DirEntry>& entries,
                        const std::array<platform::WildcardPattern, 5>& patterns) {
  std::vector<std::string> names;
  std::vector<int> kinds;  // pattern position, or -1 for a folder
  for (const platform::DirEntry& entry : entries) {
    if (entry.kind == platform::EntryKind::Folder) {
      names.push_back(entry.name);
      kinds.push_back(-1);
    } else if (IsFileKind(entry.kind)) {
      // Every pattern ends in its own ".kind": a name matches one at most.
      const platform::FoldedName folded(entry.name);
      const auto match = std::find_if(patterns.begin(), patterns.end(),
                                      [&folded](const platform::WildcardPattern& p) { return p.Matches(folded); });
      if (match == patterns.end()) continue;
      names.push_back(entry.name);
      kinds.push_back(static_cast<int>(match - patterns.begin()));
    }
  }
  Candidates candidates;
  for (size_t i : platform::CollatedOrder(names)) {
    if (kinds[i] < 0) {
      candidates.folders.push_back(std::move(names[i]));
    } else {
      candidates.files.emplace_back(static_cast<size_t>(kinds[i]), std::move(names[i]));
    }
  }
  std::stable_sort(candidates.files.begin(), candidates.files.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return candidates;
}

// One folder's comic files, pattern by pattern. False when the stop request came.
bool SearchFiles(const std::string& folder, const Candidates& candidates, const WalkCalls& calls) {
  for (const auto& [position, name] : candidates.files) {
    std::string path = folder + name;
    // The first four kinds are admitted by their signature, read with the quick id.
    const std::optional<double> id = position < kSignatureKinds ? modManageCompressFiles::GetArchiveQuickId(path)
                                                                : modManageCompressFiles::GetFileQuickId(path);
    if (id) calls.found(std::move(path), *id);
    if (calls.stopRequested()) return false;
  }
  return true;
}

}  // namespace

SearchPatterns BuildSearchPatterns(bool filterOn, const std::string& filterText) {
  SearchPatterns patterns;
  const std::string lower = platform::LowerCase1252(filterText);
  const int length = tk::CharCount(filterText);
  for (size_t k = 0; k < kComicKinds.size(); ++k) {
    const std::string kind = kComicKinds[k];
    const std::string plain = "*." + kind;
    if (!filterOn || (length == 3 && lower == kind)) {
      patterns[k] = plain;
    } else if (length > 3 && lower.size() >= 4 && lower.compare(lower.size() - 4, 4, "." + kind) == 0) {
      patterns[k] = "*" + filterText;
    } else {
      patterns[k] = "*" + filterText + plain;
    }
  }
  return patterns;
}

bool SavesSearchCache(bool hasResults, bool filterOn, const std::string& filterText) {
  return hasResults && (!filterOn || filterText.empty());
}

std::vector<std::string> DriveRoots(const std::vector<platform::Volume>& volumes, bool allTypes) {
  std::vector<std::string> roots;
  for (const platform::Volume& volume : volumes) {
    const int type = volume.driveType;
    const bool local = type == platform::kDriveRemovable || type == platform::kDriveFixed ||
                       type == platform::kDriveCdRom || type == platform::kDriveRam;
    if (volume.pseudo || !local) continue;
    if (allTypes || type == platform::kDriveFixed) roots.push_back(volume.mountPoint);
  }
  return roots;
}

WalkLimits LimitsFor(const std::vector<platform::Volume>& volumes, bool driveWalk) {
  WalkLimits limits;
  limits.stayOnDevice = driveWalk;
  for (const platform::Volume& volume : volumes) {
    if (volume.pseudo) {
      limits.closedTrees.push_back(volume.mountPoint);
    } else if (volume.driveType == platform::kDriveUnknown || volume.driveType == platform::kDriveRemote) {
      limits.closedMounts.insert(volume.mountPoint);
    }
  }
  return limits;
}

void WalkFolder(const std::string& start, const SearchPatterns& patterns, const WalkLimits& limits,
                const WalkCalls& calls) {
  std::error_code error;
  const fs::path real = fs::canonical(start.empty() ? "/" : start, error);
  Pending first{start, error ? start : real.string()};
  for (const std::string& tree : limits.closedTrees) {
    if (UnderTree(first.real, tree)) return;
  }
  const std::optional<uint64_t> device = limits.stayOnDevice ? platform::FolderDevice(first.real) : std::nullopt;
  const std::array<platform::WildcardPattern, 5> matchers = {
      platform::WildcardPattern(patterns[0]), platform::WildcardPattern(patterns[1]),
      platform::WildcardPattern(patterns[2]), platform::WildcardPattern(patterns[3]),
      platform::WildcardPattern(patterns[4])};
  // Pre-order on an explicit stack: a folder's sub-folders go on in reverse, so the first is
  // walked whole before the second.
  std::vector<Pending> stack{first};
  std::vector<platform::DirEntry> entries;
  while (!stack.empty()) {
    const Pending folder = std::move(stack.back());
    stack.pop_back();
    if (!calls.enterFolder(folder.shown)) return;
    const std::string listed = modManageFiles::AddBackslash(folder.shown);
    if (!platform::ScanFolder(listed, entries)) continue;
    const Candidates candidates = CandidatesOf(entries, matchers);
    if (!SearchFiles(listed, candidates, calls)) return;
    const size_t firstChild = stack.size();
    for (const std::string& name : candidates.folders) {
      Pending child{Child(folder.shown, name), Child(folder.real, name)};
      // Mount points are told by their path first: a hung server's is never even looked at.
      if (limits.closedMounts.contains(child.real)) continue;
      if (std::find(limits.closedTrees.begin(), limits.closedTrees.end(), child.real) != limits.closedTrees.end())
        continue;
      if (device && platform::FolderDevice(child.real) != device) continue;
      stack.push_back(std::move(child));
    }
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(firstChild), stack.end());
  }
}

}  // namespace modComicSearch
