#pragma once

#include <array>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/Volumes.h"

// The comic manager's disk search without its window: the five file-name patterns, which
// mounted file systems a scope walks, and the walk through a folder tree that admits comic files.
namespace modComicSearch {

// The kinds in the order a folder is searched: RAR, ZIP, ACE, 7z, tar comics. The first four are
// admitted by their archive signature, tar comics always.
inline constexpr std::array<const char*, 5> kComicKinds = {"cbr", "cbz", "cba", "cb7", "cbt"};
inline constexpr size_t kSignatureKinds = 4;
using SearchPatterns = std::array<std::string, 5>;

// The patterns of the five kinds: "*.kind" without the filter; with it, the kind's own pattern
// when the text is just the kind, "*" and the text when the text ends in ".kind", else "*", the
// text and "*.kind". Letter case does not count.
SearchPatterns BuildSearchPatterns(bool filterOn, const std::string& filterText);

// A search's results become the cache when there are some and no filter text narrowed them.
bool SavesSearchCache(bool hasResults, bool filterOn, const std::string& filterText);

// The search scopes' roots: every local drive (all types), or the fixed drives only. Network and
// user-space mounts are walked only when the user names their folder.
std::vector<std::string> DriveRoots(const std::vector<platform::Volume>& volumes, bool allTypes);

// Where a walk does not go.
struct WalkLimits {
  // Pseudo file systems: neither they nor anything under them, also when named as the start.
  std::vector<std::string> closedTrees;
  // Network, user-space and unknown mounts: not entered from the folder above them.
  std::unordered_set<std::string> closedMounts;
  // A drive's walk stays on the file system of its root (other mounts are drives of their own).
  bool stayOnDevice = false;
};
WalkLimits LimitsFor(const std::vector<platform::Volume>& volumes, bool driveWalk);

// What a walk tells its owner, and asks it.
struct WalkCalls {
  // A folder is about to be read, shown as passed (the start as given, a sub-folder without a
  // trailing "/"); false stops the walk (the stop request, after pending events ran).
  std::function<bool(const std::string& folder)> enterFolder;
  // A file was admitted, with its quick id.
  std::function<void(std::string path, double quickId)> found;
  // Asked after each entry.
  std::function<bool()> stopRequested;
};

// Walks a folder and everything under it, depth first: a folder's files before its sub-folders,
// each pattern over the folder's names in turn. Only regular files (and links to them) are
// candidates; links to folders are not entered, so a walk always ends. A file whose quick id
// cannot be read is left out. A folder that cannot be read is passed over.
void WalkFolder(const std::string& start, const SearchPatterns& patterns, const WalkLimits& limits,
                const WalkCalls& calls);

}  // namespace modComicSearch
