// Content sniffing and the size rules of the decoders.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "platform/codecs/CodecsInternal.h"

namespace codecs::detail {
namespace {

bool StartsWith(std::string_view bytes, std::string_view signature, size_t at = 0) {
  return bytes.size() >= at + signature.size() && bytes.substr(at, signature.size()) == signature;
}

uint32_t BigEndian32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// An ISO base media file whose "ftyp" box names a HEIF or AVIF brand, major or compatible.
bool IsHeif(std::string_view bytes) {
  if (!StartsWith(bytes, "ftyp", 4)) return false;
  const size_t boxEnd = std::min<size_t>({bytes.size(), BigEndian32(bytes, 0), 256});
  for (size_t at = 8; at + 4 <= boxEnd; at += at == 8 ? 8 : 4) {  // major brand, version, compatible brands
    std::string_view brand = bytes.substr(at, 4);
    for (std::string_view heif :
         {"heic", "heix", "hevc", "hevx", "heim", "heis", "hevm", "hevs", "mif1", "msf1", "avif", "avis"}) {
      if (brand == heif) return true;
    }
  }
  return false;
}

uint16_t LittleEndian16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// The bytes of the data sub-blocks from `at` up to their terminator or the end of the file; `at`
// is left after them.
uint64_t SubBlockBytes(std::string_view bytes, size_t& at) {
  uint64_t total = 0;
  while (at < bytes.size()) {
    const size_t size = static_cast<uint8_t>(bytes[at++]);
    if (size == 0) break;
    const size_t taken = std::min(size, bytes.size() - at);
    total += taken;
    at += taken;
  }
  return total;
}

}  // namespace

namespace {

// Canvases up to this size are made whatever the data: they cost little.
constexpr int64_t kAlwaysAllowed = int64_t{1} << 24;

uint32_t LittleEndian32(std::string_view bytes, size_t at) {
  return uint32_t{LittleEndian16(bytes, at)} | uint32_t{LittleEndian16(bytes, at + 2)} << 16;
}

bool GifCanvasFits(std::string_view bytes) {
  if (bytes.size() < 13) return false;
  const int64_t canvas = int64_t{LittleEndian16(bytes, 6)} * LittleEndian16(bytes, 8);
  if (canvas <= kAlwaysAllowed) return true;
  const auto tableBytes = [](uint8_t flags) { return flags & 0x80 ? size_t{3} << ((flags & 7) + 1) : 0; };
  size_t at = 13 + tableBytes(static_cast<uint8_t>(bytes[10]));
  // A code of LZW data takes at least (minimum code size + 1) bits and stands for at most 4096
  // pixels, the longest string its table can hold.
  int64_t fillable = 0;
  while (at < bytes.size() && fillable < canvas) {
    const auto block = static_cast<uint8_t>(bytes[at++]);
    if (block == 0x21 && at < bytes.size()) {
      SubBlockBytes(bytes, ++at);  // after the extension's label
    } else if (block == 0x2C && at + 10 <= bytes.size()) {
      at += 9 + tableBytes(static_cast<uint8_t>(bytes[at + 8]));
      if (at >= bytes.size()) break;
      const int minimumCodeSize = std::clamp(static_cast<int>(static_cast<uint8_t>(bytes[at++])), 2, 11);
      fillable += static_cast<int64_t>(SubBlockBytes(bytes, at) * 8 / (minimumCodeSize + 1)) * 4096;
    } else {
      break;  // the trailer, or what no GIF holds
    }
  }
  return canvas <= fillable;
}

// The sizes the BMP reader takes as an info header (32-bit sides, a compression field); any other
// size it reads as a core header: 16-bit signed sides, uncompressed.
bool IsInfoHeader(uint32_t size) {
  return size == 40 || size == 64 || size == 108 || size == 124;
}

// Uncompressed rows only: run-length and embedded pictures are not measured here. The header is
// read as the reader reads it, or this would measure a canvas other than the one it makes.
bool BmpCanvasFits(std::string_view bytes) {
  if (bytes.size() < 26) return false;
  const bool info = IsInfoHeader(LittleEndian32(bytes, 14));
  if (info && bytes.size() < 34) return true;  // the reader's to refuse
  const auto side = [&](size_t core, size_t whole) -> int64_t {
    return info ? static_cast<int32_t>(LittleEndian32(bytes, whole))
                : static_cast<int16_t>(LittleEndian16(bytes, core));
  };
  const int64_t width = side(18, 18), height = std::abs(side(20, 22));
  const int64_t bits = LittleEndian16(bytes, info ? 28 : 24);
  const uint32_t compression = info ? LittleEndian32(bytes, 30) : 0;
  if (width <= 0 || height <= 0 || bits <= 0 || width * height <= kAlwaysAllowed) return true;
  if (compression != 0 && compression != 3 && compression != 6) return true;
  const int64_t rowBytes = (width * bits + 31) / 32 * 4;
  const int64_t lastRow = (width * bits + 7) / 8;  // the last row may come without its padding
  const uint32_t offset = LittleEndian32(bytes, 10);
  const int64_t data = offset < bytes.size() ? static_cast<int64_t>(bytes.size() - offset) : 0;
  // Divided, not multiplied: the rows of a canvas 2^31 wide and high are past 64 bits.
  return data >= lastRow && height - 1 <= (data - lastRow) / rowBytes;
}

}  // namespace

bool DataCanFillCanvas(std::string_view bytes, Format format) {
  switch (format) {
    case Format::Gif:
      return GifCanvasFits(bytes);
    case Format::Bmp:
      return BmpCanvasFits(bytes);
    default:
      return true;
  }
}

Format Sniff(std::string_view bytes) {
  if (StartsWith(bytes, "\xFF\xD8\xFF")) return Format::Jpeg;
  if (StartsWith(bytes, "\x89PNG\r\n\x1A\n")) return Format::Png;
  if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return Format::Gif;
  if (StartsWith(bytes, "BM") && bytes.size() >= 26) return Format::Bmp;
  if (StartsWith(bytes, std::string_view("II*\0", 4)) || StartsWith(bytes, std::string_view("MM\0*", 4)) ||
      StartsWith(bytes, std::string_view("II+\0", 4)) || StartsWith(bytes, std::string_view("MM\0+", 4)))
    return Format::Tiff;
  if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WEBP", 8)) return Format::WebP;
  if (IsHeif(bytes)) return Format::Heif;
  // Icons and cursors: reserved 0, type 1 or 2, at least one image.
  if (bytes.size() >= 6 && bytes[0] == 0 && bytes[1] == 0 && bytes[3] == 0 && (bytes[4] != 0 || bytes[5] != 0)) {
    if (bytes[2] == 1) return Format::Ico;
    if (bytes[2] == 2) return Format::Cur;
  }
  return Format::Unknown;
}

bool RoleReads(DecoderRole role, Format format) {
  using F = Format;
  auto oneOf = [format](std::initializer_list<Format> formats) {
    return std::find(formats.begin(), formats.end(), format) != formats.end();
  };
  switch (role) {
    case DecoderRole::WebP:
      return format == F::WebP;
    case DecoderRole::ImagingComponent:
      return oneOf({F::Heif, F::Jpeg, F::Png, F::Gif, F::Bmp, F::Tiff, F::Ico, F::WebP});
    case DecoderRole::GdiPlus:
    case DecoderRole::ShellThumbnail:
      return oneOf({F::Jpeg, F::Png, F::Gif, F::Bmp, F::Tiff, F::Ico});
    case DecoderRole::SystemPicture:
      return oneOf({F::Bmp, F::Jpeg, F::Gif, F::Ico, F::Cur});
  }
  return false;
}

bool Fits(int64_t width, int64_t height, const DecodeLimits& limits) {
  return width > 0 && height > 0 && width <= limits.maxSide && height <= limits.maxSide &&
         width * height <= limits.maxPixels;
}

bool WholeFits(int64_t width, int64_t height, const DecodeLimits& limits) {
  return width > 0 && height > 0 && width <= (int64_t{1} << 30) && height <= (int64_t{1} << 30) &&
         width * height <= limits.workingBytes / 4;
}

Size TargetSize(int width, int height, const DecodeLimits& limits, bool thumbnail) {
  double scale = 1;
  scale = std::min(scale, static_cast<double>(limits.maxSide) / width);
  scale = std::min(scale, static_cast<double>(limits.maxSide) / height);
  scale = std::min(scale, std::sqrt(static_cast<double>(limits.maxPixels) / (double(width) * height)));
  if (thumbnail && limits.thumbnailSide > 0)
    scale = std::min(scale, static_cast<double>(limits.thumbnailSide) / std::max(width, height));
  if (scale >= 1) return {width, height};
  // Rounded down, so the limits hold; rounded to the nearest for a thumbnail's exact side.
  auto side = [&](int s) {
    double scaled = s * scale;
    return std::max(1, static_cast<int>(thumbnail ? std::nearbyint(scaled) : std::floor(scaled)));
  };
  Size size{side(width), side(height)};
  while (!Fits(size.width, size.height, limits) && (size.width > 1 || size.height > 1)) {
    (size.width >= size.height ? size.width : size.height) -= 1;
  }
  return size;
}

}  // namespace codecs::detail
