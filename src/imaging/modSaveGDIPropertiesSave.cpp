// Saving pictures: the name for a format, the encoder by extension, the source's items copied, and
// every file replaced atomically.
#include <algorithm>
#include <string_view>

#include "core/ConfigAccess.h"
#include "core/ConfigSlotNames.h"
#include "core/modMainStart.h"
#include "core/modMainStartState.h"
#include "core/modManageFiles.h"
#include "imaging/modSaveGDIProperties.h"
#include "platform/Files.h"
#include "platform/TextEncoding.h"
#include "platform/codecs/Codecs.h"
#include "platform/codecs/Encoders.h"
#include "platform/codecs/Exif.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/Pictures.h"
#include "platform/toolkit/PictureBox.h"

namespace modSaveGDIProperties {
namespace {

// The modMainStart::ArchiveKind whose pages count as files of their own even while the open mode
// is Archive; ExifSourceOfPage tests for it.
constexpr int16_t kUnpackedArchive = 3;

// The extension of the last path level in lower case, and where it begins ("" and npos without one).
struct NameParts {
  std::string extension;
  size_t dot = std::string::npos;
};
// Both kinds of slash end a folder name, so the dot in "a.b/page" is not taken for an extension.
// "page." gives an empty extension but a valid `dot`, so a new extension replaces the bare dot
// instead of following it.
NameParts SplitName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return {platform::LowerCase1252(path.substr(dot + 1)), dot};
}

bool IsJpegExtension(const std::string& e) {
  return e == "jpg" || e == "jpeg" || e == "jpe" || e == "jfif";
}

// "0" 90, "1" 95, "2" 100; anything else the usual 90 rather than a ruined picture.
int32_t Quality() {
  if (cfg::Is(cfg::kSaveQualitySlot, 1)) return 95;
  if (cfg::Is(cfg::kSaveQualitySlot, 2)) return 100;
  return 90;
}

// The items of `source` to write, without Orientation when asked.
std::string ItemsToCopy(const std::string& source, bool skipOrientation) {
  if (source.empty()) return {};
  std::string items;
  int32_t count = 0, orientationIndex = -1;
  GetAllImageProperties(source, items, count, orientationIndex);
  // A missing source and one without items both end here: the picture is then saved without
  // metadata, which is no failure.
  if (count == 0) return {};
  if (skipOrientation && orientationIndex >= 0) return codecs::ExifWithoutOrientation(items);
  return items;
}

// The items are in memory before the file is replaced, so `source` may be the very file at `path`.
// A failed encode stops at the && and leaves an existing file as it was.
bool EncodeAndWrite(const tk::Bitmap32& picture, codecs::EncodeFormat format, const std::string& path,
                    const std::string& source, bool skipOrientation, int32_t quality, bool fast = false) {
  const std::string items = ItemsToCopy(source, skipOrientation);
  std::string bytes;
  codecs::EncodeOptions options;
  // Callers may pass any number: 120 is encoded as 100 and -5 as 0.
  options.quality = std::clamp(quality, 0, 100);
  options.exif = items;
  options.pngFast = fast;
  return codecs::Encode(picture, format, options, bytes) && platform::WriteFileAtomic(path, bytes);
}

int16_t Outcome(bool saved) {
  return saved ? kSaved : kSaveFailed;
}

// Picks the writer by `e`, which must already be in lower case. JPEG and BMP have a second writer
// for when the first fails; GIF, PNG and WebP fail at once.
int16_t SaveByExtension(tk::PictureBox& box, const std::string& path, const std::string& e, const std::string& source,
                        bool skipOrientation) {
  const int32_t quality = Quality();
  const tk::PictureRef& picture = box.Picture();
  if (IsJpegExtension(e)) {
    if (SavePictureGdiPlus(picture, path, source, skipOrientation, quality, kGdiJpeg)) return kSaved;
    // The second try writes the pixels alone, so a JPEG saved this way carries none of the
    // source's items. The null test matters here too, as a box without a picture also fails the
    // first try.
    gdi::cDIBSection section;
    return Outcome(picture && section.FromSurface(*picture) && SaveDibAsJpeg(section, path, quality));
  }
  if (e == "gif") {
    // Asked about the file now at `path`, so it has to come before the write that would replace
    // it.
    if (IsAnimatedGif(path)) return kNotSupported;
    return Outcome(SavePictureGdiPlus(picture, path, source, skipOrientation, quality, kGdiGif));
  }
  if (e == "png") return Outcome(SavePictureGdiPlus(picture, path, source, skipOrientation, quality, kGdiPng));
  if (e == "webp") {
    // What the box shows: its drawn image, the size of its inner area.
    const tk::Bitmap32 shown = box.Image();
    return Outcome(EncodeAndWrite(shown, codecs::EncodeFormat::WebP, path, source, skipOrientation, quality));
  }
  if (e == "bmp") {
    if (SavePictureGdiPlus(picture, path, source, skipOrientation, quality, kGdiBmp)) return kSaved;
    // The system's picture saver, our BMP writer.
    return Outcome(picture && gdi::SavePicture(*picture, path));
  }
  // An unknown extension, or none at all, ends here with nothing written.
  return kNotSupported;
}

}  // namespace

