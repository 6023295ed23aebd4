#include "platform/gdi/Stretch.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/gdi/Blit.h"

namespace gdi {
namespace {

// Filter weights are whole numbers summing to kOne along each axis, so results are the same
// integers on every machine and in every thread split.
constexpr int kWeightBits = 14;
constexpr int32_t kOne = 1 << kWeightBits;
// The horizontal pass keeps 8 fraction bits per channel for the vertical pass.
constexpr int kKeptBits = 8;

// For each destination index along one axis: the source indexes it reads and their weights.
struct Kernel {
  int taps = 1;  // slots per destination index
  std::vector<int> count;
  std::vector<int> index;
  std::vector<int32_t> weight;
};

// The destination pixel j covers [j * s, (j + 1) * s) and source pixel i covers [i * d, (i + 1) * d)
// in units of 1 / d source pixels; each weight is the overlap's share.
void AreaWeights(int64_t s, int64_t d, int64_t j, std::vector<std::pair<int, int32_t>>& taps) {
  int64_t lo = j * s, hi = (j + 1) * s;
  for (int64_t i = lo / d; i * d < hi; ++i) {
    int64_t overlap = std::min(hi, (i + 1) * d) - std::max(lo, i * d);
    taps.emplace_back(static_cast<int>(i), static_cast<int32_t>((overlap * kOne + s / 2) / s));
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

// Source indexes are made absolute and held inside the source; the weights are corrected to sum
// to kOne exactly (the largest takes the rounding).
Kernel BuildKernel(int s, int d, int origin, int limit, bool halftone) {
  Kernel k;
  std::vector<std::vector<std::pair<int, int32_t>>> all(d);
  for (int j = 0; j < d; ++j) {
    auto& taps = all[j];
    if (!halftone)
      taps.emplace_back(static_cast<int>(((2 * int64_t{j} + 1) * s) / (2 * int64_t{d})), kOne);
    else if (s == d)
      taps.emplace_back(j, kOne);
    else if (s > d)
      AreaWeights(s, d, j, taps);
    else
      BilinearWeights(s, d, j, taps);
    std::erase_if(taps, [](const auto& t) { return t.second == 0; });
    int32_t sum = 0;
    for (const auto& t : taps) sum += t.second;
    std::max_element(taps.begin(), taps.end(), [](auto& a, auto& b) { return a.second < b.second; })->second +=
        kOne - sum;
    k.taps = std::max<int>(k.taps, static_cast<int>(taps.size()));
  }
  k.count.resize(d);
  k.index.assign(static_cast<size_t>(d) * k.taps, 0);
  k.weight.assign(static_cast<size_t>(d) * k.taps, 0);
  for (int j = 0; j < d; ++j) {
    k.count[j] = static_cast<int>(all[j].size());
    for (int t = 0; t < k.count[j]; ++t) {
      k.index[size_t(j) * k.taps + t] = std::clamp(origin + all[j][t].first, 0, limit - 1);
      k.weight[size_t(j) * k.taps + t] = all[j][t].second;
    }
  }
  return k;
}

// One source row reduced along x for destination columns [j0, j1): three channels with kKeptBits
// fraction bits each.
void HorizontalPass(const uint32_t* row, const Kernel& kx, int j0, int j1, uint16_t* out) {
  for (int j = j0; j < j1; ++j, out += 3) {
    const int* index = &kx.index[size_t(j) * kx.taps];
    const int32_t* weight = &kx.weight[size_t(j) * kx.taps];
    uint32_t r = 0, g = 0, b = 0;
    for (int t = 0; t < kx.count[j]; ++t) {
      uint32_t p = row[index[t]], w = static_cast<uint32_t>(weight[t]);
      r += w * ((p >> 16) & 0xFF);
      g += w * ((p >> 8) & 0xFF);
      b += w * (p & 0xFF);
    }
    constexpr int shift = kWeightBits - kKeptBits;
    constexpr uint32_t half = 1u << (shift - 1);
    out[0] = static_cast<uint16_t>((r + half) >> shift);
    out[1] = static_cast<uint16_t>((g + half) >> shift);
    out[2] = static_cast<uint16_t>((b + half) >> shift);
  }
}

// The area of the destination that is drawn, and how each axis maps onto the source.
struct Job {
  Bitmap32& dst;
  const Bitmap32& src;
  int dx, dy;
  int j0, j1;  // visible destination columns, relative to dx
  Kernel kx, ky;
};

// Rows [i0, i1) of the visible block (relative to dy), filtered.
void FilterRows(const Job& job, int i0, int i1) {
  int width = job.j1 - job.j0;
  // The horizontal results of the last few source rows, so each is computed once per band.
  int slots = job.ky.taps;
  std::vector<uint16_t> cache(static_cast<size_t>(slots) * width * 3);
  std::vector<int> cachedRow(slots, -1);
  std::vector<const uint16_t*> rows(slots);
  for (int i = i0; i < i1; ++i) {
    const int* index = &job.ky.index[size_t(i) * job.ky.taps];
    const int32_t* weight = &job.ky.weight[size_t(i) * job.ky.taps];
    int n = job.ky.count[i];
    for (int t = 0; t < n; ++t) {
      int slot = index[t] % slots;
      uint16_t* line = &cache[size_t(slot) * width * 3];
      if (cachedRow[slot] != index[t]) {
        HorizontalPass(job.src.Row(index[t]), job.kx, job.j0, job.j1, line);
        cachedRow[slot] = index[t];
      }
      rows[t] = line;
    }
    uint32_t* out = job.dst.Row(job.dy + i) + job.dx + job.j0;
    constexpr int shift = kWeightBits + kKeptBits;
    constexpr uint32_t half = 1u << (shift - 1);
    for (int x = 0; x < width; ++x) {
      uint32_t r = half, g = half, b = half;
      for (int t = 0; t < n; ++t) {
        const uint16_t* v = rows[t] + 3 * x;
        auto w = static_cast<uint32_t>(weight[t]);
        r += w * v[0];
        g += w * v[1];
        b += w * v[2];
      }
      out[x] = (r >> shift) << 16 | (g >> shift) << 8 | (b >> shift);
    }
  }
}

void SampleRows(const Job& job, int i0, int i1) {
  for (int i = i0; i < i1; ++i) {
    const uint32_t* row = job.src.Row(job.ky.index[size_t(i) * job.ky.taps]);
    uint32_t* out = job.dst.Row(job.dy + i) + job.dx;
    for (int j = job.j0; j < job.j1; ++j) out[j] = row[job.kx.index[size_t(j) * job.kx.taps]];
  }
}

// Splits rows [i0, i1) into bands over a few threads when the work is large enough to pay for them.
template <class F>
void ForBands(int i0, int i1, int64_t work, F&& run) {
  constexpr int64_t kWorkPerThread = 1 << 20;
  int threads = static_cast<int>(std::min<int64_t>({std::max(1u, std::thread::hardware_concurrency()), 8,
                                                     work / kWorkPerThread, i1 - i0}));
  if (threads <= 1) {
    run(i0, i1);
    return;
  }
  int rows = i1 - i0;
  auto bandStart = [&](int band) { return i0 + static_cast<int>(int64_t{rows} * band / threads); };
  std::vector<std::thread> pool;
  int started = 1;
  try {
    for (; started < threads; ++started) pool.emplace_back(run, bandStart(started), bandStart(started + 1));
  } catch (const std::system_error&) {
    // No more threads to be had: this thread does the bands left over.
  }
  run(bandStart(0), bandStart(1));
  if (started < threads) run(bandStart(started), i1);
  for (auto& thread : pool) thread.join();
}

bool Stretch(Bitmap32& dst, int dx, int dy, int dw, int dh, const Bitmap32& src, int sx, int sy, int sw, int sh,
             bool halftone) {
  int j0 = std::max(0, -dx), j1 = std::min(dw, dst.width - dx);
  int i0 = std::max(0, -dy), i1 = std::min(dh, dst.height - dy);
  if (j0 >= j1 || i0 >= i1) return true;  // all of it clipped away
  Job job{dst, src, dx, dy, j0, j1, BuildKernel(sw, dw, sx, src.width, halftone),
          BuildKernel(sh, dh, sy, src.height, halftone)};
  int64_t work = int64_t{j1 - j0} * (i1 - i0) * job.ky.taps + int64_t{sw} * std::min(sh, i1 - i0);
  if (halftone)
    ForBands(i0, i1, work, [&job](int a, int b) { FilterRows(job, a, b); });
  else
    ForBands(i0, i1, work, [&job](int a, int b) { SampleRows(job, a, b); });
  return true;
}

}  // namespace

bool StretchBlt(Bitmap32& dst, int dx, int dy, int dw, int dh, const Bitmap32& src, int sx, int sy, int sw, int sh,
                int mode) {
  if (dst.Empty() || src.Empty() || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return false;
  if (mode != HALFTONE && mode != COLORONCOLOR) return false;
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
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

bool StretchBltRetrying(Bitmap32& dst, int dx, int dy, int dw, int dh, const Bitmap32& src, int sx, int sy, int sw,
                        int sh, int mode) {
  if (StretchBlt(dst, dx, dy, dw, dh, src, sx, sy, sw, sh, mode)) return true;
  int other = mode == HALFTONE ? COLORONCOLOR : HALFTONE;
  return StretchBlt(dst, dx, dy, dw, dh, src, sx, sy, sw, sh, other);
}

}  // namespace gdi
