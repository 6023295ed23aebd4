#include "platform/gdi/Stretch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "platform/WorkPool.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/PixelLoops.h"

namespace gdi {
namespace {

// Filter weights are whole numbers summing to kOne along each axis, so results are the same
// integers on every machine and in every thread split.
constexpr int kWeightBits = 13;
constexpr int32_t kOne = 1 << kWeightBits;
// The vertical pass keeps 8 fraction bits per channel for the horizontal pass.
constexpr int kKeptBits = 8;

// For each visible destination index along one axis (counted from the first visible one): the run
// of source indexes it reads (relative to the block's origin, possibly beyond the source) and their
// weights.
struct Kernel {
  int taps = 1;  // weight slots per destination index
  int origin = 0, limit = 1;
  std::vector<int> first;
  std::vector<int> count;
  std::vector<int32_t> weight;
  // The same weights over pairs of source indexes counted from the lowest one read (`lo`), for
  // the horizontal pass: per destination index its first pair and an even number of pair slots,
  // each slot's two 16-bit weights repeated for the four channels (zero past its run).
  int lo = 0;
  int pairTaps = 2;
  std::vector<int> firstPair;
  std::vector<uint32_t> pairWeight;

  // The source index of a relative one; beyond the source the edge repeats.
  int Source(int relative) const {
    return static_cast<int>(std::clamp<int64_t>(int64_t{origin} + relative, 0, limit - 1));
  }
};

// The destination pixel j covers [j * s, (j + 1) * s) and source pixel i covers [i * d, (i + 1) * d)
// in units of 1 / d source pixels; each weight is the overlap's share. The weights are differences
// of rounded running totals, so they sum to kOne even when thousands of source pixels round to 0.
void AreaWeights(int64_t s, int64_t d, int64_t j, std::vector<std::pair<int, int32_t>>& taps) {
  int64_t lo = j * s, hi = (j + 1) * s;
  int32_t done = 0;
  for (int64_t i = lo / d; i * d < hi; ++i) {
    auto upTo = static_cast<int32_t>(((std::min(hi, (i + 1) * d) - lo) * kOne + s / 2) / s);
    taps.emplace_back(static_cast<int>(i), upTo - done);
    done = upTo;
  }
}

// Growing: the two source pixels around the destination pixel's centre, (j + 0.5) * s / d - 0.5.
void BilinearWeights(int64_t s, int64_t d, int64_t j, std::vector<std::pair<int, int32_t>>& taps) {
  int64_t num = (2 * j + 1) * s - d, den = 2 * d;
  if (num <= 0) {
    taps.emplace_back(0, kOne);
    return;
  }
  int64_t i = num / den;
  auto far = static_cast<int32_t>(((num % den) * kOne + den / 2) / den);
  taps.emplace_back(static_cast<int>(i), kOne - far);
  if (far > 0) taps.emplace_back(static_cast<int>(i + 1), far);
}

void BuildPairs(Kernel& k, const std::vector<std::vector<int32_t>>& weights) {
  const int n = static_cast<int>(k.first.size());
  k.lo = n > 0 ? *std::min_element(k.first.begin(), k.first.end()) : 0;
  k.firstPair.resize(n);
  for (int j = 0; j < n; ++j) {
    k.firstPair[j] = (k.first[j] - k.lo) / 2;
    const int pairs = (k.first[j] - k.lo + k.count[j] + 1) / 2 - k.firstPair[j];
    k.pairTaps = std::max(k.pairTaps, (pairs + 1) / 2 * 2);
  }
  k.pairWeight.assign(static_cast<size_t>(n) * k.pairTaps * 4, 0);
  for (int j = 0; j < n; ++j) {
    uint32_t* slots = &k.pairWeight[size_t(j) * k.pairTaps * 4];
    for (int t = 0; t < k.count[j]; ++t) {
      const int column = k.first[j] - k.lo + t;
      const auto w = static_cast<uint32_t>(weights[j][t]) << (16 * (column % 2));
      for (int c = 0; c < 4; ++c) slots[4 * (column / 2 - k.firstPair[j]) + c] |= w;
    }
  }
}

// Only the visible destination indexes [from, to) of the d in the block get tables, so a block far
// larger than the surface costs no more than the surface. The weights are corrected to sum to kOne
// exactly (the largest takes the rounding).
Kernel BuildKernel(int s, int d, int origin, int limit, bool halftone, int from, int to) {
  Kernel k;
  k.origin = origin;
  k.limit = limit;
  const int n = to - from;
  k.first.resize(n);
  k.count.resize(n);
  std::vector<std::pair<int, int32_t>> taps;
  std::vector<std::vector<int32_t>> weights(n);
  for (int j = from; j < to; ++j) {
    taps.clear();
    if (!halftone)
      taps.emplace_back(static_cast<int>(((2 * int64_t{j} + 1) * s) / (2 * int64_t{d})), kOne);
    else if (s == d)
      taps.emplace_back(j, kOne);
    else if (s > d)
      AreaWeights(s, d, j, taps);
    else
      BilinearWeights(s, d, j, taps);
    // Zero weights are trimmed at the ends only, so the run stays contiguous.
    while (taps.size() > 1 && taps.back().second == 0) taps.pop_back();
    while (taps.size() > 1 && taps.front().second == 0) taps.erase(taps.begin());
    int32_t sum = 0;
    for (const auto& t : taps) sum += t.second;
    std::max_element(taps.begin(), taps.end(), [](auto& a, auto& b) { return a.second < b.second; })->second +=
        kOne - sum;
    const int at = j - from;
    k.first[at] = taps.front().first;
    k.count[at] = static_cast<int>(taps.size());
    for (const auto& t : taps) weights[at].push_back(t.second);
    k.taps = std::max(k.taps, k.count[at]);
  }
  k.weight.assign(static_cast<size_t>(n) * k.taps, 0);
  for (int j = 0; j < n; ++j) std::copy(weights[j].begin(), weights[j].end(), &k.weight[size_t(j) * k.taps]);
  BuildPairs(k, weights);
  return k;
}

// The tables of the last few size pairs: a page shown again, or turned to one of the same size,
// needs no new tables.
class KernelCache {
 public:
  struct Key {
    int s, d, origin, limit, from, to;
    bool halftone;
    bool operator==(const Key&) const = default;
  };

