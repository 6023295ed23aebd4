// JPEG through libjpeg-turbo: DCT scaling for oversized pages and thumbnails, a cap on the scans of
// progressive files, a memory ceiling, and the EXIF block kept while decoding.
#include <QImage>
#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE and size_t first

#include <jpeglib.h>

#include "platform/WorkPool.h"
#include "platform/codecs/CodecsInternal.h"
#include "platform/codecs/Exif.h"

namespace codecs::detail {
namespace {

// libjpeg reports errors through a callback that must not return: it jumps back to Run. No C++
// object lives in the frames it jumps over.
struct Session {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  jpeg_progress_mgr progress{};
  jmp_buf jump{};
  int maxScans = 0;
};

Session& SessionOf(j_common_ptr info) {
  return *reinterpret_cast<Session*>(reinterpret_cast<char*>(info) - offsetof(Session, info));
}

[[noreturn]] void OnError(j_common_ptr info) {
  std::longjmp(SessionOf(info).jump, 1);
}

// Warnings (a truncated file, corrupt data) are not errors: libjpeg decodes what it can, as the
// design's decoders show such a file.
void OnMessage(j_common_ptr /*info*/, int /*level*/) {}

void OnProgress(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > SessionOf(info).maxScans) OnError(info);
}

// The largest DCT scale (1, 1/2, 1/4, 1/8) whose output fits the limits; for a thumbnail the
// smallest whose longest side still covers the side asked. 0 when none fits.
unsigned ChooseDenominator(const jpeg_decompress_struct& info, const DecodeLimits& limits, bool thumbnail) {
  unsigned chosen = 0;
  for (unsigned denom : {1u, 2u, 4u, 8u}) {
    const int64_t w = (int64_t{info.image_width} + denom - 1) / denom;
    const int64_t h = (int64_t{info.image_height} + denom - 1) / denom;
    if (!Fits(w, h, limits)) continue;
    if (chosen != 0 && !(thumbnail && std::max(w, h) >= limits.thumbnailSide)) break;
    chosen = denom;
    if (!thumbnail || limits.thumbnailSide <= 0) break;
  }
  return chosen;
}

// CMYK as Adobe writes it (inverted) or plain, to 0x00RRGGBB.
void CmykRow(const JSAMPLE* in, uint32_t* out, int width, bool inverted) {
  for (int x = 0; x < width; ++x, in += 4) {
    uint32_t c = in[0], m = in[1], y = in[2], k = in[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    out[x] = ((c * k + 127) / 255) << 16 | ((m * k + 127) / 255) << 8 | (y * k + 127) / 255;
  }
}

// Whether the scan's data has run into a marker other than a restart (the end of the file among
// them): libjpeg decodes every block after it as blank, and no restart resumes the data.
bool DataEnded(const jpeg_decompress_struct& info) {
  const int marker = info.unread_marker;
  return marker != 0 && (marker < JPEG_RST0 || marker > JPEG_RST0 + 7);
}

// Whether every pixel of a row is the same.
bool OneColour(const uint32_t* row, int width) {
  return std::all_of(row, row + width, [first = row[0]](uint32_t pixel) { return pixel == first; });
}

// The steps between the jump target and the end; only C calls and plain data in here.
constexpr int kRowsPerRead = 16;

bool Run(Session& s, std::string_view bytes, const DecodeLimits& limits, bool thumbnail, DecodedImage& out) {
  if (setjmp(s.jump) != 0) return false;
  jpeg_mem_src(&s.info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_save_markers(&s.info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&s.info, TRUE);
  out.sourceWidth = static_cast<int>(s.info.image_width);
  out.sourceHeight = static_cast<int>(s.info.image_height);
  const unsigned denom = ChooseDenominator(s.info, limits, thumbnail);
  if (denom == 0) return false;
  s.info.scale_num = 1;
  s.info.scale_denom = denom;
  const bool cmyk = s.info.jpeg_color_space == JCS_CMYK || s.info.jpeg_color_space == JCS_YCCK;
  s.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  // A file of one scan that ends early comes out row by row as blank blocks: once past the rows
  // its data reaches, the rest is one colour and is filled at once instead of decoded.
  const bool oneScan = !jpeg_has_multiple_scans(&s.info);
  jpeg_start_decompress(&s.info);
  const int width = static_cast<int>(s.info.output_width), height = static_cast<int>(s.info.output_height);
  const int rowsPerImcu = s.info.max_v_samp_factor * s.info.min_DCT_scaled_size;
  int blankFrom = -1;  // a row past the blocks that hold data, once the source has run out
  if (!out.picture.AllocateForOverwrite(width, height)) return false;
  uint32_t* const pixels = out.picture.Data();  // the surface is new: its own, no copy to make
  JSAMPARRAY cmykRow =
      cmyk ? (*s.info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&s.info), JPOOL_IMAGE, width * 4, 1) : nullptr;
  while (s.info.output_scanline < s.info.output_height) {
    if (platform::StopAsked()) return false;
    const int y = static_cast<int>(s.info.output_scanline);
    uint32_t* row = pixels + static_cast<size_t>(y) * width;
    if (cmyk) {
      if (jpeg_read_scanlines(&s.info, cmykRow, 1) != 1) return false;
      CmykRow(cmykRow[0], row, width, s.info.saw_Adobe_marker);
    } else {
      // Several rows a call: the library's row groups come out without a copy through its own buffer.
      JSAMPROW targets[kRowsPerRead];
      const int rows = std::min(kRowsPerRead, height - y);
      for (int k = 0; k < rows; ++k) targets[k] = reinterpret_cast<JSAMPROW>(row + static_cast<size_t>(k) * width);
      const auto read = static_cast<int>(jpeg_read_scanlines(&s.info, targets, static_cast<JDIMENSION>(rows)));
      if (read == 0) return false;
      // libjpeg fills the spare byte with 0xFF; ours is 0.
      const size_t count = static_cast<size_t>(read) * width;
      for (size_t x = 0; x < count; ++x) row[x] &= 0x00FFFFFFu;
    }
    if (!oneScan || !DataEnded(s.info)) continue;
    const int done = static_cast<int>(s.info.output_scanline);
    // The data may end in the row being read ahead, which smoothing blends into its neighbours.
    if (blankFrom < 0) blankFrom = done + 3 * rowsPerImcu;
    if (done >= height || done < blankFrom) continue;
    const uint32_t* last = pixels + static_cast<size_t>(done - 1) * width;
    if (!OneColour(last, width)) {
      blankFrom = done + rowsPerImcu;
      continue;
    }
    std::fill(pixels + static_cast<size_t>(done) * width, pixels + out.picture.PixelCount(), last[0]);
    out.dataEnded = true;
    break;
  }
  out.reduced = denom != 1;
  for (jpeg_saved_marker_ptr marker = s.info.marker_list; marker != nullptr; marker = marker->next) {
    const std::string_view block(reinterpret_cast<const char*>(marker->data), marker->data_length);
    if (marker->marker != JPEG_APP0 + 1 || block.substr(0, 6) != std::string_view("Exif\0\0", 6)) continue;
    ExifInfo exif = ReadExifBlock(block);
    out.exifOrientation = exif.orientation;
    out.exifDateTime = exif.dateTime;
    break;
  }
  return true;
}

// A thumbnail decoded at a DCT scale is brought to the side asked, read from the decoded surface.
bool ShrinkToThumbnail(const DecodeLimits& limits, DecodedImage& out) {
  const tk::Bitmap32& decoded = out.picture;
  const Size size = TargetSize(decoded.Width(), decoded.Height(), limits, true);
  if (size.width == decoded.Width() && size.height == decoded.Height()) return true;
  const QImage view(reinterpret_cast<const uchar*>(decoded.Data()), decoded.Width(), decoded.Height(),
                    decoded.Width() * 4, QImage::Format_RGB32);
  DecodedImage shrunk;
  if (!ToPicture(view, size, limits.background, shrunk)) return false;
  out.picture = std::move(shrunk.picture);
  out.reduced = true;
  return true;
}

}  // namespace

bool DecodeJpeg(std::string_view bytes, const DecodeLimits& limits, bool thumbnail, DecodedImage& out) {
  Session s;
  s.maxScans = limits.maxProgressiveScans;
  s.info.err = jpeg_std_error(&s.errors);
  s.errors.error_exit = OnError;
  s.errors.emit_message = OnMessage;
  s.progress.progress_monitor = OnProgress;
  jpeg_create_decompress(&s.info);
  s.info.progress = &s.progress;
  // Whole-image buffers (progressive files) past the working limit fail instead of being taken.
  s.info.mem->max_memory_to_use = static_cast<long>(limits.workingBytes);
  bool decoded = Run(s, bytes, limits, thumbnail, out);
  jpeg_destroy_decompress(&s.info);
  if (decoded && thumbnail) decoded = ShrinkToThumbnail(limits, out);
  if (!decoded) out.picture = {};
  return decoded;
}

}  // namespace codecs::detail
