#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/surface/Surface.h"

// Picture files to surfaces. The entry is a pure function of the file's bytes, a decoder role and
// limits: it touches no toolkit object and keeps nothing but what is set once at first use, so it
// may run on any thread, several calls at once.
//
// Every decoder is bounded before pixel memory is taken: a declared size that exceeds the surface
// limits is reduced while decoding where the format allows (JPEG by DCT scaling, WebP by its
// scaler, PNG a row at a time), else decoded whole at its own depth and reduced, a band of rows at a
// time, when the whole fits the working limit, else refused.
// Damaged, truncated, hostile or unknown content gives Failed, never a crash or a hang. Once the
// program's end is asked for, or the lane's job that decodes is cancelled (platform::StopAsked), a
// decode gives up between its rows or bands of rows: Failed too, so no thread holds the end or its
// lane's exit back for a picture nobody will see. A HEIF decode, whose library starts threads of its
// own, does not begin then.
namespace codecs {

// The decoders of the system the program was designed for, by the content each reads. Within a
// role the content picks the decoder, never a file name; content a role does not read fails.
enum class DecoderRole {
  WebP,              // WebP only
  ImagingComponent,  // HEIF, HEIC, AVIF, and JPEG, PNG, GIF, BMP, TIFF, ICO, WebP
  GdiPlus,           // JPEG, PNG, GIF, BMP, TIFF, ICO
  SystemPicture,     // BMP, JPEG, GIF, ICO, CUR
  ShellThumbnail,    // GdiPlus's formats, at most DecodeLimits::thumbnailSide on the longest side
};

enum class DecodeStatus {
  Decoded,
  Failed,
  LibraryMissing,  // the WebP role's library could not be called (only a stand-in answers this)
};

// The most a decoder may take for a whole picture before reducing it (also Qt's allocation limit).
constexpr int64_t kWorkingBytes = int64_t{1} << 30;
// The most of a file that is read to decode it (the page readers' cap).
constexpr uint64_t kMaxFileBytes = uint64_t{256} << 20;

struct DecodeLimits {
  int maxSide = tk::kMaxSurfaceSide;
  int64_t maxPixels = tk::kMaxSurfacePixels;
  int64_t workingBytes = kWorkingBytes;
  // Scans of a progressive JPEG; more means a file built to keep the decoder busy.
  int maxProgressiveScans = 1000;
  // What transparent parts are shown over (0x00RRGGBB).
  uint32_t background = 0xFFFFFF;
  // ShellThumbnail: the longest side asked for; a smaller picture keeps its size.
  int thumbnailSide = 0;
};

struct DecodedImage {
  DecodeStatus status = DecodeStatus::Failed;
  tk::Bitmap32 picture;  // 0x00RRGGBB; empty unless Decoded
  // The size the file declares (after the container's own turn for HEIF).
  int sourceWidth = 0, sourceHeight = 0;
  bool reduced = false;  // smaller than declared: the limits or the thumbnail size
  // The file ended before its last row: the rows past what it holds were filled, not decoded.
  bool dataEnded = false;
  // The EXIF orientation (1 to 8) still to be applied; 1 when there is none, and for HEIF, which
  // comes out already turned by its container.
  int exifOrientation = 1;
  // EXIF DateTimeOriginal, else DateTime, as stored ("YYYY:MM:DD HH:MM:SS"); "" when none.
  std::string exifDateTime;
};

// Decodes the first frame (page, image of an icon) of a picture file's bytes.
DecodedImage Decode(std::string_view bytes, DecoderRole role, const DecodeLimits& limits = {});

// One frame of a picture file with its transparency, as premultiplied 0xAARRGGBB pixels.
struct DecodedFrame {
  DecodeStatus status = DecodeStatus::Failed;
  // Pages of a TIFF, frames of a GIF or animated WebP, 1 for a still picture and for the primary
  // image of a HEIF file; 0 when the file could not be read at all. Set even when the frame asked
  // for is beyond the last.
  int frameCount = 0;
  tk::Bitmap32 premultiplied;  // empty unless Decoded
};

// Decodes frame `frame` (from 0) of the bytes: JPEG, PNG, GIF, BMP, TIFF, ICO, WebP, HEIF, HEIC
// and AVIF. A frame larger than the limits is reduced where the reader can, else refused.
DecodedFrame DecodeFrame(std::string_view bytes, int frame, const DecodeLimits& limits = {});

// The decoders the program's code calls, replaceable so tests can take a library away or watch
// which roles are asked. The default object is the real layer.
class Decoders {
 public:
  virtual ~Decoders() = default;
  virtual DecodedImage Decode(std::string_view bytes, DecoderRole role, const DecodeLimits& limits) const {
    return codecs::Decode(bytes, role, limits);
  }
  virtual DecodedFrame DecodeFrame(std::string_view bytes, int frame, const DecodeLimits& limits) const {
    return codecs::DecodeFrame(bytes, frame, limits);
  }
  // Whether the layer can decode at all.
  virtual bool Works() const;
};

}  // namespace codecs
