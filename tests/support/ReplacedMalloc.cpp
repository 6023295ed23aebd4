/*
 * Stands in front of the C library's allocator and passes each admitted request on to its
 * `__libc_` entry points. While a MallocProbe is alive, Admit notes the largest size asked for and
 * refuses sizes above the ceiling. The state is global, so probes must not overlap: the end of one
 * disarms the other.
 */
#include "support/ReplacedMalloc.h"

#include <atomic>
#include <cerrno>

#if defined(__SANITIZE_ADDRESS__) || defined(PELMORAD_SANITIZE)
#define PMTEST_MALLOC_PROBE 0
#else
#define PMTEST_MALLOC_PROBE 1
#endif

namespace {

std::atomic<bool> armed{false};
std::atomic<std::size_t> largest{0};
std::atomic<std::size_t> ceiling{0};

[[maybe_unused]] bool Admit(std::size_t size) {
  if (!armed.load(std::memory_order_relaxed)) return true;
  std::size_t seen = largest.load(std::memory_order_relaxed);
  // A failed exchange reloads `seen`, so the loop ends once another thread has stored a size at
  // least as large.
  while (size > seen && !largest.compare_exchange_weak(seen, size)) {
  }
  if (size <= ceiling.load(std::memory_order_relaxed)) return true;
  errno = ENOMEM;
  return false;
}

}  // namespace

#if PMTEST_MALLOC_PROBE
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size) {
  return Admit(size) ? __libc_malloc(size) : nullptr;
}
void* calloc(std::size_t count, std::size_t size) {
  // A product that would overflow counts as the largest size_t instead of wrapping: with 64 bits,
  // 2^62 items of 4 bytes would otherwise pass as 0.
  const std::size_t total =
      size != 0 && count > static_cast<std::size_t>(-1) / size ? static_cast<std::size_t>(-1) : count * size;
  return Admit(total) ? __libc_calloc(count, size) : nullptr;
}
void* realloc(void* block, std::size_t size) {
  return Admit(size) ? __libc_realloc(block, size) : nullptr;
}
void free(void* block) {
  __libc_free(block);
}
}
#endif

namespace pmtest {

MallocProbe::MallocProbe(std::size_t limit) {
  largest = 0;
  ceiling = limit;
  // Armed last, so that the old ceiling is not applied in between.
  armed = true;
}

MallocProbe::~MallocProbe() {
  armed = false;
}

bool MallocProbe::Available() {
  return PMTEST_MALLOC_PROBE != 0;
}

std::size_t MallocProbe::Largest() const {
  return largest;
}

}  // namespace pmtest
