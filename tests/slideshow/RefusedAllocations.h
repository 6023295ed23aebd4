#pragma once

#include <cstddef>

// While one lives, every block of memory of at least `fromBytes` that the program asks for is
// refused with std::bad_alloc (the slideshow test program replaces operator new).
class RefusedAllocations {
 public:
  explicit RefusedAllocations(size_t fromBytes);
  ~RefusedAllocations();
  RefusedAllocations(const RefusedAllocations&) = delete;
  RefusedAllocations& operator=(const RefusedAllocations&) = delete;
};
