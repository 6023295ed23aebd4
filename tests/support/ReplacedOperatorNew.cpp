/*
 * Routes the replaced operator new forms through Allocate, which asks the watcher and then malloc;
 * the delete forms hand the block to free. The watcher is one global pointer shared by all
 * threads, and one that itself uses operator new is entered again from within.
 */
#include "support/ReplacedOperatorNew.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<pmtest::AllocationWatcher> watcher{nullptr};

void* Allocate(std::size_t size) {
  // Loaded once, so a watcher removed by another thread cannot become null between the test and
  // the call.
  const pmtest::AllocationWatcher watch = watcher.load(std::memory_order_relaxed);
  if (watch != nullptr && !watch(size)) return nullptr;
  // malloc(0) may return null, which operator new would take for a failure.
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

namespace pmtest {

void WatchAllocations(AllocationWatcher w) {
  watcher = w;
}

}  // namespace pmtest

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
