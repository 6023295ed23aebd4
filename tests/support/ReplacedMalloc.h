#pragma once

#include <cstddef>

// A test program built with ReplacedMalloc.cpp replaces malloc, calloc and realloc, so the blocks
// that C libraries (libpng, zlib, Qt) ask for are seen as well as those of operator new. Under the
// sanitizers, which replace them themselves, the probe is not there.
namespace pmtest {

// The largest single block asked for while a probe lives; a block above the ceiling is refused as
// a system out of memory would refuse it, so a reader that sizes a buffer by what a file declares
// shows here at once, without being timed.
class MallocProbe {
 public:
  explicit MallocProbe(std::size_t ceiling);
  ~MallocProbe();
  MallocProbe(const MallocProbe&) = delete;
  MallocProbe& operator=(const MallocProbe&) = delete;

  static bool Available();
  std::size_t Largest() const;
};

}  // namespace pmtest
