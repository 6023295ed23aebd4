// Inflate speed: our decoder beside zlib's and libdeflate's on the same streams, in MB/s of
// output. The page sets stand in for comic archives: JPEG-like entropy-coded bytes and PNG-like
// zlib data, both deflated again as a ZIP writer does; and plain text. Then the CRC-32 every
// unpacked byte goes through, beside zlib's.
#include <benchmark/benchmark.h>
#include <zlib.h>
#ifdef PELMORAD_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "containers/CCRC32.h"
#include "containers/modUnzipInflate64.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Makes a raw deflate stream: the negative window bits leave out zlib's header and checksum, as in
// a ZIP entry. The decoders below must therefore be set for raw data too.
Bytes Deflate(const Bytes& data, int level) {
  z_stream z{};
  deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // The bound is asked for after deflateInit2 because it depends on the chosen settings. A buffer
  // of that size lets one deflate call with Z_FINISH complete the stream, and total_out then gives
  // the length to keep.
  Bytes out(deflateBound(&z, data.size()));
  z.next_in = const_cast<uint8_t*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Entropy-coded bytes with the skew of real JPEG scans (about 3 % smaller when deflated).
Bytes JpegLike(size_t size) {
  // The fixed seed repeats the same bytes on each run, so timings can be compared between runs.
  std::mt19937 rng(1);
  std::geometric_distribution<int> skew(0.02);
  Bytes out(size);
  // Three bytes in four are uniform; the fourth comes from the geometric distribution, whose mean
  // is 49, so low values are more frequent. That slight skew is all deflate can gain from.
  for (auto& b : out) b = static_cast<uint8_t>(rng() % 4 ? rng() : skew(rng));
  return out;
}

// Rows of a noisy gradient picture, zlib-compressed as PNG stores them.
Bytes PngLike(size_t size) {
  std::mt19937 rng(2);
  Bytes png;
  while (png.size() < size) {
    Bytes pixels(1 << 20);
    // A row is 3000 bytes, with a ramp from 0 to 249 plus noise from 0 to 23. Sums above 255 wrap:
    // 249 + 23 = 272 is stored as 16.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i % 3000) / 12 + rng() % 24);
    Bytes part = Deflate(pixels, 6);
    png.insert(png.end(), part.begin(), part.end());
  }
  // The cut may fall inside the last compressed part. That does no harm, since these bytes are
  // only input for another deflate and are not inflated on their own.
  png.resize(size);
  return png;
}

Bytes Text(size_t size) {
  static const char* const kWords[] = {"the ",     "page ",    "of ",       "comic ", "reader ", "and ", "panel ",
                                       "zoom\r\n", "archive ", "pictures ", "night ", "city ",   "42 ",  "1999 "};
  std::mt19937 rng(3);
  std::string text;
  while (text.size() < size) text += kWords[rng() % std::size(kWords)];
  // The loop may overshoot by part of a word, so the text is cut to exactly the size asked for.
  return Bytes(text.begin(), text.begin() + size);
}

// Keeps the unpacked size beside the compressed bytes, so a benchmark can allocate an output
// buffer that fits exactly.
struct Stream {
  explicit Stream(const Bytes& data) : compressed(Deflate(data, 6)), size(data.size()) {}
  Bytes compressed;
  size_t size;
};

// The first call builds all three streams and later calls reuse them. The benchmarks call it
// before their timed loop, which keeps the generation and compression out of the figures.
const Stream& Data(int which) {
  static const Stream streams[] = {Stream(JpegLike(8 << 20)), Stream(PngLike(8 << 20)), Stream(Text(8 << 20))};
  return streams[which];
}

// Must stay in the order of the streams in Data, as the same argument indexes both.
const char* const kNames[] = {"jpeg_pages", "png_pages", "text"};

void BM_Ours(benchmark::State& state) {
  const Stream& s = Data(static_cast<int>(state.range(0)));
  Bytes out(s.size);
  for (auto _ : state) {
    size_t produced = 0;
    modUnzipInflate64::InflateBuffer(s.compressed.data(), s.compressed.size(), out.data(), out.size(), false, produced);
    benchmark::DoNotOptimize(produced);
  }
  state.SetLabel(kNames[state.range(0)]);
  // Counts unpacked bytes, not compressed ones, so streams that compress differently compare by
  // output speed.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size));
}

void BM_Zlib(benchmark::State& state) {
  const Stream& s = Data(static_cast<int>(state.range(0)));
  Bytes out(s.size);
  for (auto _ : state) {
    z_stream z{};
    // Set-up and clean-up are inside the timed loop, so each pass pays for a new zlib state. The
    // -15 matches the raw streams Deflate makes.
    inflateInit2(&z, -15);
    z.next_in = const_cast<uint8_t*>(s.compressed.data());
    z.avail_in = static_cast<uInt>(s.compressed.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    // Z_FINISH suits a single call here, since all the input is present and the output buffer
    // holds the whole result.
    benchmark::DoNotOptimize(inflate(&z, Z_FINISH));
    inflateEnd(&z);
  }
  state.SetLabel(kNames[state.range(0)]);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size));
}

#ifdef PELMORAD_HAVE_LIBDEFLATE
void BM_Libdeflate(benchmark::State& state) {
  const Stream& s = Data(static_cast<int>(state.range(0)));
  Bytes out(s.size);
  // One decompressor serves all passes, so its allocation is not timed, unlike zlib's state above.
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  for (auto _ : state) {
    size_t produced = 0;
    benchmark::DoNotOptimize(
        libdeflate_deflate_decompress(d, s.compressed.data(), s.compressed.size(), out.data(), out.size(), &produced));
  }
  libdeflate_free_decompressor(d);
  state.SetLabel(kNames[state.range(0)]);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size));
}
BENCHMARK(BM_Libdeflate)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
#endif

// The range runs over the three streams, 0 to 2, both ends included; a further stream needs a
// wider range here as well as a name.
BENCHMARK(BM_Ours)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zlib)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// 8 MiB, as the unpacked bytes of one page.
const Bytes& CrcData() {
  static const Bytes data = JpegLike(8 << 20);
  return data;
}

void BM_Crc32Ours(benchmark::State& state) {
  CCRC32 crc;
  for (auto _ : state) benchmark::DoNotOptimize(crc.CalcCRC32Bytes(CrcData().data(), CrcData().size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * CrcData().size()));
}

void BM_Crc32Zlib(benchmark::State& state) {
  // Each pass starts again from 0, zlib's initial CRC value, so no pass depends on the one before.
  for (auto _ : state) benchmark::DoNotOptimize(crc32(0, CrcData().data(), static_cast<uInt>(CrcData().size())));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * CrcData().size()));
}

// One pass covers 8 MiB, so 1000 microseconds would mean about 7.8 GiB/s.
BENCHMARK(BM_Crc32Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Crc32Zlib)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