  std::shared_ptr<const Kernel> Get(const Key& key) {
    {
      std::lock_guard lock(mutex_);
      auto hit = std::find_if(kept_.begin(), kept_.end(), [&key](const auto& k) { return k.first == key; });
      if (hit != kept_.end()) {
        std::rotate(kept_.begin(), hit, hit + 1);  // most recent first
        return kept_.front().second;
      }
    }
    auto made = std::make_shared<const Kernel>(
        BuildKernel(key.s, key.d, key.origin, key.limit, key.halftone, key.from, key.to));
    std::lock_guard lock(mutex_);
    kept_.insert(kept_.begin(), {key, made});
    if (kept_.size() > kKept) kept_.pop_back();
    return made;
  }

 private:
  static constexpr size_t kKept = 8;  // both axes of a few pairs
  std::mutex mutex_;
  std::vector<std::pair<Key, std::shared_ptr<const Kernel>>> kept_;
};

std::shared_ptr<const Kernel> KernelFor(int s, int d, int origin, int limit, bool halftone, int from, int to) {
  static KernelCache cache;
  return cache.Get({s, d, origin, limit, from, to, halftone});
}

// The run of relative source indexes that destination indexes [j0, j1) read.
struct Span {
  int lo = 0, hi = 0;
};
Span SpanOf(const Kernel& k, int j0, int j1) {
  Span span{k.first[j0], k.first[j0]};
  for (int j = j0; j < j1; ++j) {
    span.lo = std::min(span.lo, k.first[j]);
    span.hi = std::max(span.hi, k.first[j] + k.count[j]);
  }
  return span;
}

// sums[v] += w * bytes[v] over the bytes of a row (blue, green, red, 0 per pixel): the vertical
// pass. 16-bit factors (w <= 2^13) let SSE2 multiply them in one instruction.
PM_VECTOR_CLONES
void AddWeighted(int32_t* __restrict sums, const uint8_t* __restrict bytes, int16_t w, int n) {
  for (int v = 0; v < n; ++v) sums[v] += static_cast<int32_t>(static_cast<int16_t>(bytes[v]) * w);
}

// Two source columns as the horizontal pass reads them: blue, green, red and the unused byte of
// the first and the second side by side, in 16-bit lanes with 8 fraction bits, less 2^15 so that
// they fit signed lanes (a column's weights sum to one, so the bias comes back as a constant).
using U8x8 = uint8_t __attribute__((vector_size(8)));
using U8x4 = uint8_t __attribute__((vector_size(4)));
using U16x8 = uint16_t __attribute__((vector_size(16)));
using I16x8 = int16_t __attribute__((vector_size(16)));
using I32x4 = int32_t __attribute__((vector_size(16)));
using I32x8 = int32_t __attribute__((vector_size(32)));

constexpr uint16_t kBias = 1u << 15;

inline I16x8 AsPair(U16x8 columns) {
  const U16x8 biased = columns ^ kBias;
  return reinterpret_cast<I16x8>(__builtin_shufflevector(biased, biased, 0, 4, 1, 5, 2, 6, 3, 7));
}

// The vertical sums of `pairs` column pairs, rounded to 8 fraction bits.
PM_VECTOR_CLONES
void KeepFraction(const int32_t* __restrict sums, int16_t* __restrict out, int pairs) {
  constexpr int shift = kWeightBits - kKeptBits;
  for (int k = 0; k < pairs; ++k) {
    I32x8 v;
    std::memcpy(&v, sums + 8 * k, sizeof v);
    const I16x8 pair = AsPair(__builtin_convertvector((v + (1 << (shift - 1))) >> shift, U16x8));
    std::memcpy(out + 8 * k, &pair, sizeof pair);
  }
}

constexpr int kAcrossShift = kWeightBits + kKeptBits;

// Where the horizontal pass reads a row's columns: straight from the source row's bytes (a row
// that one source row makes alone, its weight one) or from the vertical pass's pairs.
enum class From { kBytes, kPairs };

// Each channel's sum of value x weight, and how it rounds to a byte.
template <From kFrom>
struct Rounding;
template <>
struct Rounding<From::kBytes> {
  static constexpr int32_t kAdd = 1 << (kWeightBits - 1);
  static constexpr int kShift = kWeightBits;
};
template <>
struct Rounding<From::kPairs> {
  static constexpr int32_t kAdd = (int32_t{kBias} << kWeightBits) + (1 << (kAcrossShift - 1));
  static constexpr int kShift = kAcrossShift;
};

// Column pair k of a row as 16-bit lanes, both columns' blue, then green, red, unused.
template <From kFrom>
inline I16x8 PairAt(const void* columns, int k) {
  if constexpr (kFrom == From::kPairs) {
    I16x8 pair;
    std::memcpy(&pair, static_cast<const int16_t*>(columns) + 8 * k, sizeof pair);
    return pair;
  } else {
    U8x8 bytes;
    std::memcpy(&bytes, static_cast<const uint8_t*>(columns) + 8 * k, sizeof bytes);
    const I16x8 v = __builtin_convertvector(bytes, I16x8);
    return __builtin_shufflevector(v, v, 0, 4, 1, 5, 2, 6, 3, 7);
  }
}

// Each channel's value x weight over a column pair, added in pairs (pmaddwd on x86).
inline I32x4 MultiplyPairs(I16x8 values, I16x8 weights) {
#if defined(__SSE2__)
  return __builtin_ia32_pmaddwd128(values, weights);
#else
  const auto even = [](I16x8 v) { return __builtin_convertvector(__builtin_shufflevector(v, v, 0, 2, 4, 6), I32x4); };
  const auto odd = [](I16x8 v) { return __builtin_convertvector(__builtin_shufflevector(v, v, 1, 3, 5, 7), I32x4); };
  return even(values) * even(weights) + odd(values) * odd(weights);
#endif
}

// Four destination pixels from their channel sums, blue, green, red from the low byte up. The
// weights of a pixel sum to one, so no channel passes 255.
template <From kFrom>
inline void StoreFour(const I32x4 (&sums)[4], int count, uint32_t* out) {
  I32x4 v[4];
  for (int q = 0; q < 4; ++q) v[q] = (sums[q] + Rounding<kFrom>::kAdd) >> Rounding<kFrom>::kShift;
  uint32_t pixels[4];
#if defined(__SSE2__)
  const auto bytes =
      __builtin_ia32_packuswb128(__builtin_ia32_packssdw128(v[0], v[1]), __builtin_ia32_packssdw128(v[2], v[3]));
  std::memcpy(pixels, &bytes, sizeof pixels);
#else
  for (int q = 0; q < 4; ++q) pixels[q] = uint32_t(v[q][0]) | uint32_t(v[q][1]) << 8 | uint32_t(v[q][2]) << 16;
#endif
  for (int q = 0; q < count; ++q) out[q] = pixels[q] & 0x00FFFFFFu;
}

// The horizontal pass: destination columns [0, n) of a row, four at a time.
template <From kFrom>
void AcrossPairs(const void* columns, const Kernel& kx, int n, uint32_t* out) {
  for (int j0 = 0; j0 < n; j0 += 4) {
    I32x4 sums[4] = {};
    for (int q = 0; q < 4 && j0 + q < n; ++q) {
      const int j = j0 + q;
      const uint32_t* w = &kx.pairWeight[size_t(j) * kx.pairTaps * 4];
      for (int t = 0; t < kx.pairTaps; ++t) {
        I16x8 weights;
        std::memcpy(&weights, w + 4 * t, sizeof weights);
        sums[q] += MultiplyPairs(PairAt<kFrom>(columns, kx.firstPair[j] + t), weights);
      }
    }
    StoreFour<kFrom>(sums, std::min(4, n - j0), out + j0);
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same with AVX2, two pairs at a time: the two 128-bit halves hold a pixel's sums over
// alternate pairs.
template <From kFrom>
__attribute__((target("avx2"))) inline __m256i TwoPairsAt(const void* columns, int k) {
  if constexpr (kFrom == From::kPairs) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(static_cast<const int16_t*>(columns) + 8 * k));
  } else {
    // Four columns' bytes in both halves; each half widens and interleaves its two columns.
    const __m256i bytes = _mm256_broadcastsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(static_cast<const uint8_t*>(columns) + 8 * k)));
    const __m256i spread = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1,  //
                                            8, -1, 12, -1, 9, -1, 13, -1, 10, -1, 14, -1, 11, -1, 15, -1);
    return _mm256_shuffle_epi8(bytes, spread);
  }
}

