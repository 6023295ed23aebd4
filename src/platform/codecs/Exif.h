#pragma once

#include <string>
#include <string_view>

// The two EXIF tags the viewer reads: how the picture is to be turned, and when it was taken.
namespace codecs {

struct ExifInfo {
  int orientation = 1;   // 1 to 8; 1 when missing or out of range
  std::string dateTime;  // DateTimeOriginal, else DateTime, as stored; "" when neither
};

// An EXIF block as a JPEG file's APP1 segment holds it: "Exif\0\0" and a TIFF structure.
ExifInfo ReadExifBlock(std::string_view block);
// The tags of a TIFF file's first image. Only the first 64 KiB are read, as much as an EXIF block
// can hold: writers put the first directory there.
ExifInfo ReadTiffTags(std::string_view tiff);

}  // namespace codecs
