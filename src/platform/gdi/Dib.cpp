#include "platform/gdi/Dib.h"

#include <new>

namespace gdi {

bool cDIBSection::FromSurface(const Bitmap32& surface) {
  *this = cDIBSection{};
  if (surface.Empty() || !Bitmap32::SizeAllowed(surface.Width(), surface.Height())) return false;
  int rowBytes = (surface.Width() * 3 + 3) & ~3;
  try {
    bytes.assign(static_cast<size_t>(rowBytes) * surface.Height(), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  width = surface.Width();
  height = surface.Height();
  stride = rowBytes;
  for (int y = 0; y < height; ++y) {
    const uint32_t* in = surface.Row(y);
    uint8_t* out = &bytes[static_cast<size_t>(height - 1 - y) * stride];
    for (int x = 0; x < width; ++x, out += 3) {
      out[0] = static_cast<uint8_t>(in[x]);
      out[1] = static_cast<uint8_t>(in[x] >> 8);
      out[2] = static_cast<uint8_t>(in[x] >> 16);
    }
  }
  return true;
}

bool cDIBSection::ToSurface(Bitmap32& surface) const {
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