template <From kFrom>
__attribute__((target("avx2"))) inline __m256i SumAvx2(const void* columns, const Kernel& kx, int j) {
  const auto* w = reinterpret_cast<const __m256i*>(&kx.pairWeight[size_t(j) * kx.pairTaps * 4]);
  __m256i sum = _mm256_setzero_si256();
  for (int t = 0; t < kx.pairTaps; t += 2, ++w)
    sum = _mm256_add_epi32(sum,
                           _mm256_madd_epi16(TwoPairsAt<kFrom>(columns, kx.firstPair[j] + t), _mm256_loadu_si256(w)));
  return sum;
}

// Two pixels' halves added and rounded: [a | b].
template <From kFrom>
__attribute__((target("avx2"))) inline __m256i TwoPixels(__m256i a, __m256i b) {
  const __m256i sum = _mm256_add_epi32(_mm256_permute2x128_si256(a, b, 0x20), _mm256_permute2x128_si256(a, b, 0x31));
  return _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(Rounding<kFrom>::kAdd)), Rounding<kFrom>::kShift);
}

// Four pixels packed to bytes, in order.
template <From kFrom>
__attribute__((target("avx2"))) inline __m128i PackFour(__m256i s0, __m256i s1, __m256i s2, __m256i s3) {
  const __m256i words = _mm256_packs_epi32(TwoPixels<kFrom>(s0, s1), TwoPixels<kFrom>(s2, s3));  // [0 2 | 1 3]
  const __m256i bytes = _mm256_packus_epi16(words, words);
  const __m256i ordered = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 4, 1, 5, 0, 4, 1, 5));
  return _mm_and_si128(_mm256_castsi256_si128(ordered), _mm_set1_epi32(0x00FFFFFF));
}

