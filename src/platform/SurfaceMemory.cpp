/*
 * Makes a surface by reserving its pixels, advising huge pages and only then filling them, since
 * the fill is the first touch that brings pages in.
 */
#include "platform/SurfaceMemory.h"

#include <sys/mman.h>

#include <cstddef>
#include <new>

namespace platform {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;

// Advice only: where huge pages are off, nothing changes.
void AdviseHugePages(const void* data, size_t bytes) {
  const auto start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t alignedStart = (start + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = start + bytes;
  if (end < alignedStart + kHugePage) return;
  // Only whole 2 MiB pages inside the buffer are advised: 6 MiB starting at 3 MiB gives 4 MiB to 8
  // MiB.
  madvise(reinterpret_cast<void*>(alignedStart), (end - alignedStart) & ~(kHugePage - 1), MADV_HUGEPAGE);
}

}  // namespace

bool AllocateSurface(tk::Bitmap32& surface, int width, int height, uint32_t fill) {
  // Emptied first, so both failure returns leave no old picture behind.
  surface = tk::Bitmap32{};
  if (!tk::Bitmap32::SizeAllowed(width, height)) return false;
  const size_t count = static_cast<size_t>(width) * height;
  try {
    surface.pixels.reserve(count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  AdviseHugePages(surface.pixels.data(), count * sizeof(uint32_t));
  surface.pixels.assign(count, fill & 0x00FFFFFFu);  // within the reserved room: no new allocation
  surface.width = width;
  surface.height = height;
  return true;
}

}  // namespace platform
