#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "platform/surface/Surface.h"

// Picture files made by the real encoders at test time (libjpeg-turbo, libpng, libwebp, libheif,
// Qt's writers), so the decoders are tested against what other programs write.
namespace pictest {

// A w x h picture of smooth colour ramps with a dark square in its top-left quarter, so turns and
// mirrors show; with `alpha`, the right half is fully transparent and the bottom-left quarter half.
QImage Sample(int width, int height, bool alpha = false);

// The image in the 3-3-2 palette of our palette PNG and GIF files.
QImage Quantized(const QImage& image);

struct JpegOptions {
  int quality = 92;
  bool progressive = false;
  bool grey = false;
  bool cmyk = false;        // Adobe's inverted CMYK
  int exifOrientation = 0;  // an EXIF block with this orientation when not 0
  std::string exifBlock;    // else this block as the APP1 segment, when not empty
  int restartRows = 0;      // a restart marker every this many MCU rows, when not 0
};
// An EXIF block of a photo: a camera make, the orientation (none when 0) and a DateTimeOriginal
// (none when empty), big-endian.
std::string PhotoExifBlock(int orientation, const std::string& dateTimeOriginal);
std::string Jpeg(const QImage& image, const JpegOptions& options = {});
// `jpeg` with a frame header that declares width x height in front of its own picture's data.
std::string JpegDeclaring(std::string jpeg, int width, int height);
// A grey JPEG of any size, written one row at a time (no picture in memory).
std::string LargeGreyJpeg(int width, int height);

struct PngOptions {
  bool sixteenBit = false;
  bool palette = false;
  bool interlaced = false;
};
std::string Png(const QImage& image, const PngOptions& options = {});
// A palette PNG of `bitDepth` (1, 2, 4 or 8) bits a pixel from an Indexed8 image and its colours.
std::string PalettePng(const QImage& indexed, int bitDepth);
// An RGB PNG of any size, written one row at a time.
std::string LargePng(int width, int height);
// A PNG header declaring width x height, followed by a few bytes of image data only.
std::string PngHeaderOnly(int width, int height);
// A 16 x 12 PNG's signature and header, then a chunk of `type` that declares `length` bytes and
// holds 16: 57 bytes in all.
std::string PngChunkDeclaring(const std::string& type, uint32_t length);
// `png` with a chunk of `type` holding `data` right after its header chunk.
std::string PngWithChunk(const std::string& png, const std::string& type, const std::string& data);

// Through Qt's writers; a TIFF orientation (3, 6 or 8) is written as the file's Orientation tag.
std::string QtEncoded(const QImage& image, const char* format, int tiffOrientation = 0);
// A TIFF of one RGB page per image, written by libtiff.
std::string MultiPageTiff(const std::vector<QImage>& pages);
// Qt writes no GIF: ours has a 256-colour 3-3-2 palette (or, for Indexed8 frames, the first
// frame's colours in the smallest table that holds them) and one image block per frame; as an
// `animation`, the looping extension and a graphic control block before each frame.
std::string Gif(const std::vector<QImage>& frames, bool animation = false);

std::string Webp(const QImage& image, bool lossless);
std::string AnimatedWebp(const std::vector<QImage>& frames);

enum class HeifCodec { Hevc, Av1 };
// Empty when libheif lacks the encoder. `containerOrientation` (1 to 8) is written as the
// container's rotation and mirror; `exifOrientation` as an EXIF block.
std::string Heif(const QImage& image, HeifCodec codec, int containerOrientation = 1, int exifOrientation = 0);
// Whether libheif can decode HEVC (its decoder plugin is a separate package).
bool HeifHevcDecoderPresent();

// The mean absolute difference per channel between a decoded picture (0x00RRGGBB rows) and an
// image, both of the same size; `background` under the image's transparent parts.
double MeanDifference(const std::vector<uint32_t>& pixels, const QImage& image, uint32_t background = 0xFFFFFF);

// Replaces the 32-bit big-endian value at `offsetAfter` bytes after every occurrence of `marker`
// (e.g. a box type).
void PatchBigEndian(std::string& bytes, const std::string& marker, size_t offsetAfter, uint32_t value);

// A picture as the program's surfaces hold it (0x00RRGGBB).
tk::Bitmap32 SurfaceOf(const QImage& image);
// What ffprobe, a reader of its own, prints of a file's frames (-show_frames).
std::string ProbeFrames(const std::string& path);
// A tag's value in ProbeFrames' text, without the blanks numbers are padded with; "" when absent.
std::string ProbedTag(const std::string& probed, const std::string& tag);
// The luminance quantisation table of a JPEG's bytes; empty when it has none.
std::vector<int> JpegLuminanceTable(const std::string& jpeg);

// One small file per format the decoders read, named by what it is ("seed.jpg", ...).
std::vector<std::pair<std::string, std::string>> SeedFiles();

}  // namespace pictest