template <From kFrom>
__attribute__((target("avx2"))) void AcrossPairsAvx2(const void* columns, const Kernel& kx, int n, uint32_t* out) {
  int j = 0;
  for (; j + 4 <= n; j += 4) {
    const __m128i four = PackFour<kFrom>(SumAvx2<kFrom>(columns, kx, j), SumAvx2<kFrom>(columns, kx, j + 1),
                                         SumAvx2<kFrom>(columns, kx, j + 2), SumAvx2<kFrom>(columns, kx, j + 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), four);
  }
  if (j == n) return;
  __m256i sums[4] = {};
  for (int q = 0; j + q < n; ++q) sums[q] = SumAvx2<kFrom>(columns, kx, j + q);
  uint32_t last[4];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(last), PackFour<kFrom>(sums[0], sums[1], sums[2], sums[3]));
  std::copy(last, last + (n - j), out + j);
}

// Four columns' bytes, widened to 16 bits.
__attribute__((target("avx2"))) inline __m256i Widened(const uint8_t* at) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

// The vertical sums of columns [0 | 2] and [1 | 3] of four, kept to 8 fraction bits, as two
// column pairs.
__attribute__((target("avx2"))) inline void StorePairs(__m256i lo, __m256i hi, int16_t* at) {
  constexpr int shift = kWeightBits - kKeptBits;
  const __m256i half = _mm256_set1_epi32(1 << (shift - 1));
  const __m256i interleave = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15,  //
                                              0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
  lo = _mm256_srai_epi32(_mm256_add_epi32(lo, half), shift);
  hi = _mm256_srai_epi32(_mm256_add_epi32(hi, half), shift);
  const __m256i pairs = _mm256_shuffle_epi8(_mm256_packus_epi32(lo, hi), interleave);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at),
                      _mm256_xor_si256(pairs, _mm256_set1_epi16(static_cast<int16_t>(kBias))));
}

