#include "platform/gdi/Bicubic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "platform/gdi/PixelLoops.h"

namespace gdi {
namespace {

// Weights are whole numbers summing to kOne along each axis.
constexpr int kWeightBits = 14;
constexpr int32_t kOne = 1 << kWeightBits;
// The vertical pass keeps 6 fraction bits per channel: with the kernel's overshoot a value lies in
// about [-64, 320), which then still fits 16 bits.
constexpr int kKeptBits = 6;

// Keys' cubic convolution kernel with a = -0.5; zero from 2 on.
double Keys(double x) {
  constexpr double a = -0.5;
  x = std::fabs(x);
  if (x < 1) return ((a + 2) * x - (a + 3)) * x * x + 1;
  if (x < 2) return ((a * x - 5 * a) * x + 8 * a) * x - 4 * a;
  return 0;
}

// For each destination index along one axis (counted from the first one made): the first source
// index it reads, how many, and their weights (taps slots per index). Source indexes past the edge
// were folded onto the edge pixel, so every run lies inside the source.
struct Kernel {
  int taps = 1;
  std::vector<int> first, count;
  std::vector<int32_t> weight;
};

// Only destination indexes [from, to) of the d get tables: a part of a large copy costs no more
// than the part.
Kernel BuildKernel(int s, int d, int from, int to) {
  const double scale = static_cast<double>(d) / s;
  const double stretch = std::min(1.0, scale);  // < 1 widens the kernel when shrinking
  const double radius = 2 / stretch;
  const int n = to - from;
  Kernel k;
  std::vector<std::vector<int32_t>> rows(n);
  k.first.resize(n);
  k.count.resize(n);
  std::vector<double> w;
  for (int j = from; j < to; ++j) {
    const double centre = (j + 0.5) / scale - 0.5;
    const int lo = static_cast<int>(std::floor(centre - radius)) + 1;
    const int hi = static_cast<int>(std::floor(centre + radius));
    const int first = std::clamp(lo, 0, s - 1), last = std::clamp(hi, 0, s - 1);
    w.assign(last - first + 1, 0.0);
    double total = 0;
    for (int i = lo; i <= hi; ++i) {
      const double v = Keys((i - centre) * stretch);
      w[std::clamp(i, 0, s - 1) - first] += v;
      total += v;
    }
    // Rounded running totals keep the sum at kOne exactly.
    std::vector<int32_t>& out = rows[j - from];
    double running = 0;
    int32_t done = 0;
    for (double v : w) {
      running += v / total;
      const auto upTo = static_cast<int32_t>(std::lround(running * kOne));
      out.push_back(upTo - done);
      done = upTo;
    }
    out.back() += kOne - done;
    // Zero weights at the ends are dropped; the run stays contiguous.
    int begin = 0, end = static_cast<int>(out.size());
    while (end - begin > 1 && out[end - 1] == 0) --end;
    while (end - begin > 1 && out[begin] == 0) ++begin;
    out = std::vector<int32_t>(out.begin() + begin, out.begin() + end);
    k.first[j - from] = first + begin;
    k.count[j - from] = end - begin;
    k.taps = std::max(k.taps, k.count[j - from]);
  }
  k.weight.assign(static_cast<size_t>(n) * k.taps, 0);
  for (int j = 0; j < n; ++j) std::copy(rows[j].begin(), rows[j].end(), &k.weight[size_t(j) * k.taps]);
  return k;
}

// sums[v] += w * bytes[v] over a row's bytes (blue, green, red, 0 per pixel).
PM_VECTOR_CLONES
void AddWeighted(int32_t* __restrict sums, const uint8_t* __restrict bytes, int32_t w, int n) {
  for (int v = 0; v < n; ++v) sums[v] += static_cast<int32_t>(bytes[v]) * w;
}

PM_VECTOR_CLONES
void KeepFraction(const int32_t* __restrict sums, int16_t* __restrict out, int n) {
  constexpr int shift = kWeightBits - kKeptBits;
  for (int v = 0; v < n; ++v) out[v] = static_cast<int16_t>((sums[v] + (1 << (shift - 1))) >> shift);
}

using I16x4 = int16_t __attribute__((vector_size(8)));
using I32x4 = int32_t __attribute__((vector_size(16)));
using I16x16 = int16_t __attribute__((vector_size(32)));
using I32x8 = int32_t __attribute__((vector_size(32)));
using I32x16 = int32_t __attribute__((vector_size(64)));

constexpr int kShift = kWeightBits + kKeptBits;
constexpr int32_t kHalf = 1 << (kShift - 1);

// The horizontal passes leave each pixel's four channel sums in `sums`; `columns` starts at source
// column `lo`.
PM_VECTOR_CLONES
void HorizontalPass(const int16_t* columns, int lo, const Kernel& kx, int32_t* sums, int width) {
  for (int j = 0; j < width; ++j) {
    const int16_t* p = columns + 4 * (kx.first[j] - lo);
    const int32_t* weight = &kx.weight[size_t(j) * kx.taps];
    I32x4 sum = {kHalf, kHalf, kHalf, kHalf};
    for (int t = 0; t < kx.count[j]; ++t, p += 4) {
      I16x4 v;
      std::memcpy(&v, p, sizeof v);
      sum += __builtin_convertvector(v, I32x4) * weight[t];
    }
    std::memcpy(sums + 4 * j, &sum, sizeof sum);
  }
}

// Enlarging, every run has at most four taps, and their 16 values lie side by side: all four are
// read at once, the missing ones with weight 0 (the columns run on past the span by four zero
// columns).
PM_VECTOR_CLONES
void HorizontalPass4(const int16_t* columns, int lo, const Kernel& kx, int32_t* sums, int width) {
  for (int j = 0; j < width; ++j) {
    I16x16 values;
    std::memcpy(&values, columns + 4 * (kx.first[j] - lo), sizeof values);
    I32x4 w;
    std::memcpy(&w, &kx.weight[size_t(j) * 4], sizeof w);
    const I32x16 weights = __builtin_shufflevector(w, w, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    const I32x16 products = __builtin_convertvector(values, I32x16) * weights;
    const I32x8 pairs = __builtin_shufflevector(products, products, 0, 1, 2, 3, 4, 5, 6, 7) +
                        __builtin_shufflevector(products, products, 8, 9, 10, 11, 12, 13, 14, 15);
    const I32x4 sum = __builtin_shufflevector(pairs, pairs, 0, 1, 2, 3) +
                      __builtin_shufflevector(pairs, pairs, 4, 5, 6, 7) + I32x4{kHalf, kHalf, kHalf, kHalf};
    std::memcpy(sums + 4 * j, &sum, sizeof sum);
  }
}

// The sums of a row as pixels: each channel within 0..255, blue, green, red from the low byte up.
PM_VECTOR_CLONES
void PackRow(const int32_t* __restrict sums, uint32_t* __restrict out, int width) {
  auto* bytes = reinterpret_cast<uint8_t*>(out);
  for (int v = 0; v < 4 * width; ++v) bytes[v] = static_cast<uint8_t>(std::clamp(sums[v] >> kShift, 0, 255));
  for (int j = 0; j < width; ++j) out[j] &= 0x00FFFFFFu;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Down the columns with AVX2, eight at a time over the row's source rows, two rows per multiply
// (`paired`: each two rows' 16-bit weights, the second in the high half; `rows` has an even count),
// the sums kept in registers: what AddWeighted and KeepFraction leave, the same integers.
__attribute__((target("avx2"))) void DownAvx2(const uint8_t* const* rows, const uint32_t* paired, const int32_t* weight,
                                              int count, int values, int16_t* out) {
  constexpr int shift = kWeightBits - kKeptBits;
  const __m256i half = _mm256_set1_epi32(1 << (shift - 1));
  int v = 0;
  for (; v + 32 <= values; v += 32) {
    __m256i sums[4] = {};  // columns [0 | 2] and [1 | 3] of each four
    for (int t = 0; t < count; t += 2) {
      const __m256i w = _mm256_set1_epi32(static_cast<int32_t>(paired[t / 2]));
      for (int q = 0; q < 2; ++q) {
        const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t] + v + 16 * q)));
        const __m256i b =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t + 1] + v + 16 * q)));
        sums[2 * q] = _mm256_add_epi32(sums[2 * q], _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), w));
        sums[2 * q + 1] = _mm256_add_epi32(sums[2 * q + 1], _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), w));
      }
    }
    for (int q = 0; q < 2; ++q) {
      const __m256i lo = _mm256_srai_epi32(_mm256_add_epi32(sums[2 * q], half), shift);
      const __m256i hi = _mm256_srai_epi32(_mm256_add_epi32(sums[2 * q + 1], half), shift);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + v + 16 * q), _mm256_packs_epi32(lo, hi));
    }
  }
  for (; v < values; ++v) {
    int32_t sum = 0;
    for (int t = 0; t < count; ++t) sum += weight[t] * rows[t][v];
    out[v] = static_cast<int16_t>((sum + (1 << (shift - 1))) >> shift);
  }
}

