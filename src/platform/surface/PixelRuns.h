#pragma once

#include <cstddef>
#include <cstdint>

// Long runs of pixels written at the memory's speed. Runs of a page's size are shared out over the
// work pool's threads and bypass the caches (a page does not fit them and is not read back at
// once); shorter ones are written normally, on the calling thread.
namespace tk {

// out[0..n) = value.
void FillPixels(uint32_t* out, size_t n, uint32_t value);
// out[0..n) = the n little-endian 32-bit values at `in` (any alignment), top bytes cleared.
void CopyPixelsClearingTopBytes(uint32_t* out, const void* in, size_t n);
// The same with every top byte set: our 0x00RRGGBB pixels as Qt's RGB32 wants them, for drawing
// at once (a long run is shared out but stays in the caches).
void CopyPixelsSettingTopBytes(uint32_t* out, const void* in, size_t n);

}  // namespace tk
