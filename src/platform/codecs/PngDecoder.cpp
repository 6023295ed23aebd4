// PNG through libpng. Only the chunks that make the picture (IHDR, PLTE, tRNS, IDAT, IEND) are
// read: every other chunk is skipped as it stands in the file, so a length a text or any other
// ancillary chunk declares is never allocated, however large. Pixels come out as 8-bit B, G, R and
// alpha (or a filler byte), as Qt's 32-bit formats and our surfaces hold them.
#include <QImage>
#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include <png.h>

#include "platform/WorkPool.h"
#include "platform/codecs/CodecsInternal.h"

namespace codecs::detail {
namespace {

// Where the rows go, made once the size is known; null data refuses the picture.
struct PngRows {
  uint8_t* data = nullptr;
  size_t stride = 0;
  uint8_t filler = 0xFF;  // the fourth byte of opaque pixels
};

struct PngDestination {
  virtual ~PngDestination() = default;
  // Interlaced rows come in several passes over the whole picture.
  virtual PngRows Make(int width, int height, bool alpha, bool interlaced) = 0;
  // Told each row of a destination of one row (a stride of 0) once it is read.
  virtual void Took() {}
};

// libpng reports errors through a callback that must not return: it jumps back to Run. No C++
// object lives in the frames it jumps over.
struct PngSession {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string_view bytes;
  size_t at = 0;
  bool readingEnd = false;
  jmp_buf jump{};
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp /*message*/) {
  std::longjmp(static_cast<PngSession*>(png_get_error_ptr(png))->jump, 1);
}

void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

void ReadBytes(png_structp png, png_bytep data, size_t length) {
  auto& s = *static_cast<PngSession*>(png_get_io_ptr(png));
  const size_t left = s.bytes.size() - s.at;
  if (length > left) {
    // Some writers leave out the end chunk's checksum, which is always the same.
    if (s.readingEnd && length == 4 && left < 4) {
      static constexpr png_byte kEndCrc[4] = {0xAE, 0x42, 0x60, 0x82};
      std::memcpy(data, kEndCrc, 4);
      s.at = s.bytes.size();
      return;
    }
    png_error(png, "data ends early");
  }
  std::memcpy(data, s.bytes.data() + s.at, length);
  s.at += length;
}

bool Run(PngSession& s, const DecodeLimits& limits, PngDestination& destination, DecodedImage& out) {
  if (setjmp(s.jump) != 0) return false;
  png_set_read_fn(s.png, &s, ReadBytes);
  // Every chunk but IHDR, PLTE, tRNS, IDAT and IEND, known or not, is passed over unread.
  png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_set_benign_errors(s.png, 1);
  // Files that other readers take despite "invalid distance too far back".
  png_set_option(s.png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
  png_read_info(s.png, s.info);
  const png_uint_32 width = png_get_image_width(s.png, s.info), height = png_get_image_height(s.png, s.info);
  out.sourceWidth = static_cast<int>(width);
  out.sourceHeight = static_cast<int>(height);
  if (!WholeFits(width, height, limits)) return false;
  const int colorType = png_get_color_type(s.png, s.info);
  const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
  png_set_expand(s.png);  // palette, grey below 8 bits and tRNS to 8-bit channels
  if (png_get_bit_depth(s.png, s.info) == 16) png_set_scale_16(s.png);
  if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(s.png);
  png_set_bgr(s.png);
  const int passes = png_set_interlace_handling(s.png);
  const PngRows rows = destination.Make(static_cast<int>(width), static_cast<int>(height), alpha, passes > 1);
  if (rows.data == nullptr) return false;
  if (!alpha) png_set_filler(s.png, rows.filler, PNG_FILLER_AFTER);
  png_read_update_info(s.png, s.info);
  if (png_get_rowbytes(s.png, s.info) != size_t{width} * 4) return false;
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      if (platform::StopAsked()) return false;
      png_read_row(s.png, rows.data + y * rows.stride, nullptr);
      if (rows.stride == 0) destination.Took();
    }
  }
  s.readingEnd = true;
  png_read_end(s.png, nullptr);
  return true;
}

// Reads the bytes into what the destination makes; the size is reported even when it fails.
bool ReadPng(std::string_view bytes, const DecodeLimits& limits, PngDestination& destination, DecodedImage& out) {
  PngSession s;
  s.bytes = bytes;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, OnPngError, OnPngWarning);
  if (s.png == nullptr) return false;
  s.info = png_create_info_struct(s.png);
  const bool read = s.info != nullptr && Run(s, limits, destination, out);
  png_destroy_read_struct(&s.png, &s.info, nullptr);
  return read;
}