// HorizontalPass4 with AVX2: the four columns' values interleaved in pairs, each pair weighed by
// one multiply-add.
__attribute__((target("avx2"))) void HorizontalPass4Avx2(const int16_t* columns, int lo, const Kernel& kx,
                                                         int32_t* sums, int width) {
  const __m256i interleave = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,  //
                                              0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
  const __m256i spread = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
  for (int j = 0; j < width; ++j) {
    const __m256i values = _mm256_shuffle_epi8(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + 4 * (kx.first[j] - lo))), interleave);
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kx.weight[size_t(j) * 4]));
    const __m256i weights = _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(_mm_packs_epi32(w, w)), spread);
    const __m256i products = _mm256_madd_epi16(values, weights);
    const __m128i sum = _mm_add_epi32(
        _mm_add_epi32(_mm256_castsi256_si128(products), _mm256_extracti128_si256(products, 1)), _mm_set1_epi32(kHalf));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 4 * j), sum);
  }
}
#else
void DownAvx2(const uint8_t* const*, const uint32_t*, const int32_t*, int, int, int16_t*) {}
void HorizontalPass4Avx2(const int16_t*, int, const Kernel&, int32_t*, int) {}
#endif

struct Job {
  const Bitmap32& src;
  uint32_t* dst;  // taken once before the bands start, so no band copies the surface
  int dstWidth;
  Kernel kx, ky;
  int lo = 0, hi = 0;  // the source columns the destination columns read
};

