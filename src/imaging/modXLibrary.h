#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/codecs/Codecs.h"
#include "platform/surface/Surface.h"

namespace tk {
class PictureBox;
}

// The high-quality loader and resizer: starting the decoders, decoding a file at its own or an
// enlarged size over a background, and a bicubic copy of what a picture box holds.
namespace modXLibrary {

// Load statuses.
constexpr int16_t kLoadFailed = 1;
constexpr int16_t kLoadDone = 2;

// Starts a session of the decoders: `started` becomes 1 when they work, else 0. The token goes back
// to GdiPlusTerminate; sessions nest.
uint32_t GdiPlusInit(int16_t& started);
void GdiPlusTerminate(uint32_t token);

// The decoders for the whole process: 1 when StartGdiPlus found them working, 0 otherwise (the
// decoder chain then skips their road). The token is handed back by StopGdiPlus.
extern int16_t GdiPlusStarted;
extern uint32_t GdiPlusToken;
// Once at start, after the run's temporary folder is made; StopGdiPlus when the main window closes.
void StartGdiPlus();
void StopGdiPlus();

// The size a picture of imageWidth x imageHeight is loaded at. Given sizes (neither -1) stand when
// the factor is 1 or less; otherwise the picture's own size, times a factor above 1 (rounded half
// to even). `measured` tells the second case.
struct LoadSize {
  int32_t width = 0, height = 0;
  bool measured = false;
};
LoadSize GdiPlusLoadSize(int32_t imageWidth, int32_t imageHeight, double factor, int32_t width, int32_t height);

// The memory guard of 32-bit processes: a measured size more than 1.6 times the screen's (in
// pixels) on either side is refused; equal passes.
bool GdiPlusScreenAllows(int32_t width, int32_t height, double screenWidthPixels, double screenHeightPixels);
// Whether that guard applies to this process (an old system or a 32-bit process; never on ours).
bool GdiPlusScreenLimitApplies();

// The picture drawn with high-quality bicubic scaling over a width x height sheet of the background
// colour; empty when the size is refused.
tk::Bitmap32 DrawImageHighQuality(const tk::Bitmap32& image, int32_t width, int32_t height, uint32_t background);

// A picture loaded by LoadImageGDIPlus, with what its EXIF block says.
struct GdiPlusImage {
  tk::PictureRef picture;
  int exifOrientation = 1;
  std::string exifDateTime;
};
GdiPlusImage LoadImageGDIPlus(std::string_view bytes, int16_t& status, double factor, int32_t& width, int32_t& height,
                              uint32_t background, const codecs::Decoders& decoders);

// Decodes a file's bytes (the GDI+ decoder role) at the size GdiPlusLoadSize gives, transparent
// parts over `background`. status: kLoadDone with the picture, else kLoadFailed and nullptr.
// `width` and `height` are overwritten with the size used when it was measured.
tk::PictureRef LoadPictureGDIPlus(std::string_view bytes, int16_t& status, double factor, int32_t& width,
                                  int32_t& height, uint32_t background, const codecs::Decoders& decoders);
// The same for a file (read up to the page-size cap).
tk::PictureRef LoadPictureGDIPlus(const std::string& path, int16_t& status, double factor, int32_t& width,
                                  int32_t& height, uint32_t background);

// A bicubic copy of the source box's drawn image at round(w * fx) x round(h * fy) (halves to
// even), any factor, over white. status: kLoadDone or kLoadFailed.
tk::PictureRef ResizeImageToPicture(tk::PictureBox& source, int16_t& status, double fx, double fy, int32_t& width,
                                    int32_t& height, uint32_t background);
// Puts that copy into the target box. True when it holds it; on a failed resize the target is
// cleared, and when the decoders do not work it is left untouched.
bool ResizePictureHQ(tk::PictureBox& source, tk::PictureBox& target, double fx, double fy);

// The size of the copy ResizePictureHQ makes of the source box at fx, fy; 0 x 0 where it makes
// none (the decoders do not work, the box is empty, or the copy could be no surface).
struct ResizedSize {
  int32_t width = 0, height = 0;
};
ResizedSize ResizedSizeHQ(tk::PictureBox& source, double fx, double fy);
// The w x h block at (x, y) of that copy, with the copy's pixels, made without the rest; empty
// where ResizePictureHQ would make no copy or the block leaves it.
tk::Bitmap32 ResizePartHQ(tk::PictureBox& source, double fx, double fy, int32_t x, int32_t y, int32_t w, int32_t h);

}  // namespace modXLibrary
