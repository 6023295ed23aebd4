#include "platform/surface/Surface.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>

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

// Buffers of many megabytes (a page, its filtered or resized copy) are handed on to the next
// surface that fits instead of going back to the system, which would clear every page of a new one
// again on first touch: the cost of a pass or two over the picture each time. The idle ones are
// few and marked free, so the system takes their memory back when it needs it.
class LargeBuffers {
 public:
  static constexpr size_t kSmallest = size_t{16} << 20;

  LargeBuffers() { idle_.reserve(kKept + 1); }  // giving back never allocates

  // A buffer of at least `bytes`, or nullptr; `capacity` is what it holds.
  uint32_t* Take(size_t bytes, size_t& capacity) {
    if (std::optional<Block> block = TakeIdle(bytes)) {
      capacity = block->bytes;
      return block->data;
    }
    capacity = bytes;
    uint32_t* data = new (std::nothrow) uint32_t[bytes / sizeof(uint32_t)];
    if (data != nullptr) AdviseHugePages(data, bytes);  // before the first touch
    return data;
  }

  void Give(uint32_t* data, size_t bytes) noexcept {
    MarkFree(data, bytes);
    std::array<Block, kKept + 1> dropped;
    size_t droppedCount = 0;
    {
      std::lock_guard lock(mutex_);
      idle_.push_back({data, bytes});
      idleBytes_ += bytes;
      while (idle_.size() > kKept || idleBytes_ > kMostIdleBytes) {  // the oldest go first
        dropped[droppedCount++] = idle_.front();
        idleBytes_ -= idle_.front().bytes;
        idle_.erase(idle_.begin());
      }
    }
    for (size_t i = 0; i < droppedCount; ++i) delete[] dropped[i].data;
  }

 private:
  static constexpr size_t kKept = 2;
  static constexpr size_t kMostIdleBytes = size_t{256} << 20;

  struct Block {
    uint32_t* data = nullptr;
    size_t bytes = 0;
  };

  // The smallest idle buffer that holds `bytes`; one more than twice as large stays for a page of
  // its own size.
  std::optional<Block> TakeIdle(size_t bytes) {
    std::lock_guard lock(mutex_);
    auto best = idle_.end();
    for (auto it = idle_.begin(); it != idle_.end(); ++it)
      if (it->bytes >= bytes && it->bytes <= 2 * bytes && (best == idle_.end() || it->bytes < best->bytes)) best = it;
    if (best == idle_.end()) return std::nullopt;
    const Block block = *best;
    idle_.erase(best);
    idleBytes_ -= block.bytes;
    return block;
  }

  // The system may take the pages back; until it does, writing them costs nothing.
  static void MarkFree(const void* data, size_t bytes) {
    constexpr uintptr_t kPage = 4096;
    const auto start = reinterpret_cast<uintptr_t>(data);
    const uintptr_t alignedStart = (start + kPage - 1) & ~(kPage - 1);
    const uintptr_t end = (start + bytes) & ~(kPage - 1);
    if (end > alignedStart) madvise(reinterpret_cast<void*>(alignedStart), end - alignedStart, MADV_FREE);
  }

  std::mutex mutex_;
  std::vector<Block> idle_;
  size_t idleBytes_ = 0;
};

LargeBuffers& Large() {
  static LargeBuffers* buffers = new LargeBuffers;  // never destroyed: surfaces may outlive statics
  return *buffers;
}

// A buffer of n pixels, not initialised (every caller writes them all), or nullptr.
std::shared_ptr<uint32_t[]> NewBuffer(size_t n) {
  const size_t bytes = n * sizeof(uint32_t);
  try {
    if (bytes < LargeBuffers::kSmallest) {
      uint32_t* pixels = new (std::nothrow) uint32_t[n];
      if (pixels == nullptr) return nullptr;
      AdviseHugePages(pixels, bytes);
      return std::shared_ptr<uint32_t[]>(pixels);
    }
    size_t capacity = 0;
    uint32_t* pixels = Large().Take(bytes, capacity);
    if (pixels == nullptr) return nullptr;
    return std::shared_ptr<uint32_t[]>(pixels, [capacity](uint32_t* p) { Large().Give(p, capacity); });
  } catch (const std::bad_alloc&) {
    return nullptr;  // the pointer was let go for want of a control block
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