void FilterRows(const Job& job, int i0, int i1) {
  const int values = 4 * (job.hi - job.lo);
  std::vector<int32_t> sums(values);
  std::vector<int16_t> columns(values + 4 * 4);
  std::vector<int32_t> pixelSums(4 * static_cast<size_t>(job.dstWidth));
  std::vector<const uint8_t*> rows(job.ky.taps + 1);
  std::vector<uint32_t> paired((job.ky.taps + 1) / 2);
  const bool avx2 = detail::HasAvx2();
  for (int i = i0; i < i1; ++i) {
    const int32_t* weight = &job.ky.weight[size_t(i) * job.ky.taps];
    const int count = job.ky.count[i];
    for (int t = 0; t < count; ++t)
      rows[t] = reinterpret_cast<const uint8_t*>(job.src.Row(job.ky.first[i] + t) + job.lo);
    if (avx2) {
      rows[count] = rows[count - 1];  // weighed 0 when the count is odd
      for (int t = 0; t < count; t += 2)
        paired[t / 2] = (static_cast<uint32_t>(weight[t]) & 0xFFFFu) |
                        (t + 1 < count ? static_cast<uint32_t>(weight[t + 1]) << 16 : 0);
      DownAvx2(rows.data(), paired.data(), weight, count, values, columns.data());
    } else {
      std::fill(sums.begin(), sums.end(), 0);
      for (int t = 0; t < count; ++t) AddWeighted(sums.data(), rows[t], weight[t], values);
      KeepFraction(sums.data(), columns.data(), values);
    }
    if (job.kx.taps == 4 && avx2)
      HorizontalPass4Avx2(columns.data(), job.lo, job.kx, pixelSums.data(), job.dstWidth);
    else if (job.kx.taps == 4)
      HorizontalPass4(columns.data(), job.lo, job.kx, pixelSums.data(), job.dstWidth);
    else
      HorizontalPass(columns.data(), job.lo, job.kx, pixelSums.data(), job.dstWidth);
    PackRow(pixelSums.data(), job.dst + static_cast<size_t>(i) * job.dstWidth, job.dstWidth);
  }
}

// The w x h block at (x, y) of the dw x dh copy into `out`, already allocated at w x h.
bool Resize(const Bitmap32& src, int dw, int dh, int x, int y, Bitmap32& out) {
  const int w = out.Width(), h = out.Height();
  Job job{src, out.Data(), w, BuildKernel(src.Width(), dw, x, x + w), BuildKernel(src.Height(), dh, y, y + h)};
  job.lo = *std::min_element(job.kx.first.begin(), job.kx.first.end());
  for (int j = 0; j < w; ++j) job.hi = std::max(job.hi, job.kx.first[j] + job.kx.count[j]);
  const int64_t work = int64_t{w} * h * job.kx.taps + int64_t{job.hi - job.lo} * h * job.ky.taps;
  return detail::ForBands(0, h, work, [&job](int a, int b) { FilterRows(job, a, b); });
}

}  // namespace

bool ResizeBicubic(const Bitmap32& src, Bitmap32& dst, int dw, int dh) {
  if (src.Empty() || !Bitmap32::SizeAllowed(dw, dh)) return false;
  try {
    Bitmap32 out;
    if (!out.AllocateForOverwrite(dw, dh) || !Resize(src, dw, dh, 0, 0, out)) return false;
    dst = std::move(out);
    return true;
  } catch (const std::exception&) {
    return false;  // no memory for the tables
  }
}

bool ResizeBicubicPart(const Bitmap32& src, int dw, int dh, int x, int y, int w, int h, Bitmap32& dst) {
  if (src.Empty() || dw <= 0 || dh <= 0 || w <= 0 || h <= 0 || x < 0 || y < 0 || x > dw - w || y > dh - h) return false;
  try {
    Bitmap32 out;
    if (!out.AllocateForOverwrite(w, h) || !Resize(src, dw, dh, x, y, out)) return false;
    dst = std::move(out);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace gdi
