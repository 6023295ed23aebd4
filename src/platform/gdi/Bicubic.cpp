#include "platform/gdi/Bicubic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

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
  for (int i = i0; i < i1; ++i) {
    const int32_t* weight = &job.ky.weight[size_t(i) * job.ky.taps];
    std::fill(sums.begin(), sums.end(), 0);
    for (int t = 0; t < job.ky.count[i]; ++t) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(job.src.Row(job.ky.first[i] + t) + job.lo);
      AddWeighted(sums.data(), bytes, weight[t], values);
    }
    KeepFraction(sums.data(), columns.data(), values);
    if (job.kx.taps == 4)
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
  if (src.Empty() || dw <= 0 || dh <= 0 || w <= 0 || h <= 0 || x < 0 || y < 0 || x > dw - w || y > dh - h)
    return false;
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
