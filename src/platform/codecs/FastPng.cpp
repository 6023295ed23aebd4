// A PNG written fast, for files made often and read once or kept small by their size anyway
// (video frames, thumbnails): each row filtered by the row above, which leaves runs wherever the
// picture is plain, and bands of rows deflated as runs only (zlib's quickest search) side by side
// on the work pool, joined into one zlib stream. Every band but the last ends with a sync flush (an
// empty stored block), so the next band's blocks start on a byte boundary and need no window of
// the band before.
#include <zlib.h>

#include <algorithm>
#include <vector>

#include "platform/WorkPool.h"
#include "platform/codecs/EncodersInternal.h"

namespace codecs::detail {
namespace {

constexpr size_t kBandBytes = 64 * 1024;  // filtered bytes per band: many bands keep every thread busy
constexpr uint8_t kFilterUp = 2;
constexpr int kFastestLevel = 1;
constexpr int kRawDeflate = -15;  // no zlib header or trailer: the bands share one
constexpr size_t kIdatPiece = 1 << 24;
constexpr char kZlibHeader[] = {0x78, 0x01};  // a 32 KiB window, fastest level, no dictionary

struct Band {
  std::string deflated;
  uLong adler = 1;
  size_t length = 0;
  bool done = false;
};

void AppendChunk(std::string& png, const char* type, std::string_view data) {
  AppendBigEndian(png, static_cast<uint32_t>(data.size()));
  const size_t start = png.size();
  png.append(type, 4);
  png.append(data);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + start), static_cast<uInt>(data.size() + 4));
  AppendBigEndian(png, static_cast<uint32_t>(crc));
}

// Rows [first, last) as PNG's filter "up": a filter byte, then red, green and blue each less the
// byte above (the first row of the picture has zeros above it).
std::vector<uint8_t> FilteredRows(const tk::Bitmap32& picture, int first, int last) {
  const auto width = static_cast<size_t>(picture.Width());
  std::vector<uint8_t> raw(static_cast<size_t>(last - first) * (width * 3 + 1));
  const std::vector<uint32_t> zeros(first == 0 ? width : 0);
  uint8_t* out = raw.data();
  for (int y = first; y < last; ++y) {
    const uint32_t* row = picture.Row(y);
    const uint32_t* above = y == 0 ? zeros.data() : picture.Row(y - 1);
    *out++ = kFilterUp;
    for (size_t x = 0; x < width; ++x) {
      const uint32_t p = row[x], q = above[x];
      out[0] = static_cast<uint8_t>((p >> 16) - (q >> 16));
      out[1] = static_cast<uint8_t>((p >> 8) - (q >> 8));
      out[2] = static_cast<uint8_t>(p - q);
      out += 3;
    }
  }
  return raw;
}

bool DeflateBand(const std::vector<uint8_t>& raw, bool last, Band& band) {
  z_stream stream{};
  if (deflateInit2(&stream, kFastestLevel, Z_DEFLATED, kRawDeflate, 8, Z_RLE) != Z_OK) return false;
  // The bound leaves out the sync flush's empty block: a few bytes more.
  band.deflated.resize(deflateBound(&stream, raw.size()) + 16);
  stream.next_in = const_cast<Bytef*>(raw.data());
  stream.avail_in = static_cast<uInt>(raw.size());
  stream.next_out = reinterpret_cast<Bytef*>(band.deflated.data());
  stream.avail_out = static_cast<uInt>(band.deflated.size());
  const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
  const bool done = last ? result == Z_STREAM_END : result == Z_OK && stream.avail_in == 0 && stream.avail_out > 0;
  band.deflated.resize(stream.total_out);
  deflateEnd(&stream);
  band.adler = adler32(1, raw.data(), static_cast<uInt>(raw.size()));
  band.length = raw.size();
  return done;
}

}  // namespace

bool EncodePngFast(const tk::Bitmap32& picture, std::string& out) {
  out.clear();
  const int height = picture.Height();
  const size_t rowBytes = static_cast<size_t>(picture.Width()) * 3 + 1;
  const int rowsPerBand = static_cast<int>(std::clamp<size_t>(kBandBytes / rowBytes, 1, height));
  const int count = (height + rowsPerBand - 1) / rowsPerBand;
  std::vector<Band> bands(static_cast<size_t>(count));
  const bool ran = platform::ParallelFor(0, count, count, [&](int first, int last) {
    for (int b = first; b < last; ++b) {
      const int top = b * rowsPerBand;
      const std::vector<uint8_t> raw = FilteredRows(picture, top, std::min(top + rowsPerBand, height));
      bands[static_cast<size_t>(b)].done = DeflateBand(raw, b == count - 1, bands[static_cast<size_t>(b)]);
    }
  });
  if (!ran || std::any_of(bands.begin(), bands.end(), [](const Band& band) { return !band.done; })) return false;

  std::string image(kZlibHeader, sizeof kZlibHeader);
  uLong adler = 1;
  for (const Band& band : bands) {
    image += band.deflated;
    adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.length));
  }
  AppendBigEndian(image, static_cast<uint32_t>(adler));

  std::string header;
  AppendBigEndian(header, static_cast<uint32_t>(picture.Width()));
  AppendBigEndian(header, static_cast<uint32_t>(height));
  header += std::string{8, 2, 0, 0, 0};  // 8 bits a channel, red-green-blue, deflate, filters, no interlace
  out.append(kPngSignature);
  AppendChunk(out, "IHDR", header);
  // Pieces well under a chunk's limit of 2^31 - 1 bytes, whatever the picture's size.
  for (size_t at = 0; at < image.size(); at += kIdatPiece)
    AppendChunk(out, "IDAT", std::string_view(image).substr(at, kIdatPiece));
  AppendChunk(out, "IEND", {});
  return true;
}

}  // namespace codecs::detail
