/*
 * Reads the orientation and the capture times out of EXIF data through libexif. A TIFF file takes
 * the same path as a JPEG's block: the EXIF header is put before its first bytes and ReadExifBlock
 * parses the result. There is no separate failure result, as whatever is missing or malformed
 * leaves the defaults of ExifInfo in place.
 */
#include "platform/codecs/Exif.h"

#include <libexif/exif-data.h>

#include <memory>

namespace codecs {
namespace {

constexpr std::string_view kExifHeader{"Exif\0\0", 6};
// libexif reads at most this much of a block, the size of a JPEG segment.
constexpr size_t kMaxBlock = 0xFFFE;

struct ExifDataFree {
  void operator()(ExifData* data) const { exif_data_unref(data); }
};

std::string Ascii(ExifEntry* entry) {
  // A tag that is absent arrives here as null and yields "". The text ends at its first NUL: 20
  // stored bytes with the terminator last give 19 characters.
  if (entry == nullptr || entry->format != EXIF_FORMAT_ASCII || entry->data == nullptr) return {};
  std::string text(reinterpret_cast<const char*>(entry->data), entry->size);
  return text.substr(0, text.find('\0'));
}

}  // namespace

ExifInfo ReadExifBlock(std::string_view block) {
  ExifInfo info;
  if (block.size() <= kExifHeader.size() || block.substr(0, kExifHeader.size()) != kExifHeader) return info;
  std::unique_ptr<ExifData, ExifDataFree> data(exif_data_new());
  if (!data) return info;
  // The option would add the tags the EXIF standard requires, a DateTime of now among them.
  exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(block.data()),
                      static_cast<unsigned int>(std::min(block.size(), kMaxBlock)));
  ExifEntry* orientation = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
  if (orientation != nullptr && orientation->format == EXIF_FORMAT_SHORT && orientation->data != nullptr &&
      orientation->size >= 2) {
    // The value lies in the block's own byte order: 00 06 is 6 when big-endian but 1536 when
    // little-endian, which the range check would drop.
    const int value = exif_get_short(orientation->data, exif_data_get_byte_order(data.get()));
    if (value >= 1 && value <= 8) info.orientation = value;
  }
  info.dateTimeOriginal = Ascii(exif_content_get_entry(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL));
  info.dateTime = info.dateTimeOriginal;
  if (info.dateTime.empty()) info.dateTime = Ascii(exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_DATE_TIME));
  return info;
}

ExifInfo ReadTiffTags(std::string_view tiff) {
  std::string block(kExifHeader);
  block.append(tiff.substr(0, kMaxBlock - kExifHeader.size()));
  return ReadExifBlock(block);
}

}  // namespace codecs
