#pragma once

#include <string>
#include <vector>

#include "core/CReadWriteFile.h"
#include "platform/FileLock.h"

// What the three store files of the comic manager share: where they lie, how they are read
// without mistaking an unreadable file for an empty one, the lock that keeps two running copies
// from interleaving a read-change-write, and the clean-up of what killed writers left.
namespace manager {

inline constexpr const char* kRatingsFileName = "managcbstate.pmr";
inline constexpr const char* kSearchCacheFileName = "managcblist.cfg";
inline constexpr const char* kPagePositionsFileName = "cbpos.pmp";

// The store's path in the configuration file's folder; "" while no configuration file is bound.
std::string StorePath(const char* fileName);

enum class StoreRead {
  Read,        // the file's lines (an empty file: one empty line)
  Missing,     // no file (made empty now when it could be): one empty line
  Unreadable,  // a file, folder or FIFO that is there but cannot be read: no lines
};
// Binds `file` to the path, creating an empty file when none is there, and reads its lines
// (with `skipEmpty`, the empty lines after the first are left out).
StoreRead ReadStore(CReadWriteFile& file, const std::string& path, std::vector<std::string>& lines, bool skipEmpty);

// The lock of one store ("<store>.lock" beside it), held for the object's life. False when
// another running copy kept it for the whole wait; a folder that takes no lock file lets the
// work go on unguarded (it can only succeed where the store itself may be replaced). The first
// lock of a store in a run removes what writers killed before the run left beside it.
class StoreLock {
 public:
  bool Take(const std::string& storePath);

 private:
  platform::FileLock lock_;
};

// Text that a line-based store can hold and give back unchanged: valid UTF-8 without CR or LF.
bool FitsOnOneLine(const std::string& text);

}  // namespace manager
