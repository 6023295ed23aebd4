#include "slideshow/RefusedAllocations.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

constexpr size_t kNothingRefused = std::numeric_limits<size_t>::max();
std::atomic<size_t> refusedFrom{kNothingRefused};

void* Allocate(std::size_t size) {
  if (size >= refusedFrom.load(std::memory_order_relaxed)) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

RefusedAllocations::RefusedAllocations(size_t fromBytes) {
  refusedFrom = fromBytes;
}

RefusedAllocations::~RefusedAllocations() {
  refusedFrom = kNothingRefused;
}

// Every form of new and delete goes through malloc and free, so the pairs stay consistent for
// the sanitizers.
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
