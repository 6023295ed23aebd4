/*
 * Compresses a stream of unknown length with zlib, pulling input and pushing output through
 * callbacks by way of two fixed buffers. The outer loop fetches pieces until the source is empty,
 * the inner one drains what each piece produces.
 */
#include "platform/Deflate.h"

#include <zlib.h>

#include <vector>

namespace platform {
namespace {

constexpr size_t kPiece = 256 * 1024;
constexpr int kRawWindowBits = -15;  // negative: no wrapper
constexpr int kMemoryLevel = 8;

}  // namespace

bool RawDeflate(const DeflateInput& input, const DeflateOutput& output, int level) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, kRawWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  std::vector<uint8_t> in(kPiece), out(kPiece);
  bool ok = true;
  int flush = Z_NO_FLUSH;
  while (ok && flush != Z_FINISH) {
    const int64_t got = input(in.data(), in.size());
    if (got < 0) {
      ok = false;
      break;
    }
    // Empty input still passes through deflate once with Z_FINISH, which writes the end of the
    // stream.
    flush = got == 0 ? Z_FINISH : Z_NO_FLUSH;
    stream.next_in = in.data();
    stream.avail_in = static_cast<uInt>(got);
    int result = Z_OK;
    do {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      result = deflate(&stream, flush);
      const size_t produced = out.size() - stream.avail_out;
      if (result == Z_STREAM_ERROR || (produced > 0 && !output(out.data(), produced))) ok = false;
    } while (ok && stream.avail_out == 0 && result != Z_STREAM_END);
    if (ok && flush == Z_FINISH && result != Z_STREAM_END) ok = false;
  }
  deflateEnd(&stream);
  return ok;
}

}  // namespace platform
