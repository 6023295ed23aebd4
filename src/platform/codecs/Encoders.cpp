// The encoders' front, PNG (unless written fast) and BMP through Qt's writers with PNG's eXIf chunk, and WebP through
// libwebp with its EXIF chunk put in by libwebpmux.
#include "platform/codecs/Encoders.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <algorithm>

#include <webp/encode.h>
#include <webp/mux.h>
#include <zlib.h>

#include "platform/codecs/CodecsInternal.h"
#include "platform/codecs/EncodersInternal.h"

namespace codecs::detail {
namespace {

// The signature and the IHDR chunk, which always comes first (13 bytes of data).
constexpr size_t kPngHeaderEnd = 8 + 4 + 4 + 13 + 4;

// The TIFF structure of an EXIF block: what PNG and WebP hold.
std::string_view TiffOf(std::string_view exif) {
  if (exif.substr(0, kExifHeader.size()) == kExifHeader) exif.remove_prefix(kExifHeader.size());
  return exif;
}

bool AddWebpExif(std::string& webp, std::string_view tiff) {
  const WebPData image{reinterpret_cast<const uint8_t*>(webp.data()), webp.size()};
  WebPMux* mux = WebPMuxCreate(&image, 1);
  if (mux == nullptr) return false;
  const WebPData chunk{reinterpret_cast<const uint8_t*>(tiff.data()), tiff.size()};
  WebPData assembled{};
  const bool ok =
      WebPMuxSetChunk(mux, "EXIF", &chunk, 1) == WEBP_MUX_OK && WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK;
  if (ok) webp.assign(reinterpret_cast<const char*>(assembled.bytes), assembled.size);
  WebPDataClear(&assembled);
  WebPMuxDelete(mux);
  return ok;
}

}  // namespace

void AppendBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

bool EncodeWithQt(const tk::Bitmap32& picture, const char* format, std::string& out) {
  out.clear();
  // Our pixels leave the top byte 0; Qt's RGB32 reads it as opaque.
  const QImage image(reinterpret_cast<const uchar*>(picture.Data()), picture.Width(), picture.Height(),
                     static_cast<qsizetype>(picture.Width()) * 4, QImage::Format_RGB32);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (!writer.write(image)) return false;
  out.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  return true;
}

bool InsertPngExif(std::string& png, std::string_view exif) {
  return InsertPngChunk(png, "eXIf", TiffOf(exif));
}

bool InsertPngChunk(std::string& png, std::string_view type, std::string_view data) {
  if (png.size() < kPngHeaderEnd || png.compare(0, kPngSignature.size(), kPngSignature) != 0 ||
      png.compare(12, 4, "IHDR") != 0 || data.size() > 0x7FFFFFFF)
    return false;
  std::string chunk;
  AppendBigEndian(chunk, static_cast<uint32_t>(data.size()));
  chunk += type;
  chunk += data;
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk.data() + 4), static_cast<uInt>(chunk.size() - 4));
  AppendBigEndian(chunk, static_cast<uint32_t>(crc));
  png.insert(kPngHeaderEnd, chunk);
  return true;
}

bool EncodeWebp(const tk::Bitmap32& picture, int quality, std::string_view exif, std::string& out) {
  out.clear();
  WebPConfig config;
  WebPPicture input;
  if (!WebPConfigInit(&config) || !WebPPictureInit(&input)) return false;
  config.quality = static_cast<float>(std::clamp(quality, 0, 100));
  input.use_argb = 0;
  input.width = picture.Width();
  input.height = picture.Height();
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  input.writer = WebPMemoryWrite;
  input.custom_ptr = &writer;
  // 0x00RRGGBB in memory is blue, green, red and a byte WebP is told to ignore.
  bool ok = WebPPictureImportBGRX(&input, reinterpret_cast<const uint8_t*>(picture.Data()), picture.Width() * 4) &&
            WebPEncode(&config, &input);
  WebPPictureFree(&input);
  if (ok) out.assign(reinterpret_cast<const char*>(writer.mem), writer.size);
  WebPMemoryWriterClear(&writer);
  if (ok && !exif.empty()) ok = AddWebpExif(out, TiffOf(exif));
  if (!ok) out.clear();
  return ok;
}

}  // namespace codecs::detail

namespace codecs {

bool Encode(const tk::Bitmap32& picture, EncodeFormat format, const EncodeOptions& options, std::string& out) {
  out.clear();
  if (picture.Empty() || !detail::EnsureSetUp()) return false;
  switch (format) {
    case EncodeFormat::Jpeg:
      return detail::EncodeJpeg(picture, options.quality, options.exif, out);
    case EncodeFormat::Png:
      if (!(options.pngFast ? detail::EncodePngFast(picture, out) : detail::EncodeWithQt(picture, "png", out)))
        return false;
      if (!options.exif.empty()) detail::InsertPngExif(out, options.exif);
      // Inserted last first, so they stand in the order given.
      for (auto text = options.pngTexts.rbegin(); text != options.pngTexts.rend(); ++text)
        detail::InsertPngChunk(out, "tEXt", text->first + std::string(1, '\0') + text->second);
      return true;
    case EncodeFormat::Bmp:
      return detail::EncodeWithQt(picture, "bmp", out);
    case EncodeFormat::Gif:
      return detail::EncodeGif(picture, out);
    case EncodeFormat::WebP:
      return detail::EncodeWebp(picture, options.quality, options.exif, out);
  }
  return false;
}

}  // namespace codecs
