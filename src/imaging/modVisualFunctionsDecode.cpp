// The decoder chain and its adapters over picture boxes.
#include <memory>
#include <new>

#include "imaging/CMemDC.h"
#include "imaging/ImagingHooks.h"
#include "imaging/cThumbnailGenerator.h"
#include "imaging/cWICImage.h"
#include "imaging/modVisualFunctions.h"
#include "imaging/modXLibrary.h"
#include "platform/EndRequest.h"
#include "platform/Files.h"
#include "platform/codecs/Exif.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/Units.h"

namespace modVisualFunctions {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

bool TakePicture(tk::Bitmap32&& picture, DecodeRoad road, DecodedFile& out) {
  try {
    out.picture = std::make_shared<const tk::Bitmap32>(std::move(picture));
  } catch (const std::bad_alloc&) {
    return false;
  }
  out.code = kDecoded;
  out.road = road;
  return true;
}

bool Take(codecs::DecodedImage&& image, DecodeRoad road, DecodedFile& out) {
  if (image.status != codecs::DecodeStatus::Decoded || !TakePicture(std::move(image.picture), road, out)) return false;
  out.exifOrientation = image.exifOrientation;
  out.exifDateTime = std::move(image.exifDateTime);
  return true;
}

// The EXIF tags of a file whose picture came from a road that reads none: they turn it later.
void TakeExif(std::string_view bytes, DecodedFile& out) {
  codecs::ExifInfo exif = codecs::ReadExifBlock(codecs::ExifBlockOf(bytes));
  out.exifOrientation = exif.orientation;
  out.exifDateTime = std::move(exif.dateTime);
}

// The imaging component's road: a new cWICImage for each attempt, its first frame drawn at its own
// size over white, as the box it is drawn into is filled first.
bool ImagingComponentAttempt(std::string_view bytes, const codecs::Decoders& decoders, DecodedFile& out) {
  imaging::cWICImage image(decoders);
  if (!image.OpenBytes(bytes, 0)) return false;
  tk::Bitmap32 page;
  if (!page.Allocate(image.ImageWidth(), image.ImageHeight(), kWhite)) return false;
  image.Render(page, 0, 0, image.ImageWidth(), image.ImageHeight());
  if (!TakePicture(std::move(page), DecodeRoad::ImagingComponent, out)) return false;
  TakeExif(bytes, out);
  return true;
}

// The shell's road: a new cThumbnailGenerator asked for `size` pixels both ways; its memory
// surface painted whole into a picture of its size.
bool ThumbnailAttempt(std::string_view bytes, const std::string& path, int32_t size, DecodedFile& out) {
  imaging::cThumbnailGenerator generator;
  generator.DesiredWidth = size;
  generator.DesiredHeight = size;
  generator.FileName = path;
  generator.FileBytes = bytes;
  generator.Options = 0;
  imaging::CMemDC thumbnail;
  if (!generator.GetThumbnail(thumbnail)) return false;
  const tk::PictureRef picture = thumbnail.Picture(0, 0, -1, -1);
  if (!picture) return false;
  out.picture = picture;
  out.code = kDecoded;
  out.road = DecodeRoad::Thumbnail;
  TakeExif(bytes, out);
  return true;
}

// One attempt of the GDI+ road: its result replaces the target's picture, a failure empties it.
bool GdiPlusAttempt(std::string_view bytes, int16_t& status, double factor, const codecs::Decoders& decoders,
                    DecodedFile& out) {
  int32_t width = -1, height = -1;
  modXLibrary::GdiPlusImage image =
      modXLibrary::LoadImageGDIPlus(bytes, status, factor, width, height, kWhite, decoders);
  out.targetEmptied = !image.picture;
  if (!image.picture) return false;
  out.picture = std::move(image.picture);
  out.road = DecodeRoad::GdiPlus;
  out.exifOrientation = image.exifOrientation;
  out.exifDateTime = std::move(image.exifDateTime);
  return true;
}

// Unreadable, or given up for the program's end: no bytes, and every decoder fails.
void ReadFile(const std::string& path, std::string& bytes) {
  platform::ReadWholeFile(path, bytes, codecs::kMaxFileBytes, platform::EndRequested);
}

}  // namespace