// Down the columns, eight at a time over all of a row's source rows (read in place), two rows per
// multiply, the sums kept in registers and left in the pair layout as KeepFraction leaves them.
// `rows` and `paired` (each two rows' weights, the second in the high half) have an even count.
__attribute__((target("avx2"))) void DownAvx2(const uint8_t* const* rows, const uint32_t* paired, const int32_t* weight,
                                              int count, int columns, int16_t* out) {
  constexpr int shift = kWeightBits - kKeptBits;
  int c = 0;
  for (; c + 8 <= columns; c += 8) {
    __m256i lo0 = _mm256_setzero_si256(), hi0 = lo0, lo1 = lo0, hi1 = lo0;
    for (int t = 0; t < count; t += 2) {
      const __m256i w = _mm256_set1_epi32(static_cast<int32_t>(paired[t / 2]));
      const __m256i a0 = Widened(rows[t] + 4 * c), b0 = Widened(rows[t + 1] + 4 * c);
      const __m256i a1 = Widened(rows[t] + 4 * c + 16), b1 = Widened(rows[t + 1] + 4 * c + 16);
      lo0 = _mm256_add_epi32(lo0, _mm256_madd_epi16(_mm256_unpacklo_epi16(a0, b0), w));
      hi0 = _mm256_add_epi32(hi0, _mm256_madd_epi16(_mm256_unpackhi_epi16(a0, b0), w));
      lo1 = _mm256_add_epi32(lo1, _mm256_madd_epi16(_mm256_unpacklo_epi16(a1, b1), w));
      hi1 = _mm256_add_epi32(hi1, _mm256_madd_epi16(_mm256_unpackhi_epi16(a1, b1), w));
    }
    StorePairs(lo0, hi0, out + 4 * c);
    StorePairs(lo1, hi1, out + 4 * c + 16);
  }
  for (; c < columns; ++c)
    for (int v = 0; v < 4; ++v) {
      int32_t sum = 0;
      for (int t = 0; t < count; ++t) sum += weight[t] * rows[t][4 * c + v];
      out[8 * (c / 2) + 2 * v + c % 2] = static_cast<int16_t>(((sum + (1 << (shift - 1))) >> shift) ^ kBias);
    }
}

template <From kFrom>
void Across(const void* columns, const Kernel& kx, int n, uint32_t* out) {
  if (detail::HasAvx2())
    AcrossPairsAvx2<kFrom>(columns, kx, n, out);
  else
    AcrossPairs<kFrom>(columns, kx, n, out);
}
#else
template <From kFrom>
void Across(const void* columns, const Kernel& kx, int n, uint32_t* out) {
  AcrossPairs<kFrom>(columns, kx, n, out);
}

void DownAvx2(const uint8_t* const*, const uint32_t*, const int32_t*, int, int, int16_t*) {}
#endif

