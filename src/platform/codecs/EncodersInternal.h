#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/codecs/Encoders.h"

// What the encoders of the layer share.
namespace codecs::detail {

// The most a JPEG marker segment holds after its length field.
constexpr size_t kMaxJpegSegment = 0xFFFF - 2;
constexpr std::string_view kExifHeader{"Exif\0\0", 6};
constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1A\n", 8};

void AppendBigEndian(std::string& out, uint32_t value);

bool EncodeJpeg(const tk::Bitmap32& picture, int quality, std::string_view exif, std::string& out);
bool EncodeGif(const tk::Bitmap32& picture, std::string& out);
bool EncodeWebp(const tk::Bitmap32& picture, int quality, std::string_view exif, std::string& out);
// PNG and BMP through Qt's writers.
bool EncodeWithQt(const tk::Bitmap32& picture, const char* format, std::string& out);
// PNG by our own writer: zlib's fastest level, shared out over the work pool.
bool EncodePngFast(const tk::Bitmap32& picture, std::string& out);
// Puts the TIFF structure of an EXIF block into a PNG file as an eXIf chunk, before its image data.
bool InsertPngExif(std::string& png, std::string_view exif);
// Inserts a chunk of `type` after a PNG's header; false when the bytes are not a PNG.
bool InsertPngChunk(std::string& png, std::string_view type, std::string_view data);

}  // namespace codecs::detail
