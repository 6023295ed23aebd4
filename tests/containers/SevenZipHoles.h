#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A test-only writer of solid 7z archives stored with the Copy coder whose entries may be holes:
// runs of zeros the file never writes, so an entry of terabytes takes no disk. No tool writes such
// an archive without writing every zero first. Sizes and CRCs are true: 7zz tests it as sound.
namespace sevenziptest {

struct StoredEntry {
  std::string name;        // UTF-8
  std::string bytes;       // the entry's content, when it is no hole
  uint64_t holeBytes = 0;  // otherwise: this many zeros, left as a hole in the file
};

// Writes the archive to `path` (replacing a file there); false when it could not.
bool WriteSolidWithHoles(const std::string& path, const std::vector<StoredEntry>& entries);

}  // namespace sevenziptest
