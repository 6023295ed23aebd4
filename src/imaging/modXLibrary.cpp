/*
 * Decodes pictures and scales them bicubically, handing them out as shared read-only surfaces. A
 * load goes from bytes through the decoder, the choice of size and the screen limit to either the
 * decoded picture itself or a scaled copy, while the resizers start from the image a picture box
 * holds. A failure travels as an empty picture or null pointer, and a status, where there is one,
 * turns to done only once the picture exists. The resizers share one rounding rule, so a size
 * worked out in advance matches the copy made later.
 */
#include "imaging/modXLibrary.h"

#include <atomic>
#include <memory>
#include <new>

#include "core/modMainStart.h"
#include "core/modManageFiles.h"
#include "imaging/ImagingHooks.h"
#include "platform/Files.h"
#include "platform/gdi/Bicubic.h"
#include "platform/gdi/Blit.h"
#include "platform/toolkit/PictureBox.h"
#include "platform/toolkit/Units.h"
#include "ui/modViewerWaits.h"

namespace modXLibrary {
namespace {

// Atomic, so sessions opened on different threads still get different tokens; the first token is
// 1.
std::atomic<uint32_t> lastToken{0};

// A factor applied to a side, rounded half to even; -1 when the result is no side a surface may have.
int32_t ScaledSide(int32_t side, double factor) {
  // The range is tested while the value is still a double, since casting one that does not fit an
  // int32_t is undefined. A side of 5 at 0.5 gives 2.5 and so 2; a side of 1 at 0.5 gives 0 and so
  // -1.
  const double scaled = modMainStart::RoundHalfToEven(side * factor);
  return scaled >= 1 && scaled <= tk::kMaxSurfaceSide ? static_cast<int32_t>(scaled) : -1;
}

// Takes over the pixels and turns an empty picture into nullptr, so callers have one failure to
// test for.
tk::PictureRef Share(tk::Bitmap32&& picture) {
  if (picture.Empty()) return nullptr;
  try {
    return std::make_shared<const tk::Bitmap32>(std::move(picture));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

uint32_t GdiPlusInit(int16_t& started) {
  // A token is handed out even when the decoders do not work, so success shows in `started` and
  // not in the token.
  started = imaging::CurrentDecoders().Works() ? 1 : 0;
  return ++lastToken;
}

void GdiPlusTerminate(uint32_t /*token*/) {
  // The decoders hold nothing per session.
}

int16_t GdiPlusStarted = 0;
uint32_t GdiPlusToken = 0;

void StartGdiPlus() {
  GdiPlusStarted = 0;
  GdiPlusToken = GdiPlusInit(GdiPlusStarted);
}

void StopGdiPlus() {
  if (GdiPlusStarted != 0) GdiPlusTerminate(GdiPlusToken);
}

LoadSize GdiPlusLoadSize(int32_t imageWidth, int32_t imageHeight, double factor, int32_t width, int32_t height) {
  // One side of -1 is enough to have the size measured, and a factor above 1 overrides given
  // sizes: a 300 x 200 picture at 1.5 becomes 450 x 300 even when 100 x 100 was asked for.
  if (width != -1 && height != -1 && factor <= 1) return {width, height, false};
  if (factor <= 1) return {imageWidth, imageHeight, true};
  return {ScaledSide(imageWidth, factor), ScaledSide(imageHeight, factor), true};
}

bool GdiPlusScreenAllows(int32_t width, int32_t height, double screenWidthPixels, double screenHeightPixels) {
  // On a screen 1920 pixels wide the limit is 3072: a width of 3072 passes and 3073 is refused.
  return !(width > 1.6 * screenWidthPixels || height > 1.6 * screenHeightPixels);
}

bool GdiPlusScreenLimitApplies() {
  return modManageFiles::IsWindowsXPOrOlder() || !ui::IsWindows64(true);
}

tk::Bitmap32 DrawImageHighQuality(const tk::Bitmap32& image, int32_t width, int32_t height, uint32_t background) {
  tk::Bitmap32 sheet;
  if (!sheet.Allocate(width, height, background)) return {};
  // Equal sizes are copied pixel for pixel, without resampling.
  if (image.Width() == width && image.Height() == height) {
    gdi::BitBlt(sheet, 0, 0, width, height, image, 0, 0);
    return sheet;
  }
  // A sheet of background alone is no picture: a failed scaling fails the load.
  if (!gdi::ResizeBicubic(image, sheet, width, height)) return {};
  return sheet;
}

GdiPlusImage LoadImageGDIPlus(std::string_view bytes, int16_t& status, double factor, int32_t& width, int32_t& height,
                              uint32_t background, const codecs::Decoders& decoders) {
  // Set first, so that each early return below reports failure.
  status = kLoadFailed;
  GdiPlusImage result;
  codecs::DecodeLimits limits;
  // The decoder needs the background too, because a picture kept at its own size is never drawn
  // over a sheet here.
  limits.background = background;
  codecs::DecodedImage image = decoders.Decode(bytes, codecs::DecoderRole::GdiPlus, limits);
  if (image.status != codecs::DecodeStatus::Decoded) return result;
  const LoadSize size = GdiPlusLoadSize(image.picture.Width(), image.picture.Height(), factor, width, height);
  if (size.measured) {
    // Written before the screen limit is tested, so the caller learns the measured size even when
    // the picture is then refused.
    width = size.width;
    height = size.height;
    if (GdiPlusScreenLimitApplies() &&
        !GdiPlusScreenAllows(width, height, ui::ScreenWidthTwips() / tk::TwipsPerPixelX(),
                             ui::ScreenHeightTwips() / tk::TwipsPerPixelY()))
      return result;
  }
  // At its own size the decoded picture is moved, which spares a second full-size buffer. Only the
  // pixels leave `image`; its EXIF fields are still read below.
  result.picture = size.width == image.picture.Width() && size.height == image.picture.Height()
                       ? Share(std::move(image.picture))
                       : Share(DrawImageHighQuality(image.picture, size.width, size.height, background));
  if (!result.picture) return result;
  result.exifOrientation = image.exifOrientation;
  result.exifDateTime = std::move(image.exifDateTime);
  status = kLoadDone;
  return result;
}

tk::PictureRef LoadPictureGDIPlus(std::string_view bytes, int16_t& status, double factor, int32_t& width,
                                  int32_t& height, uint32_t background, const codecs::Decoders& decoders) {
  return LoadImageGDIPlus(bytes, status, factor, width, height, background, decoders).picture;
}

tk::PictureRef LoadPictureGDIPlus(const std::string& path, int16_t& status, double factor, int32_t& width,
                                  int32_t& height, uint32_t background) {
  std::string bytes;
  platform::ReadWholeFile(path, bytes, codecs::kMaxFileBytes);  // unreadable: no bytes, and the decode fails
  return LoadPictureGDIPlus(bytes, status, factor, width, height, background, imaging::CurrentDecoders());
}

tk::PictureRef ResizeImageToPicture(tk::PictureBox& source, int16_t& status, double fx, double fy, int32_t& width,
                                    int32_t& height, uint32_t background) {
  status = kLoadFailed;
  const tk::Bitmap32& image = source.Image();
  if (image.Empty()) return nullptr;
  // If either side is -1 both are worked out from the factors; otherwise the given sides stand and
  // the factors are ignored. An image of 301 x 200 at 0.5 becomes 150 x 100, as 150.5 rounds to
  // the even side.
  if (width == -1 || height == -1) {
    width = ScaledSide(image.Width(), fx);
    height = ScaledSide(image.Height(), fy);
  }
  // Catches the -1 of ScaledSide as well as a zero or negative side from the caller.
  if (width < 1 || height < 1) return nullptr;
  tk::PictureRef picture = Share(DrawImageHighQuality(image, width, height, background));
  if (picture) status = kLoadDone;
  return picture;
}

bool ResizePictureHQ(tk::PictureBox& source, tk::PictureBox& target, double fx, double fy) {
  int16_t started = 0;
  const uint32_t token = GdiPlusInit(started);
  if (started != 1) return false;
  int16_t status = kLoadFailed;
  // Both -1, so that the size comes from fx and fy.
  int32_t width = -1, height = -1;
  target.SetPicture(ResizeImageToPicture(source, status, fx, fy, width, height, 0xFFFFFF));
  GdiPlusTerminate(token);
  return status == kLoadDone;
}

ResizedSize ResizedSizeHQ(tk::PictureBox& source, double fx, double fy) {
  int16_t started = 0;
  // The session is opened only to learn whether the decoders work, and is closed at once.
  GdiPlusTerminate(GdiPlusInit(started));
  const tk::Bitmap32& image = source.Image();
  if (started != 1 || image.Empty()) return {};
  const int32_t width = ScaledSide(image.Width(), fx), height = ScaledSide(image.Height(), fy);
  // ScaledSide judged each side alone; SizeAllowed judges the two together.
  if (width < 1 || height < 1 || !tk::Bitmap32::SizeAllowed(width, height)) return {};
  return {width, height};
}

tk::Bitmap32 ResizePartHQ(tk::PictureBox& source, double fx, double fy, int32_t x, int32_t y, int32_t w, int32_t h) {
  const ResizedSize size = ResizedSizeHQ(source, fx, fy);
  tk::Bitmap32 part;
  // Subtracting keeps the test from overflowing, as x + w could for a large x. In a copy 100 wide,
  // a block 30 wide may start at 70 but not at 71.
  if (size.width == 0 || x < 0 || y < 0 || w < 1 || h < 1 || x > size.width - w || y > size.height - h) return part;
  const tk::Bitmap32& image = source.Image();
  // At its own size the copy is the picture itself.
  if (size.width == image.Width() && size.height == image.Height()) {
    if (part.AllocateForOverwrite(w, h)) gdi::BitBlt(part, 0, 0, w, h, image, x, y);
    return part;
  }
  // The size of the whole copy goes along with the block, because the scale follows from it and
  // not from w and h.
  gdi::ResizeBicubicPart(image, size.width, size.height, x, y, w, h, part);
  return part;
}

}  // namespace modXLibrary
