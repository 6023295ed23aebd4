// JPEG through libjpeg-turbo: from a surface with an EXIF block as its APP1 segment, and from the
// bottom-up 24-bit rows of a device-independent bitmap.
#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <cstdlib>

#include <jpeglib.h>

#include "platform/codecs/EncodersInternal.h"

namespace codecs::detail {
namespace {

// libjpeg reports errors through a callback that must not return: it jumps back to Run. No C++
// object lives in the frames it jumps over.
struct EncoderSession {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  jmp_buf jump{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
};

EncoderSession& EncoderSessionOf(j_common_ptr info) {
  return *reinterpret_cast<EncoderSession*>(reinterpret_cast<char*>(info) - offsetof(EncoderSession, info));
}

[[noreturn]] void OnEncoderError(j_common_ptr info) {
  std::longjmp(EncoderSessionOf(info).jump, 1);
}

void OnEncoderMessage(j_common_ptr /*info*/, int /*level*/) {}

// The source rows: `rowOf(y)` gives the start of row y from the top.
struct Rows {
  J_COLOR_SPACE space;
  int components;
  const uint8_t* (*rowOf)(const void* context, int y);
  const void* context;
};

bool Run(EncoderSession& s, int width, int height, int quality, std::string_view exif, const Rows& rows) {
  if (setjmp(s.jump) != 0) return false;
  jpeg_mem_dest(&s.info, &s.buffer, &s.size);
  s.info.image_width = static_cast<JDIMENSION>(width);
  s.info.image_height = static_cast<JDIMENSION>(height);
  s.info.input_components = rows.components;
  s.info.in_color_space = rows.space;
  jpeg_set_defaults(&s.info);
  jpeg_set_quality(&s.info, std::clamp(quality, 0, 100), TRUE);
  // An EXIF file begins with its APP1 segment.
  if (!exif.empty()) s.info.write_JFIF_header = FALSE;
  jpeg_start_compress(&s.info, TRUE);
  if (!exif.empty())
    jpeg_write_marker(&s.info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exif.data()),
                      static_cast<unsigned int>(exif.size()));
  while (s.info.next_scanline < s.info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rows.rowOf(rows.context, static_cast<int>(s.info.next_scanline)));
    jpeg_write_scanlines(&s.info, &row, 1);
  }
  jpeg_finish_compress(&s.info);
  return true;
}

bool Compress(int width, int height, int quality, std::string_view exif, const Rows& rows, std::string& out) {
  out.clear();
  if (width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION) return false;
  if (exif.size() > kMaxJpegSegment) exif = {};
  EncoderSession s;
  s.info.err = jpeg_std_error(&s.errors);
  s.errors.error_exit = OnEncoderError;
  s.errors.emit_message = OnEncoderMessage;
  jpeg_create_compress(&s.info);
  const bool ok = Run(s, width, height, quality, exif, rows);
  jpeg_destroy_compress(&s.info);
  if (ok) out.assign(reinterpret_cast<const char*>(s.buffer), s.size);
  std::free(s.buffer);
  return ok;
}

const uint8_t* SurfaceRow(const void* context, int y) {
  return reinterpret_cast<const uint8_t*>(static_cast<const tk::Bitmap32*>(context)->Row(y));
}

struct BottomUp {
  const uint8_t* bits;
  int height;
  int stride;
};

const uint8_t* BottomUpRow(const void* context, int y) {
  const auto* dib = static_cast<const BottomUp*>(context);
  return dib->bits + static_cast<size_t>(dib->height - 1 - y) * static_cast<size_t>(dib->stride);
}

}  // namespace

bool EncodeJpeg(const tk::Bitmap32& picture, int quality, std::string_view exif, std::string& out) {
  // 0x00RRGGBB in memory is blue, green, red, unused.
  const Rows rows{JCS_EXT_BGRX, 4, SurfaceRow, &picture};
  return Compress(picture.Width(), picture.Height(), quality, exif, rows, out);
}

}  // namespace codecs::detail

namespace codecs {

bool EncodeJpegBottomUpBgr(const uint8_t* bits, int width, int height, int stride, int quality, std::string& out) {
  out.clear();
  if (bits == nullptr || width <= 0 || stride < width * 3) return false;
  const detail::BottomUp dib{bits, height, stride};
  const detail::Rows rows{JCS_EXT_BGR, 3, detail::BottomUpRow, &dib};
  return detail::Compress(width, height, quality, {}, rows, out);
}

}  // namespace codecs