// A QImage of the whole picture, straight alpha or opaque.
struct WholeImage : PngDestination {
  QImage image;
  PngRows Make(int width, int height, bool alpha, bool /*interlaced*/) override {
    image = QImage(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) return {};
    return {image.bits(), static_cast<size_t>(image.bytesPerLine()), 0xFF};
  }
};

// A picture larger than the size wanted is read a row at a time into its reduction, premultiplied;
// an interlaced one, whose passes need the whole, and one kept at its size come whole.
struct ReducingDestination : WholeImage {
  ReducingDestination(const DecodeLimits& l, bool t, tk::Bitmap32& r) : limits(l), thumbnail(t), reduced(r) {}
  PngRows Make(int width, int height, bool alpha, bool interlaced) override {
    const Size size = TargetSize(width, height, limits, thumbnail);
    if (interlaced || (size.width == width && size.height == height))
      return WholeImage::Make(width, height, alpha, false);
    if (!reduced.AllocateForOverwrite(size.width, size.height)) return {};
    try {
      row.resize(static_cast<size_t>(width));
      reducer.emplace(width, height, !alpha, reduced);
    } catch (const std::bad_alloc&) {
      return {};  // libpng's state is still to be freed
    }
    premultiply = alpha;
    return {reinterpret_cast<uint8_t*>(row.data()), 0, 0xFF};
  }
  void Took() override {
    if (premultiply) Premultiply(row.data(), static_cast<int>(row.size()));
    reducer->Add(0, row.data(), static_cast<int>(row.size()));
  }
  // Whether the picture was reduced as it was read: whole and in `reduced`.
  bool Streamed() const { return reducer && reducer->Done(); }

  const DecodeLimits& limits;
  bool thumbnail;
  tk::Bitmap32& reduced;
  std::vector<uint32_t> row;
  bool premultiply = false;
  std::optional<AreaReducer> reducer;
};

// An opaque picture kept at its size goes straight into the result's surface, with our top byte.
struct PageDestination : ReducingDestination {
  bool direct = false;
  PageDestination(const DecodeLimits& l, bool t, tk::Bitmap32& p) : ReducingDestination(l, t, p) {}
  PngRows Make(int width, int height, bool alpha, bool interlaced) override {
    const Size size = TargetSize(width, height, limits, thumbnail);
    if (alpha || size.width != width || size.height != height)
      return ReducingDestination::Make(width, height, alpha, interlaced);
    if (!reduced.AllocateForOverwrite(width, height)) return {};
    direct = true;
    return {reinterpret_cast<uint8_t*>(reduced.Data()), static_cast<size_t>(width) * 4, 0};
  }
};

}  // namespace

bool DecodePng(std::string_view bytes, const DecodeLimits& limits, bool thumbnail, DecodedImage& out) {
  PageDestination destination(limits, thumbnail, out.picture);
  if (!ReadPng(bytes, limits, destination, out)) return false;
  if (destination.direct) return true;
  if (destination.Streamed()) {
    PremultipliedOverBackground(out.picture, limits.background);
    out.reduced = true;
    return true;
  }
  if (destination.reducer) return false;  // the rows ended before the picture did
  const Size size = TargetSize(destination.image.width(), destination.image.height(), limits, thumbnail);
  return ToPicture(destination.image, size, limits.background, out);
}

bool DecodePngFrame(std::string_view bytes, const DecodeLimits& limits, tk::Bitmap32& premultiplied) {
  ReducingDestination destination(limits, false, premultiplied);
  DecodedImage info;
  if (!ReadPng(bytes, limits, destination, info)) return false;
  if (destination.Streamed()) return true;
  if (destination.reducer) return false;
  const QImage& image = destination.image;
  return ToPremultipliedSurface(image, TargetSize(image.width(), image.height(), limits, false), premultiplied);
}

}  // namespace codecs::detail