// The area of the destination that is drawn, and how each axis maps onto the source.
struct Job {
  uint32_t* out;  // the destination's pixels, made its own before the bands start
  int outStride;
  const Bitmap32& src;
  int dx, dy;  // the first visible destination pixel
  int j0, j1;  // visible destination columns, relative to dx
  std::shared_ptr<const Kernel> tablesX, tablesY;
  const Kernel& kx = *tablesX;
  const Kernel& ky = *tablesY;
};

// The pixels of source row y over the span, as bytes; beyond the source the edge pixel repeats
// (in `padded`), inside it the row is read in place. `reach` more columns past the span may be
// read with weight 0: in place they may run on into the next row, never past the surface.
const uint8_t* SpanBytes(const Job& job, int y, Span span, int reach, std::vector<uint32_t>& padded) {
  const uint32_t* row = job.src.Row(y);
  const int64_t first = int64_t{job.kx.origin} + span.lo, width = job.src.Width();
  const int64_t end = int64_t{job.kx.origin} + span.hi;
  if (first >= 0 && end <= width && (end + reach <= width || y + 1 < job.src.Height()))
    return reinterpret_cast<const uint8_t*>(row + first);
  const int64_t n = span.hi - span.lo;
  const int64_t in0 = std::clamp<int64_t>(-first, 0, n), in1 = std::max(in0, std::clamp<int64_t>(width - first, 0, n));
  std::fill(padded.begin(), padded.begin() + in0, row[0]);
  if (in1 > in0) std::copy(row + first + in0, row + first + in1, padded.begin() + in0);
  std::fill(padded.begin() + in1, padded.begin() + n, row[width - 1]);
  return reinterpret_cast<const uint8_t*>(padded.data());
}

// Rows [i0, i1) of the visible block (relative to dy): each from its source rows weighed down the
// columns, then across.
void FilterRows(const Job& job, int i0, int i1) {
  const Span span = SpanOf(job.kx, job.j0, job.j1);
  const int columns = span.hi - span.lo, pairs = (columns + 1) / 2;
  // Past the span, the zero-weighted slots of the last destination columns' runs.
  const int reach = 2 * (job.kx.firstPair[job.j1 - 1] + job.kx.pairTaps) - columns;
  const bool inPlace = job.kx.origin + int64_t{span.lo} >= 0 && job.kx.origin + int64_t{span.hi} <= job.src.Width();
  std::vector<uint32_t> padded(columns + reach);
  std::vector<int32_t> sums(8 * static_cast<size_t>(pairs));
  std::vector<int16_t> columnPairs(8 * (static_cast<size_t>(pairs) + job.kx.pairTaps));
  std::vector<const uint8_t*> rows(job.ky.taps + 1);
  std::vector<uint32_t> paired((job.ky.taps + 1) / 2);
  for (int i = i0; i < i1; ++i) {
    uint32_t* out = job.out + size_t(job.dy + i) * job.outStride + job.dx + job.j0;
    const int32_t* weight = &job.ky.weight[size_t(i) * job.ky.taps];
    const int count = job.ky.count[i];
    if (count == 1) {
      Across<From::kBytes>(SpanBytes(job, job.ky.Source(job.ky.first[i]), span, reach, padded), job.kx, job.j1 - job.j0,
                           out);
      continue;
    }
    if (inPlace && detail::HasAvx2()) {
      for (int t = 0; t < count; ++t) rows[t] = SpanBytes(job, job.ky.Source(job.ky.first[i] + t), span, 0, padded);
      rows[count] = rows[count - 1];  // weighed 0 when the count is odd
      for (int t = 0; t < count; t += 2)
        paired[t / 2] =
            static_cast<uint32_t>(weight[t]) | (t + 1 < count ? static_cast<uint32_t>(weight[t + 1]) << 16 : 0);
      DownAvx2(rows.data(), paired.data(), weight, count, columns, columnPairs.data());
    } else {
      std::fill(sums.begin(), sums.end(), 0);
      for (int t = 0; t < count; ++t) {
        const uint8_t* bytes = SpanBytes(job, job.ky.Source(job.ky.first[i] + t), span, 0, padded);
        AddWeighted(sums.data(), bytes, static_cast<int16_t>(weight[t]), 4 * columns);
      }
      KeepFraction(sums.data(), columnPairs.data(), pairs);
    }
    Across<From::kPairs>(columnPairs.data(), job.kx, job.j1 - job.j0, out);
  }
}

