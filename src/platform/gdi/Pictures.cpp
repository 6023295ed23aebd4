/*
 * Loads pictures by decoding file bytes and saves them as 24-bit BMP files. LoadPicture hands what
 * it reads to LoadPictureFromBytes; SavePicture writes what EncodeBmp builds from a cDIBSection,
 * whose rows already have the layout BMP expects.
 */
#include "platform/gdi/Pictures.h"

#include <cstring>
#include <memory>

#include "platform/Files.h"
#include "platform/codecs/Codecs.h"
#include "platform/gdi/Dib.h"

namespace gdi {
namespace {

void PutLittleEndian(std::string& out, uint64_t value, int bytes) {
  // Lowest byte first: 54 in four bytes is 36 00 00 00 in hexadecimal.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

PictureRef LoadPicture(const std::string& path) {
  std::string bytes;
  if (path.empty() || platform::ReadWholeFile(path, bytes, codecs::kMaxFileBytes) != platform::ReadStatus::Ok)
    return nullptr;
  return LoadPictureFromBytes(bytes);
}

PictureRef LoadPictureFromBytes(std::string_view bytes) {
  codecs::DecodedImage image = codecs::Decode(bytes, codecs::DecoderRole::SystemPicture);
  // The second decoder role is tried only when the first doesn't decode the bytes.
  if (image.status != codecs::DecodeStatus::Decoded) image = codecs::Decode(bytes, codecs::DecoderRole::GdiPlus);
  // A picture the decoder had to reduce counts as a failure.
  if (image.status != codecs::DecodeStatus::Decoded || image.reduced) return nullptr;
  return std::make_shared<const Bitmap32>(std::move(image.picture));
}

std::string EncodeBmp(const Bitmap32& picture) {
  cDIBSection dib;
  if (!dib.FromSurface(picture)) return {};
  constexpr int kHeaders = 14 + 40;
  std::string out;
  out.reserve(kHeaders + dib.bytes.size());
  out += "BM";
  // Whole file size: a 2 x 2 picture has 8-byte rows, so 54 + 16 = 70.
  PutLittleEndian(out, kHeaders + dib.bytes.size(), 4);
  PutLittleEndian(out, 0, 4);  // reserved
  // Offset of the pixels, which directly follow both headers.
  PutLittleEndian(out, kHeaders, 4);
  PutLittleEndian(out, 40, 4);  // BITMAPINFOHEADER
  PutLittleEndian(out, static_cast<uint32_t>(dib.width), 4);
  PutLittleEndian(out, static_cast<uint32_t>(dib.height), 4);  // positive: bottom-up rows
  PutLittleEndian(out, 1, 2);                                  // planes
  PutLittleEndian(out, 24, 2);
  PutLittleEndian(out, 0, 4);  // BI_RGB
  PutLittleEndian(out, dib.bytes.size(), 4);
  PutLittleEndian(out, 3780, 4);  // 96 dpi
  PutLittleEndian(out, 3780, 4);
  PutLittleEndian(out, 0, 4);
  PutLittleEndian(out, 0, 4);
  out.append(reinterpret_cast<const char*>(dib.bytes.data()), dib.bytes.size());
  return out;
}

bool SavePicture(const Bitmap32& picture, const std::string& path) {
  std::string bytes = EncodeBmp(picture);
  // An empty encoding returns false before the path is touched.
  return !bytes.empty() && platform::WriteFileAtomic(path, bytes);
}

}  // namespace gdi
