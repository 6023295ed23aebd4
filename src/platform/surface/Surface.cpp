#include "platform/surface/Surface.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/surface/PixelRuns.h"

namespace tk {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;

// Surfaces of many megabytes (decoded and resized pages) are asked for in huge pages where the
// system has them, so their first touch costs a few page faults instead of thousands (on a virtual
// machine that is most of the time a page's decode or resize takes). Advice only: where huge pages
// are off, nothing changes.
void AdviseHugePages(const void* data, size_t bytes) {
  const auto start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t alignedStart = (start + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = start + bytes;
  if (end < alignedStart + kHugePage) return;
  madvise(reinterpret_cast<void*>(alignedStart), (end - alignedStart) & ~(kHugePage - 1), MADV_HUGEPAGE);
}

// A buffer of n pixels, not initialised (every caller writes them all), or nullptr.
std::shared_ptr<uint32_t[]> NewBuffer(size_t n) {
  uint32_t* pixels = new (std::nothrow) uint32_t[n];
  if (pixels == nullptr) return nullptr;
  AdviseHugePages(pixels, n * sizeof(uint32_t));  // before the first touch
  try {
    return std::shared_ptr<uint32_t[]>(pixels);
  } catch (const std::bad_alloc&) {
    return nullptr;  // the pointer was deleted for want of a control block
  }
}

}  // namespace

Bitmap32::Bitmap32(int width, int height, std::vector<uint32_t> pixels) {
  if (pixels.size() != static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) ||
      !AllocateForOverwrite(width, height))
    return;
  std::copy(pixels.begin(), pixels.end(), buffer_.get());
}

bool Bitmap32::SizeAllowed(int w, int h) {
  return w > 0 && h > 0 && w <= kMaxSurfaceSide && h <= kMaxSurfaceSide && int64_t{w} * h <= kMaxSurfacePixels;
}

bool Bitmap32::TakeBuffer(int w, int h) {
  if (!SizeAllowed(w, h)) {
    Release();
    return false;
  }
  if (w == width_ && h == height_ && buffer_.use_count() == 1) return true;
  Release();  // the old buffer goes before the new one is taken
  buffer_ = NewBuffer(static_cast<size_t>(w) * h);
  if (!buffer_) return false;
  width_ = w;
  height_ = h;
  return true;
}

bool Bitmap32::Allocate(int w, int h, uint32_t fill) {
  if (!TakeBuffer(w, h)) return false;
  FillPixels(buffer_.get(), PixelCount(), fill & 0x00FFFFFFu);
  return true;
}

bool Bitmap32::AllocateForOverwrite(int w, int h) {
  return TakeBuffer(w, h);
}

void Bitmap32::Release() {
  buffer_.reset();
  width_ = height_ = 0;
}

bool Bitmap32::MakeWritable() {
  if (buffer_.use_count() <= 1) return true;
  std::shared_ptr<uint32_t[]> own = NewBuffer(PixelCount());
  if (!own) return false;
  std::memcpy(own.get(), buffer_.get(), PixelCount() * sizeof(uint32_t));
  buffer_ = std::move(own);
  return true;
}

bool Bitmap32::SharesPixelsWith(const Bitmap32& other) const {
  return buffer_ != nullptr && buffer_ == other.buffer_;
}

uint32_t* Bitmap32::Data() {
  if (!MakeWritable()) throw std::bad_alloc();
  return buffer_.get();
}

std::vector<uint32_t> Bitmap32::Pixels() const {
  return std::vector<uint32_t>(buffer_.get(), buffer_.get() + PixelCount());
}

PictureRef MakePicture(const Bitmap32& surface) {
  if (surface.Empty()) return nullptr;
  try {
    return std::make_shared<const Bitmap32>(surface);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace tk
