#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The two lazily filled caches. Both start zero-filled straight from the system, so their pages
// cost nothing until a conversion touches them, and give their memory back when released.
// Inside, an entry holds an index + 1 and 0 means "not computed"; the readers translate that
// into the markers callers see (character code 1, palette index 255).
namespace glyphor {

// Zero-filled bytes mapped from the system. Empty when the mapping failed.
class ZeroedBytes {
 public:
  ZeroedBytes() = default;
  explicit ZeroedBytes(size_t size);
  ~ZeroedBytes();
  ZeroedBytes(ZeroedBytes&& other) noexcept;
  ZeroedBytes& operator=(ZeroedBytes&& other) noexcept;
  ZeroedBytes(const ZeroedBytes&) = delete;
  ZeroedBytes& operator=(const ZeroedBytes&) = delete;

  bool IsEmpty() const { return bytes_ == nullptr; }
  size_t Size() const { return size_; }
  uint8_t Get(size_t i) const { return bytes_[i]; }
  void Set(size_t i, uint8_t value) { bytes_[i] = value; }

 private:
  void Release();

  uint8_t* bytes_ = nullptr;
  size_t size_ = 0;
};

constexpr uint8_t kCharNotComputed = 1;
constexpr uint8_t kColourNotComputed = 255;
constexpr size_t kColourCacheSize = size_t{1} << 24;

// One entry per combination of the 15 sub-cell levels: the chosen glyph.
class CharCache {
 public:
  CharCache() = default;
  explicit CharCache(size_t size) : entries_(size) {}
  bool IsEmpty() const { return entries_.IsEmpty(); }
  size_t Size() const { return entries_.Size(); }
  bool IsComputed(size_t index) const { return entries_.Get(index) != 0; }
  // The glyph index stored for this combination; only when IsComputed.
  int32_t Glyph(size_t index) const { return entries_.Get(index) - 1; }
  void Store(size_t index, int32_t glyph) { entries_.Set(index, static_cast<uint8_t>(glyph + 1)); }
  // The character code callers see: the glyph's code, or kCharNotComputed.
  uint8_t Code(size_t index, const std::vector<uint8_t>& codes) const {
    return IsComputed(index) ? codes[static_cast<size_t>(Glyph(index))] : kCharNotComputed;
  }

 private:
  ZeroedBytes entries_;
};

// One entry per 24-bit colour R x 65536 + G x 256 + B: the nearest palette entry.
class ColourCache {
 public:
  ColourCache() : entries_(kColourCacheSize) {}
  bool IsEmpty() const { return entries_.IsEmpty(); }
  size_t Size() const { return entries_.Size(); }
  // The palette index, or kColourNotComputed.
  uint8_t PaletteIndex(uint32_t colour) const {
    return static_cast<uint8_t>(entries_.Get(colour) - 1);  // 0 wraps to the marker 255
  }
  void Store(uint32_t colour, int32_t paletteIndex) { entries_.Set(colour, static_cast<uint8_t>(paletteIndex + 1)); }

 private:
  ZeroedBytes entries_;
};

}  // namespace glyphor
