/*
 * Owns one anonymous, zero-filled memory mapping; a move hands it over and leaves the source
 * empty, while a size of 0 or a failed mmap leaves the object empty for callers to detect.
 */
#include "libs/glyphor/Caches.h"

#include <sys/mman.h>

#include <utility>

namespace glyphor {

ZeroedBytes::ZeroedBytes(size_t size) {
  if (size == 0) return;
  void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return;
  bytes_ = static_cast<uint8_t*>(mapped);
  size_ = size;
}

ZeroedBytes::~ZeroedBytes() {
  Release();
}

ZeroedBytes::ZeroedBytes(ZeroedBytes&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0)) {}

ZeroedBytes& ZeroedBytes::operator=(ZeroedBytes&& other) noexcept {
  if (this != &other) {
    // Unmapped before bytes_ is overwritten, or the old mapping would leak.
    Release();
    bytes_ = std::exchange(other.bytes_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

void ZeroedBytes::Release() {
  if (bytes_ != nullptr) munmap(bytes_, size_);
  bytes_ = nullptr;
  size_ = 0;
}

}  // namespace glyphor
