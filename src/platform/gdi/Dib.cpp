/*
 * Converts between 32-bit surfaces and a padded 24-bit bitmap held in one byte vector. Create lays
 * out a zeroed buffer, LoadPictureBlt fills it from a surface and ToSurface reads it back. Both
 * copies flip the row order, because bitmap rows run bottom to top.
 */
#include "platform/gdi/Dib.h"

#include <algorithm>
#include <new>

namespace gdi {

bool cDIBSection::Create(int newWidth, int newHeight) {
  *this = cDIBSection{};
  if (newWidth <= 0 || newHeight <= 0 || !Bitmap32::SizeAllowed(newWidth, newHeight)) return false;
  // Five pixels take 15 bytes, padded to (15 + 3) & ~3 = 16.
  const int rowBytes = BytesPerScanLine(newWidth);
  try {
    bytes.assign(static_cast<size_t>(rowBytes) * newHeight, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Set only after the allocation succeeds, so a failed Create leaves zero dimensions beside an
  // empty buffer.
  width = newWidth;
  height = newHeight;
  stride = rowBytes;
  return true;
}

bool cDIBSection::FromSurface(const Bitmap32& surface) {
  if (!Create(surface.Width(), surface.Height())) return false;
  return LoadPictureBlt(surface);
}

bool cDIBSection::LoadPictureBlt(const Bitmap32& surface, int srcLeft, int srcTop, int srcWidth, int srcHeight) {
  if (bytes.empty() || surface.Empty() || srcLeft < 0 || srcTop < 0) return false;
  // With height 10, a surface 8 rows high and srcTop 3, five rows are copied.
  const int rows = std::min({srcHeight < 0 ? height : srcHeight, height, surface.Height() - srcTop});
  const int columns = std::min({srcWidth < 0 ? width : srcWidth, width, surface.Width() - srcLeft});
  if (rows <= 0 || columns <= 0) return false;
  for (int y = 0; y < rows; ++y) {
    const uint32_t* in = surface.Row(srcTop + y) + srcLeft;
    uint8_t* out = &bytes[static_cast<size_t>(height - 1 - y) * stride];
    for (int x = 0; x < columns; ++x, out += 3) {
      out[0] = static_cast<uint8_t>(in[x]);
      out[1] = static_cast<uint8_t>(in[x] >> 8);
      out[2] = static_cast<uint8_t>(in[x] >> 16);
    }
  }
  return true;
}

bool cDIBSection::ToSurface(Bitmap32& surface) const {
  // The fields are public, so the buffer is measured against them before any row is read.
  if (static_cast<int64_t>(bytes.size()) < int64_t{stride} * height || stride < width * 3 ||
      !surface.AllocateForOverwrite(width, height))
    return false;
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = &bytes[static_cast<size_t>(height - 1 - y) * stride];
    uint32_t* out = surface.Row(y);
    for (int x = 0; x < width; ++x, in += 3) out[x] = uint32_t{in[2]} << 16 | uint32_t{in[1]} << 8 | in[0];
  }
  return true;
}

}  // namespace gdi
