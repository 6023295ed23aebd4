#pragma once

#include <cstddef>

// The largest single memory block the code asked for while a probe lived (operator new is
// replaced in the archive test program). A reader that sizes a buffer by what a file declares
// shows here, without timing anything.
class AllocationProbe {
 public:
  AllocationProbe();
  ~AllocationProbe();
  AllocationProbe(const AllocationProbe&) = delete;
  AllocationProbe& operator=(const AllocationProbe&) = delete;

  size_t Largest() const;
};
