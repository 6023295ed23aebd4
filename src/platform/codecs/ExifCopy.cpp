// The EXIF road between files: the block found in a photo, listed, cut, and found again in what
// the encoders wrote.
#include <libexif/exif-data.h>

#include <webp/mux.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/codecs/CodecsInternal.h"
#include "platform/codecs/EncodersInternal.h"
#include "platform/codecs/Exif.h"

namespace codecs {
namespace {

constexpr size_t kMaxCopyBlock = 0xFFFE;

// A TIFF file's tags that describe its own pixels, meaningless in another file.
constexpr ExifTag kTiffPixelTags[] = {
    EXIF_TAG_IMAGE_WIDTH,
    EXIF_TAG_IMAGE_LENGTH,
    EXIF_TAG_BITS_PER_SAMPLE,
    EXIF_TAG_COMPRESSION,
    EXIF_TAG_PHOTOMETRIC_INTERPRETATION,
    EXIF_TAG_FILL_ORDER,
    EXIF_TAG_STRIP_OFFSETS,
    EXIF_TAG_SAMPLES_PER_PIXEL,
    EXIF_TAG_ROWS_PER_STRIP,
    EXIF_TAG_STRIP_BYTE_COUNTS,
    EXIF_TAG_PLANAR_CONFIGURATION,
    EXIF_TAG_TRANSFER_FUNCTION,
    static_cast<ExifTag>(0x013D) /* Predictor */,
    static_cast<ExifTag>(0x0140) /* ColorMap */,
    static_cast<ExifTag>(0x0142) /* TileWidth */,
    static_cast<ExifTag>(0x0143) /* TileLength */,
    static_cast<ExifTag>(0x0144) /* TileOffsets */,
    static_cast<ExifTag>(0x0145) /* TileByteCounts */,
    static_cast<ExifTag>(0x014A) /* SubIFDs */,
    static_cast<ExifTag>(0x0152) /* ExtraSamples */,
    static_cast<ExifTag>(0x0153) /* SampleFormat */,
};

struct FreeExifData {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};
using ExifPtr = std::unique_ptr<ExifData, FreeExifData>;

// Callers make sure that four bytes remain at `at`. The cast to unsigned keeps a byte of 0x80 or
// more from sign-extending over those already gathered; 00 00 01 02 gives 258.
uint32_t BigEndian32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

bool IsBlock(std::string_view block) {
  return block.size() > detail::kExifHeader.size() &&
         block.substr(0, detail::kExifHeader.size()) == detail::kExifHeader;
}

// Every item is kept as stored, unknown tags too, and nothing the standard asks for is added.
ExifPtr Load(std::string_view block) {
  if (!IsBlock(block)) return nullptr;
  ExifPtr data(exif_data_new());
  if (!data) return nullptr;
  // Both options have to be off before the load, since libexif applies them while it parses.
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
  exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(block.data()),
                      static_cast<unsigned int>(std::min(block.size(), kMaxCopyBlock)));
  return data;
}

// Writes the items back as a fresh block. libexif allocates the bytes and leaves them to the
// caller to free, so they are copied first; a save that produced nothing usable gives "".
std::string Save(ExifData* data) {
  unsigned char* bytes = nullptr;
  unsigned int size = 0;
  exif_data_save_data(data, &bytes, &size);
  std::string block;
  if (bytes != nullptr) block.assign(reinterpret_cast<const char*>(bytes), size);
  std::free(bytes);
  return IsBlock(block) ? block : std::string();
}

void RemoveTag(ExifContent* content, ExifTag tag) {
  if (ExifEntry* entry = exif_content_get_entry(content, tag)) exif_content_remove_entry(content, entry);
}

// The APP1 segment that begins with the EXIF header, among the segments before the image data.
std::string JpegExif(std::string_view bytes) {
  // Starts after the two bytes of the start-of-image marker and steps from segment to segment.
  for (size_t at = 2; at + 4 <= bytes.size();) {
    if (static_cast<uint8_t>(bytes[at]) != 0xFF) return {};
    const auto marker = static_cast<uint8_t>(bytes[at + 1]);
    // Compressed data follows a start of scan (0xDA), and 0xD9 ends the image, so the walk by
    // lengths stops at either.
    if (marker == 0xDA || marker == 0xD9) return {};
    // The length counts its own two bytes but not the marker: 00 10 means 16, so 14 bytes of
    // payload, and the next segment begins 18 bytes after this one.
    const size_t length = static_cast<uint8_t>(bytes[at + 2]) << 8 | static_cast<uint8_t>(bytes[at + 3]);
    if (length < 2 || at + 2 + length > bytes.size()) return {};
    const std::string_view payload = bytes.substr(at + 4, length - 2);
    // XMP also travels in APP1 segments, so one without the EXIF header is passed over and the
    // search goes on.
    if (marker == 0xE1 && IsBlock(payload)) return std::string(payload);
    at += 2 + length;
  }
  return {};
}

std::string PngExif(std::string_view bytes) {
  for (size_t at = detail::kPngSignature.size(); at + 12 <= bytes.size();) {
    const size_t length = BigEndian32(bytes, at);
    // A chunk is 12 bytes plus its data: length, type and checksum take 4 each. The loop condition
    // keeps this subtraction from wrapping, and comparing this way avoids adding an untested
    // length to `at`.
    if (length > bytes.size() - at - 12) return {};
    const std::string_view type = bytes.substr(at + 4, 4);
    // PNG stores the bare TIFF structure, so the header is put back to make a block.
    if (type == "eXIf") return std::string(detail::kExifHeader) + std::string(bytes.substr(at + 8, length));
    // The search ends at the image data; the encoders' eXIf chunk stands before it.
    if (type == "IDAT" || type == "IEND") return {};
    at += 12 + length;
  }
  return {};
}

std::string WebpExif(std::string_view bytes) {
  const WebPData file{reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
  // With 0 the mux refers to the file's bytes instead of copying them, so they must stay alive
  // until it is deleted.
  WebPMux* mux = WebPMuxCreate(&file, 0);
  if (mux == nullptr) return {};
  WebPData chunk{};
  std::string block;
  if (WebPMuxGetChunk(mux, "EXIF", &chunk) == WEBP_MUX_OK) {
    const std::string_view tiff(reinterpret_cast<const char*>(chunk.bytes), chunk.size);
    // The chunk may hold the TIFF structure with or without the EXIF header; either way the result
    // carries it exactly once.
    block = IsBlock(tiff) ? std::string(tiff) : std::string(detail::kExifHeader) + std::string(tiff);
  }
  WebPMuxDelete(mux);
  return block;
}

std::string TiffExif(std::string_view bytes) {
  // Load cuts again after the 6-byte header is added, so at most 65528 bytes of the TIFF file are
  // parsed.
  ExifPtr data = Load(std::string(detail::kExifHeader) + std::string(bytes.substr(0, kMaxCopyBlock)));
  if (!data) return {};
  for (ExifTag tag : kTiffPixelTags) RemoveTag(data->ifd[EXIF_IFD_0], tag);
  // The second directory of a TIFF file is its next page, not a thumbnail.
  while (data->ifd[EXIF_IFD_1]->count > 0)
    exif_content_remove_entry(data->ifd[EXIF_IFD_1], data->ifd[EXIF_IFD_1]->entries[0]);
  std::string block = Save(data.get());
  // A block can be well formed and still hold no items once the pixel tags are gone; that counts
  // as having no EXIF.
  return ListExifItems(block).tags.empty() ? std::string() : block;
}

}  // namespace

// Only photo sources are served here: PNG and WebP give "", though EmbeddedExifBlock reads them.
// TIFF goes the other way, being read here alone.
std::string ExifBlockOf(std::string_view fileBytes) {
  switch (detail::Sniff(fileBytes)) {
    case detail::Format::Jpeg:
      return JpegExif(fileBytes);
    case detail::Format::Tiff:
      return TiffExif(fileBytes);
    default:
      return {};
  }
}

std::string EmbeddedExifBlock(std::string_view fileBytes) {
  switch (detail::Sniff(fileBytes)) {
    case detail::Format::Jpeg:
      return JpegExif(fileBytes);
    case detail::Format::Png:
      return PngExif(fileBytes);
    case detail::Format::WebP:
      return WebpExif(fileBytes);
    default:
      return {};
  }
}

ExifItems ListExifItems(std::string_view block) {
  ExifItems items;
  ExifPtr data = Load(block);
  if (!data) return items;
  for (ExifIfd ifd : {EXIF_IFD_0, EXIF_IFD_EXIF, EXIF_IFD_GPS, EXIF_IFD_INTEROPERABILITY, EXIF_IFD_1}) {
    const ExifContent* content = data->ifd[ifd];
    for (unsigned int i = 0; i < content->count; ++i) {
      const int tag = content->entries[i]->tag;
      // The index counts within the whole list: with Orientation as the second item of the main
      // directory it is 1. An Orientation in the thumbnail's directory is listed but never
      // indexed.
      if (ifd == EXIF_IFD_0 && tag == EXIF_TAG_ORIENTATION && items.orientationIndex < 0)
        items.orientationIndex = static_cast<int>(items.tags.size());
      items.tags.push_back(tag);
    }
  }
  return items;
}

std::string ExifWithoutOrientation(std::string_view block) {
  ExifPtr data = Load(block);
  if (!data) return {};
  // Only the main directory's item goes, the one ListExifItems indexes; a thumbnail's own
  // Orientation stays. A block without the tag is still parsed and written anew, so its bytes may
  // differ from the input.
  RemoveTag(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  return Save(data.get());
}

}  // namespace codecs