void SampleRows(const Job& job, int i0, int i1) {
  for (int i = i0; i < i1; ++i) {
    const uint32_t* row = job.src.Row(job.ky.Source(job.ky.first[i]));
    uint32_t* out = job.out + size_t(job.dy + i) * job.outStride + job.dx;
    for (int j = job.j0; j < job.j1; ++j) out[j] = row[job.kx.Source(job.kx.first[j])];
  }
}

// The visible part [first, last) of a block of `size` pixels at `offset` on a surface side of
// `limit` (64-bit, so offsets near the ends of int do not overflow); false when none is visible.
bool VisibleRange(int offset, int size, int limit, int& first, int& last) {
  int64_t lo = std::max<int64_t>(0, -int64_t{offset});
  int64_t hi = std::min<int64_t>(size, int64_t{limit} - offset);
  if (lo >= hi) return false;
  first = static_cast<int>(lo);
  last = static_cast<int>(hi);
  return true;
}

bool Stretch(Bitmap32& dst, int dx, int dy, int dw, int dh, const Bitmap32& src, int sx, int sy, int sw, int sh,
             bool halftone) {
  int j0 = 0, j1 = 0, i0 = 0, i1 = 0;
  if (!VisibleRange(dx, dw, dst.Width(), j0, j1) || !VisibleRange(dy, dh, dst.Height(), i0, i1)) {
    return true;  // all of it clipped away
  }
  const int columns = j1 - j0, rows = i1 - i0;
  Job job{dst.Data(),
          dst.Width(),
          src,
          static_cast<int>(int64_t{dx} + j0),
          static_cast<int>(int64_t{dy} + i0),
          0,
          columns,
          KernelFor(sw, dw, sx, src.Width(), halftone, j0, j1),
          KernelFor(sh, dh, sy, src.Height(), halftone, i0, i1)};
  if (halftone) {
    // Each row weighs its source rows' span down, then its columns' runs across.
    const Span span = SpanOf(job.kx, 0, columns);
    const int64_t work = int64_t{rows} * (int64_t{job.ky.taps} * (span.hi - span.lo) + int64_t{columns} * job.kx.taps);
    return detail::ForBands(0, rows, work, [&job](int a, int b) { FilterRows(job, a, b); });
  }
  const int64_t work = int64_t{columns} * rows + int64_t{sw} * std::min(sh, rows);
  return detail::ForBands(0, rows, work, [&job](int a, int b) { SampleRows(job, a, b); });
}

}  // namespace

bool StretchBlt(Bitmap32& dst, int dx, int dy, int dw, int dh, const Bitmap32& src, int sx, int sy, int sw, int sh,
                int mode) {
  if (dst.Empty() || src.Empty() || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return false;
  if (mode != HALFTONE && mode != COLORONCOLOR) return false;
  // No surface is larger than this, and a shrinking filter reads every pixel of the source block:
  // a larger source block is refused before its tables take the memory. The destination block may
  // be larger (a zoomed picture): only its visible part gets tables.
  if (sw > tk::kMaxSurfaceSide || sh > tk::kMaxSurfaceSide) return false;
  if (dw == sw && dh == sh) {
    BitBlt(dst, dx, dy, dw, dh, src, sx, sy);
    return true;
  }
  try {
    if (&dst == &src) {
      // Reading and writing one surface: stretch from a copy of the source.
      Bitmap32 copy = src;
      return Stretch(dst, dx, dy, dw, dh, copy, sx, sy, sw, sh, mode == HALFTONE);
    }
    return Stretch(dst, dx, dy, dw, dh, src, sx, sy, sw, sh, mode == HALFTONE);
  } catch (const std::exception&) {
    return false;  // no memory for the filter tables
  }
}

bool StretchBltRetrying(Bitmap32& dst, int dx, int dy, int dw, int dh, const Bitmap32& src, int sx, int sy, int sw,
                        int sh, int mode) {
  if (StretchBlt(dst, dx, dy, dw, dh, src, sx, sy, sw, sh, mode)) return true;
  int other = mode == HALFTONE ? COLORONCOLOR : HALFTONE;
  return StretchBlt(dst, dx, dy, dw, dh, src, sx, sy, sw, sh, other);
}

}  // namespace gdi