// "scan.heic" becomes "scan.jpg" even when PNG was asked for, since that test comes first.
// "photo.jpe" stays as it is for JPEG, and "Photo.PNG" keeps its capitals for PNG because the
// comparison is made in lower case.
std::string ConvertedImageName(const std::string& path, int16_t format) {
  const NameParts name = SplitName(path);
  const std::string& e = name.extension;
  std::string extension;
  if (e == "heic" || e == "heif")
    extension = ".jpg";
  else if (format == kToJpeg && !IsJpegExtension(e))
    extension = ".jpg";
  else if (format == kToPng && e != "png")
    extension = ".png";
  else if (format == kToWebp && e != "webp")
    extension = ".webp";
  else if (format == kToBmp && e != "bmp")
    extension = ".bmp";
  if (extension.empty()) return path;
  // Without a dot `name.dot` is npos and substr takes the whole path, so "page" becomes
  // "page.png".
  return path.substr(0, name.dot) + extension;
}

std::string ExifSourceOfPage(const std::string& page) {
  if (!cfg::Flag(cfg::kExifTurnSlot)) return "";
  const bool namesFile =
      modMainStart::OpenMode != modMainStart::OpenModes::Archive || modMainStart::ArchiveKind == kUnpackedArchive;
  return namesFile ? page : "";
}

int16_t SaveImageConverted(tk::PictureBox& box, const std::string& path, const std::string& source,
                           bool skipOrientation, int16_t format) {
  return SaveImageToFile(box, ConvertedImageName(path, format), source, skipOrientation);
}

int16_t SaveImageToFile(tk::PictureBox& box, const std::string& path, const std::string& source, bool skipOrientation) {
  // Tested before the format, so a read-only file with an unsupported extension gives kReadOnly,
  // not kNotSupported.
  if (modManageFiles::IsReadOnlyFile(path)) return kReadOnly;
  // Only a lack of memory is turned into a save code; other exceptions pass on to the caller.
  try {
    return SaveByExtension(box, path, SplitName(path).extension, source, skipOrientation);
  } catch (const std::bad_alloc&) {
    return kSaveFailed;
  }
}

bool SavePictureGdiPlus(const tk::PictureRef& picture, const std::string& path, const std::string& source,
                        bool skipOrientation, int32_t quality, int16_t format) {
  if (!picture) return false;
  codecs::EncodeFormat encoder;
  switch (format) {
    case kGdiJpeg:
      encoder = codecs::EncodeFormat::Jpeg;
      break;
    case kGdiGif:
      encoder = codecs::EncodeFormat::Gif;
      break;
    case kGdiPng:
    // Both PNG formats share one encoder; they part at the return below, where only kGdiPngFast
    // sets the fast flag.
    case kGdiPngFast:
      encoder = codecs::EncodeFormat::Png;
      break;
    case kGdiBmp:
      encoder = codecs::EncodeFormat::Bmp;
      break;
    // An unknown format returns before anything is read or written, so `encoder` is set on every
    // path that goes on.
    default:
      return false;
  }
  return EncodeAndWrite(*picture, encoder, path, source, skipOrientation, quality, format == kGdiPngFast);
}

// Encodes straight from the section's rows, with no bitmap made in between; the file is touched
// only once the whole JPEG is in `bytes`.
bool SaveDibAsJpeg(const gdi::cDIBSection& section, const std::string& path, int32_t quality) {
  std::string bytes;
  return codecs::EncodeJpegBottomUpBgr(section.bytes.data(), section.width, section.height, section.stride,
                                       std::clamp(quality, 0, 100), bytes) &&
         platform::WriteFileAtomic(path, bytes);
}

bool IsAnimatedGif(const std::string& path) {
  if (path.empty() || !modManageFiles::IsExistingFile(path)) return false;
  std::string bytes;
  const platform::ReadStatus status = platform::ReadWholeFile(path, bytes, codecs::kMaxFileBytes);
  // The file can vanish between the test above and this read; then, as there, no animation is left
  // to protect.
  if (status == platform::ReadStatus::NotFound) return false;
  if (status != platform::ReadStatus::Ok) return true;
  // The length is given because the pattern begins with a zero byte, at which a plain C string
  // would end, leaving an empty view that matches everywhere.
  constexpr std::string_view kControlBlock{"\0\x21\xF9", 3};
  const size_t first = bytes.find(kControlBlock);
  if (bytes.compare(0, 3, "GIF") != 0 || first == std::string::npos) return false;
  // The search goes on behind the first match, so one block is never counted twice: found at 780,
  // it resumes at 783.
  return bytes.find(kControlBlock, first + kControlBlock.size()) != std::string::npos;
}

}  // namespace modSaveGDIProperties
