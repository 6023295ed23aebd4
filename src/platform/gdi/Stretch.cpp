#include "platform/gdi/Stretch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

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

PM_VECTOR_CLONES
void KeepFraction(const int32_t* __restrict sums, uint16_t* __restrict out, int n) {
  constexpr int shift = kWeightBits - kKeptBits;
  for (int v = 0; v < n; ++v) out[v] = static_cast<uint16_t>((sums[v] + (1 << (shift - 1))) >> shift);
}

// The four values of a source column (GCC and Clang vector types: exact integer lanes).
using U16x4 = uint16_t __attribute__((vector_size(8)));
using U32x4 = uint32_t __attribute__((vector_size(16)));
using U16x8 = uint16_t __attribute__((vector_size(16)));
using U64x2 = uint64_t __attribute__((vector_size(16)));
using U32x8 = uint32_t __attribute__((vector_size(32)));

constexpr int kAcrossShift = kWeightBits + kKeptBits;
constexpr uint32_t kAcrossHalf = 1u << (kAcrossShift - 1);

// The horizontal passes leave the four channel sums of destination columns [j0, j1) in `sums`,
// from the vertically filtered span (4 values per source column).
PM_VECTOR_CLONES
void HorizontalPass(const uint16_t* columns, const Kernel& kx, int j0, int j1, Span span, uint32_t* sums) {
  for (int j = j0; j < j1; ++j) {
    const uint16_t* p = columns + 4 * (kx.first[j] - span.lo);
    const int32_t* weight = &kx.weight[size_t(j) * kx.taps];
    U32x4 sum = {kAcrossHalf, kAcrossHalf, kAcrossHalf, kAcrossHalf};  // blue, green, red, unused
    for (int t = 0; t < kx.count[j]; ++t, p += 4) {
      U16x4 v;
      std::memcpy(&v, p, sizeof v);
      sum += __builtin_convertvector(v, U32x4) * static_cast<uint32_t>(weight[t]);
    }
    std::memcpy(sums + 4 * (j - j0), &sum, sizeof sum);
  }
}

// Growing, a run has at most two taps, side by side: both are read at once, a missing one with
// weight 0 (the columns run on past the span by two zero columns).
PM_VECTOR_CLONES
void HorizontalPass2(const uint16_t* columns, const Kernel& kx, int j0, int j1, Span span, uint32_t* sums) {
  for (int j = j0; j < j1; ++j) {
    U16x8 values;
    std::memcpy(&values, columns + 4 * (kx.first[j] - span.lo), sizeof values);
    uint64_t pair;  // the two weights, never negative
    std::memcpy(&pair, &kx.weight[size_t(j) * 2], sizeof pair);
    const auto w = reinterpret_cast<U32x4>(U64x2{pair, 0});
    const U32x8 products =
        __builtin_convertvector(values, U32x8) * __builtin_shufflevector(w, w, 0, 0, 0, 0, 1, 1, 1, 1);
    const U32x4 sum = __builtin_shufflevector(products, products, 0, 1, 2, 3) +
                      __builtin_shufflevector(products, products, 4, 5, 6, 7) +
                      U32x4{kAcrossHalf, kAcrossHalf, kAcrossHalf, kAcrossHalf};
    std::memcpy(sums + 4 * (j - j0), &sum, sizeof sum);
  }
}

// The sums as pixels, blue, green, red from the low byte up. The weights of a pixel sum to one, so
// no channel passes 255.
PM_VECTOR_CLONES
void PackRow(const uint32_t* __restrict sums, uint32_t* __restrict out, int width) {
  auto* bytes = reinterpret_cast<uint8_t*>(out);
  for (int v = 0; v < 4 * width; ++v) bytes[v] = static_cast<uint8_t>(sums[v] >> kAcrossShift);
  for (int j = 0; j < width; ++j) out[j] &= 0x00FFFFFFu;
}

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
// (in `padded`), inside it the row is read in place.
const uint8_t* SpanBytes(const Job& job, int y, Span span, std::vector<uint32_t>& padded) {
  const uint32_t* row = job.src.Row(y);
  if (int64_t{job.kx.origin} + span.lo >= 0 && int64_t{job.kx.origin} + span.hi <= job.src.Width())
    return reinterpret_cast<const uint8_t*>(row + job.kx.origin + span.lo);
  for (int r = span.lo; r < span.hi; ++r) padded[r - span.lo] = row[job.kx.Source(r)];
  return reinterpret_cast<const uint8_t*>(padded.data());
}

// Rows [i0, i1) of the visible block (relative to dy): each from its source rows weighed down the
// columns, then across.
void FilterRows(const Job& job, int i0, int i1) {
  Span span = SpanOf(job.kx, job.j0, job.j1);
  int values = 4 * (span.hi - span.lo);
  std::vector<uint32_t> padded(span.hi - span.lo);
  std::vector<int32_t> sums(values);
  std::vector<uint16_t> columns(values + 2 * 4);
  std::vector<uint32_t> pixelSums(4 * static_cast<size_t>(job.j1 - job.j0));
  for (int i = i0; i < i1; ++i) {
    const int32_t* weight = &job.ky.weight[size_t(i) * job.ky.taps];
    std::fill(sums.begin(), sums.end(), 0);
    for (int t = 0; t < job.ky.count[i]; ++t) {
      const uint8_t* bytes = SpanBytes(job, job.ky.Source(job.ky.first[i] + t), span, padded);
      AddWeighted(sums.data(), bytes, static_cast<int16_t>(weight[t]), values);
    }
    KeepFraction(sums.data(), columns.data(), values);
    if (job.kx.taps == 2)
      HorizontalPass2(columns.data(), job.kx, job.j0, job.j1, span, pixelSums.data());
    else
      HorizontalPass(columns.data(), job.kx, job.j0, job.j1, span, pixelSums.data());
    PackRow(pixelSums.data(), job.out + size_t(job.dy + i) * job.outStride + job.dx + job.j0, job.j1 - job.j0);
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
  int64_t work = int64_t{columns} * rows * job.ky.taps + int64_t{sw} * std::min(sh, rows);
  if (halftone) return detail::ForBands(0, rows, work, [&job](int a, int b) { FilterRows(job, a, b); });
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