DecodedFile DecodeImageFile(std::string_view bytes, const std::string& extension, bool gdiPlusStarted,
                            const codecs::Decoders& decoders) {
  using codecs::DecoderRole;
  DecodedFile out;
  int16_t status = 0;
  if (extension == "webp") {
    codecs::DecodedImage image = decoders.Decode(bytes, DecoderRole::WebP, {});
    // A library that cannot be called ends the chain: nothing else is tried.
    if (image.status == codecs::DecodeStatus::LibraryMissing) {
      out.code = kWebpLibraryMissing;
      return out;
    }
    Take(std::move(image), DecodeRoad::WebP, out);
  }
  if (extension == "heic" || extension == "heif" || (extension == "webp" && out.code != kDecoded))
    ImagingComponentAttempt(bytes, decoders, out);
  if (out.code == kDecoded) return out;

  if (gdiPlusStarted && GdiPlusAttempt(bytes, status, 0, decoders, out)) {
    out.code = kDecoded;
    return out;
  }
  if (extension != "tif" && extension != "png") {
    // The system loader raises an error on what it cannot read, which ends the chain; the code is
    // then the failed GDI+ road's status, or 1.
    if (!Take(decoders.Decode(bytes, DecoderRole::SystemPicture, {}), DecodeRoad::SystemPicture, out))
      out.code = status != 0 ? status : kDecodeFailed;
    return out;
  }
  // Retries at smaller factors load at the picture's own size all the same.
  for (double factor : {0.5, 0.3}) {
    if (GdiPlusAttempt(bytes, status, factor, decoders, out)) {
      out.code = kDecoded;
      return out;
    }
  }
  out.targetEmptied = true;
  out.code = kDecodeFailed;
  ImagingComponentAttempt(bytes, decoders, out);
  return out;
}

DecodedFile DecodeThumbnailFile(std::string_view bytes, const std::string& path, const std::string& extension,
                                int32_t size, bool gdiPlusStarted, const codecs::Decoders& decoders) {
  if (extension != "heic" && extension != "webp" && extension != "heif") {
    DecodedFile out;
    if (ThumbnailAttempt(bytes, path, size, out)) return out;
  }
  return DecodeImageFile(bytes, extension, gdiPlusStarted, decoders);
}

void ShowDecodedFile(tk::PictureBox& target, const DecodedFile& decoded) {
  if (decoded.code != kDecoded || !decoded.picture) {
    if (decoded.targetEmptied) target.SetPicture(nullptr);
    return;
  }
  if (decoded.road == DecodeRoad::WebP || decoded.road == DecodeRoad::ImagingComponent) {
    target.SetPicture(nullptr);
    target.SetScaleMode(tk::vbPixels);
    target.SetWidth(decoded.picture->Width() * tk::TwipsPerPixelX());
    target.SetHeight(decoded.picture->Height() * tk::TwipsPerPixelY());
  }
  target.SetPicture(decoded.picture);
}

int16_t LoadImageFileToPicture(tk::PictureBox& target, const std::string& path, const std::string& extension) {
  std::string bytes;
  ReadFile(path, bytes);
  DecodedFile decoded = DecodeImageFile(bytes, extension, modXLibrary::GdiPlusStarted == 1, imaging::CurrentDecoders());
  ShowDecodedFile(target, decoded);
  return decoded.code;
}

int16_t LoadThumbnailToPicture(tk::PictureBox& target, const std::string& path, const std::string& extension,
                               int32_t size) {
  std::string bytes;
  ReadFile(path, bytes);
  DecodedFile decoded =
      DecodeThumbnailFile(bytes, path, extension, size, modXLibrary::GdiPlusStarted == 1, imaging::CurrentDecoders());
  ShowDecodedFile(target, decoded);
  return decoded.code;
}

bool IsPictureInvalid(tk::PictureBox& box) {
  if (box.Image().Empty()) return true;
  box.SetPicture(box.ImagePicture());
  return false;
}

}  // namespace modVisualFunctions
