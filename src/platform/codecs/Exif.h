#pragma once

#include <string>
#include <string_view>
#include <vector>

// The two EXIF tags the viewer reads: how the picture is to be turned, and when it was taken.
namespace codecs {

struct ExifInfo {
  int orientation = 1;           // 1 to 8; 1 when missing or out of range
  std::string dateTime;          // DateTimeOriginal, else DateTime, as stored; "" when neither
  std::string dateTimeOriginal;  // DateTimeOriginal alone
};

// An EXIF block as a JPEG file's APP1 segment holds it: "Exif\0\0" and a TIFF structure.
ExifInfo ReadExifBlock(std::string_view block);
// The tags of a TIFF file's first image. Only the first 64 KiB are read, as much as an EXIF block
// can hold: writers put the first directory there.
ExifInfo ReadTiffTags(std::string_view tiff);

// --- Copying the items of one picture file into another ---

// The EXIF block of a photo's file: a JPEG's APP1 segment, or made of a TIFF file's tags without
// those that describe its own pixels. "" for any other content, and when there is none.
std::string ExifBlockOf(std::string_view fileBytes);
// The EXIF block that a JPEG (APP1), PNG (eXIf) or WebP (EXIF chunk) file holds, as a block: how
// saved files are read back. "" when there is none.
std::string EmbeddedExifBlock(std::string_view fileBytes);

// The items of a block: each tag in the order of its directories (the main one first), and the
// position of the Orientation item, -1 when there is none.
struct ExifItems {
  std::vector<int> tags;
  int orientationIndex = -1;
};
ExifItems ListExifItems(std::string_view block);
// The block without its Orientation item; "" when it cannot be read.
std::string ExifWithoutOrientation(std::string_view block);

}  // namespace codecs
