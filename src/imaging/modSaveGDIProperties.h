#pragma once

#include <cstdint>
#include <string>

#include "platform/surface/Surface.h"

namespace gdi {
struct cDIBSection;
}
namespace tk {
class PictureBox;
}

// A photo's EXIF items read from its file, and pictures saved to files in the format their name
// gives, with the items of the file the page came from.
namespace modSaveGDIProperties {

// --- Reading ---
// Items are read from JPEG and TIFF files only: a HEIF page comes out of its decoder already turned,
// and WebP and PNG pages are shown as stored.

// The orientation (1 to 8; 1 when there is none) and the date the photo was taken (DateTimeOriginal
// as stored, "YYYY:MM:DD HH:MM:SS"; without one, the file's modification time as
// "yyyy-MM-dd HH:mm:ss"). A missing file gives "" and 1.
void GetExifDateOrientation(const std::string& path, bool wantDate, bool wantOrientation, std::string& date,
                            int16_t& orientation);
// The date of GetExifDateOrientation; "" when the file does not exist.
std::string GetExifDate(const std::string& path);
// All of the file's items as one EXIF block (for SavePictureGdiPlus), their count and the position
// of the Orientation item (-1 when there is none). A missing file gives count 0 and leaves
// `orientationIndex` as it was; a file without items gives count 0.
void GetAllImageProperties(const std::string& path, std::string& items, int32_t& count, int32_t& orientationIndex);

// --- Saving ---

// Save codes.
constexpr int16_t kSaved = 0;
constexpr int16_t kSaveFailed = 1;
constexpr int16_t kReadOnly = 2;
constexpr int16_t kNotSupported = 3;  // also an existing animated GIF, which one frame would replace

// Format choices of SaveImageConverted.
constexpr int16_t kKeepFormat = 0, kToJpeg = 1, kToPng = 2, kToWebp = 3, kToBmp = 4;
// Formats of SavePictureGdiPlus; kGdiPngFast is PNG written at zlib's fastest level on every
// core, for work files read once (a video's frames).
constexpr int16_t kGdiJpeg = 0, kGdiGif = 1, kGdiPng = 2, kGdiBmp = 3, kGdiPngFast = 4;

// The name a picture is saved under in a format: the extension is that of the last path level
// only, a name without one gets the new one appended, and HEIC or HEIF always becomes ".jpg".
std::string ConvertedImageName(const std::string& path, int16_t format);
// The file whose EXIF items a page converted for extraction or creation takes: the page itself
// while pages are turned by their EXIF orientation (cfg::kExifTurnSlot "1") and the page names a file
// (an image, a converted document's or a video's frame, a file of an unpacked 7z or tar
// archive); "" otherwise, as an archive's entry names no file.
std::string ExifSourceOfPage(const std::string& page);
// SaveImageToFile under ConvertedImageName.
int16_t SaveImageConverted(tk::PictureBox& box, const std::string& path, const std::string& source,
                           bool skipOrientation, int16_t format);
// Saves the box's picture in the format its extension names (JPEG, GIF, PNG, WebP, BMP), copying
// the items of `source` ("" for none) without its Orientation when `skipOrientation`. Quality
// from cfg::kSaveQualitySlot. Shows no message: each caller tells a failure in its own words.
int16_t SaveImageToFile(tk::PictureBox& box, const std::string& path, const std::string& source, bool skipOrientation);
// Encodes in memory and replaces the file atomically (its permission bits kept).
bool SavePictureGdiPlus(const tk::PictureRef& picture, const std::string& path, const std::string& source,
                        bool skipOrientation, int32_t quality, int16_t format);
// The second JPEG writer: the section's bottom-up 24-bit rows, without metadata.
bool SaveDibAsJpeg(const gdi::cDIBSection& section, const std::string& path, int32_t quality);
// Whether the file is a GIF with more than one graphic control block; an unreadable (or too
// large) file counts as animated, so it is left alone.
bool IsAnimatedGif(const std::string& path);

}  // namespace modSaveGDIProperties
