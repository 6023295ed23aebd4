// The per-frame pixel work of the page-turn effects: cross-fade, fade through a colour,
// pixelation and the whirlpool with its polar tables.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include <sched.h>

#include "libs/tintrel/ChannelMaps.h"
#include "libs/tintrel/Lanes.h"
#include "libs/tintrel/Pixel.h"
#include "libs/tintrel/tintrel.h"

namespace tintrel {
namespace {

// Fixed to these digits so every build turns the whirlpool by the same amount.
constexpr double kPi = 3.141592;
constexpr double kFullTurn = 6.283184;

// trunc(a x (1 - x) + b x x) of two channels, kept within 0..255 when x strays outside 0..1.
inline int32_t BlendChannel(int32_t a, int32_t b, double keep, double take) {
  return ChannelFromDouble(static_cast<double>(a) * keep + static_cast<double>(b) * take);
}

// Every blend of two channels at one share, looked up by (a << 8) | b: one table a frame instead
// of two products and a conversion for every channel.
// Three bytes past the end let a four-byte read start at the last entry.
using BlendTable = std::array<uint8_t, kLevels * kLevels + 3>;

// Four values of b at a time in double lanes, each lane BlendChannel's products and sum (the
// compiler builds it once for AVX2 and once for any x86-64; no lane fuses a product into the sum).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void FillBlendTable(double x, BlendTable& table) {
  using Doubles = double __attribute__((vector_size(32)));
  using Channels = int32_t __attribute__((vector_size(16)));
  using Bytes = uint8_t __attribute__((vector_size(4)));
  constexpr int kLanes = 4;
  const double keep = 1 - x;
  const Doubles zero = {0, 0, 0, 0};
  const Doubles top = {kChannelMax, kChannelMax, kChannelMax, kChannelMax};
  for (int32_t a = 0; a <= kChannelMax; ++a) {
    const double kept = static_cast<double>(a) * keep;
    Doubles b = {0, 1, 2, 3};
    for (int32_t first = 0; first < kLevels; first += kLanes, b += kLanes) {
      Doubles v = kept + b * x;
      v = v > 0 ? v : zero;  // NaN too
      v = v >= top ? top : v;
      const Bytes out = __builtin_convertvector(__builtin_convertvector(v, Channels), Bytes);
      std::memcpy(&table[static_cast<size_t>(a << 8 | first)], &out, sizeof out);
    }
  }
}

// The table of the share this thread blended at last, kept: a frame blended in bands on a few
// threads makes one table a thread, not one a band. `own` is filled instead when there is no
// memory for the kept one.
const BlendTable& TableFor(double x, BlendTable& own) {
  struct Kept {
    uint64_t share;
    BlendTable table;
  };
  thread_local std::unique_ptr<Kept> kept;
  uint64_t share;
  std::memcpy(&share, &x, sizeof share);  // NaN and -0 each by their own bits
  if (kept != nullptr && kept->share == share) return kept->table;
  if (kept == nullptr) kept.reset(new (std::nothrow) Kept);
  BlendTable& table = kept != nullptr ? kept->table : own;
  table[kLevels * kLevels] = table[kLevels * kLevels + 1] = table[kLevels * kLevels + 2] = 0;
  FillBlendTable(x, table);
  if (kept != nullptr) kept->share = share;
  return table;
}

inline int32_t BlendPixel(const BlendTable& table, uint32_t a, uint32_t b) {
  const auto channel = [&](int shift) {
    return static_cast<int32_t>(table[((a >> shift) & 0xFF) << 8 | ((b >> shift) & 0xFF)]);
  };
  return PackColour(channel(16), channel(8), channel(0));
}

void BlendPixels(const BlendTable& table, int32_t from, int32_t count, const int32_t* first, const int32_t* second,
                 int32_t* destination) {
  for (int32_t i = from; i < count; ++i)
    destination[i] = BlendPixel(table, NormalisedColour(first[i]), NormalisedColour(second[i]));
}

#ifdef TINTREL_HAS_LANES
// One channel of eight pixels: entry (a << 8) | b of each, a from aHigh's second byte, b from
// bLow's first.
__attribute__((target("avx2"))) inline __m256i GatheredChannel(const int* entries, __m256i aHigh, __m256i bLow) {
  const __m256i index = _mm256_or_si256(_mm256_and_si256(aHigh, _mm256_set1_epi32(0xFF00)),
                                        _mm256_and_si256(bLow, _mm256_set1_epi32(0xFF)));
  return _mm256_and_si256(_mm256_i32gather_epi32(entries, index, 1), _mm256_set1_epi32(0xFF));
}

// The same lookups eight pixels at a time, each channel's entries gathered at once.
__attribute__((target("avx2"))) void BlendPixelsInLanes(const BlendTable& table, int32_t count, const int32_t* first,
                                                        const int32_t* second, int32_t* destination) {
  const auto* entries = reinterpret_cast<const int*>(table.data());
  int32_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i a = NormalisedLanes(LoadLanes(first + i));
    const __m256i b = NormalisedLanes(LoadLanes(second + i));
    const __m256i r = GatheredChannel(entries, _mm256_srli_epi32(a, 8), _mm256_srli_epi32(b, 16));
    const __m256i g = GatheredChannel(entries, a, _mm256_srli_epi32(b, 8));
    const __m256i bl = GatheredChannel(entries, _mm256_slli_epi32(a, 8), b);
    StoreLanes(destination + i,
               _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(r, 16), _mm256_slli_epi32(g, 8)), bl));
  }
  BlendPixels(table, i, count, first, second, destination);
}
#endif

// The pixel's place about the picture's centre, each axis normalised by its side; y grows upward.
inline double NormalisedX(int32_t column, int32_t width) {
  return (column - width / 2) * (1.0 / width);
}
inline double NormalisedY(int32_t row, int32_t height) {
  return (height / 2 - row) * (1.0 / height);
}

// The angle of (x, y) at distance radius from the centre, between -pi/2 and 3pi/2; NaN at the
// centre itself.
inline double AngleOf(double x, double y, double radius) {
  if (y >= 0) return std::acos(x / radius);
  if (x >= 0) return std::asin(y / radius);
  return std::acos(-x / radius) + kPi;
}

// A column or row from a coordinate: inside when it truncates to 0..size-1 (NaN never is).
inline bool TruncatesInside(double v, int32_t size) {
  return v > -1.0 && v < static_cast<double>(size);
}

// One whirlpool frame: each pixel goes where its place about the centre, turned by rho and scaled
// by progress, falls; where several land on one place the last one stays. The turn of angle + rho
// comes from the pixel's normalised place (cos angle = x / radius, sin angle = y / radius) and one
// cosine and sine of rho for the frame.
class WhirlpoolFrame {
 public:
  WhirlpoolFrame(double progress, double rho, int32_t width, int32_t height, int32_t fillColour, const double* angle,
                 const int32_t* source, int32_t* destination, int32_t* mask)
      : cosRho_(std::cos(rho)),
        sinRho_(std::sin(rho)),
        across_(width * progress),
        down_(height * progress),
        width_(width),
        height_(height),
        fill_(static_cast<int32_t>(NormalisedColour(fillColour))),
        angle_(angle),
        source_(source),
        destination_(destination),
        mask_(mask) {}

  // The rows any pixel may land on (two spare on each side), all of them when that is unknown.
  std::pair<int32_t, int32_t> ReachedRows() const {
    const double reach = down_ * 0.5 * (std::abs(cosRho_) + std::abs(sinRho_)) + 2;
    if (!(reach < height_)) return {0, height_};
    const double centre = height_ / 2;
    return {static_cast<int32_t>(std::max(centre - reach, 0.0)),
            static_cast<int32_t>(std::min(std::ceil(centre + reach) + 1, static_cast<double>(height_)))};
  }

  // Rows first to last of the frame: a band is whole by itself, as every pixel that lands in it
  // is placed by the band in the order of the source.
  void DrawRows(int32_t first, int32_t last) const {
    std::fill(mask_ + RowStart(first), mask_ + RowStart(last), 0);
    for (int32_t i = 0; i < height_; ++i) PlaceRowInto(i, first, last);
    for (int32_t i = first; i < last; ++i) FillHoles(i);
  }

 private:
  size_t RowStart(int32_t row) const { return static_cast<size_t>(row) * static_cast<size_t>(width_); }

  // The row source row i's pixel in column j lands on, before truncation.
  double LandingRow(int32_t i, int32_t j) const {
    const double y = NormalisedY(i, height_);
    const double x = NormalisedX(j, width_);
    return height_ / 2 - (y * cosRho_ + x * sinRho_) * down_;
  }

  // The columns of source row i whose pixels may land in rows first to last: the landing row is
  // linear in the column, so solving for two rows past the band's edges on either side leaves
  // room for every rounding; the exact test is each pixel's own.
  std::pair<int32_t, int32_t> ColumnsLandingIn(int32_t i, int32_t first, int32_t last) const {
    const double start = LandingRow(i, 0);
    const double slope = LandingRow(i, width_ - 1) - start;     // over the whole row
    if (std::isnan(start) || std::isnan(slope)) return {0, 0};  // nothing lands
    if (!std::isfinite(start) || !std::isfinite(slope)) return {0, width_};
    if (slope == 0) {  // the whole row lands on one row
      if (start > first - 2 && start < last + 2) return {0, width_};
      return {0, 0};
    }
    const double perColumn = slope / std::max(width_ - 1, 1);
    double a = (first - 2 - start) / perColumn, b = (last + 2 - start) / perColumn;
    if (a > b) std::swap(a, b);
    const double from = std::max(std::floor(a) - 2, 0.0), to = std::min(std::ceil(b) + 3, static_cast<double>(width_));
    if (!(from < to)) return {0, 0};
    return {static_cast<int32_t>(from), static_cast<int32_t>(to)};
  }

  void PlaceRowInto(int32_t i, int32_t first, int32_t last) const {
    const auto [from, to] = ColumnsLandingIn(i, first, last);
    const double y = NormalisedY(i, height_);
    const int32_t cx = width_ / 2;
    const int32_t cy = height_ / 2;
    for (int32_t j = from; j < to; ++j) {
      const size_t k = RowStart(i) + static_cast<size_t>(j);
      if (std::isnan(angle_[k])) continue;  // the centre has no direction: not placed
      const double x = NormalisedX(j, width_);
      const double column = (x * cosRho_ - y * sinRho_) * across_ + cx;
      const double row = cy - (y * cosRho_ + x * sinRho_) * down_;
      if (!TruncatesInside(column, width_) || !TruncatesInside(row, height_)) continue;
      const int32_t r = static_cast<int32_t>(row);
      if (r < first || r >= last) continue;
      const size_t target = RowStart(r) + static_cast<size_t>(static_cast<int32_t>(column));
      destination_[target] = static_cast<int32_t>(NormalisedColour(source_[k]));
      mask_[target] = 1;
    }
  }

  // Holes take the nearest placed pixel of their row half, looking outward from the centre
  // column's side; before the first placed pixel they take the fill colour.
  void FillHoles(int32_t i) const {
    const int32_t cx = width_ / 2;
    int32_t* out = destination_ + RowStart(i);
    const int32_t* placed = mask_ + RowStart(i);
    int32_t carried = fill_;
    for (int32_t j = 0; j <= cx && j < width_; ++j) {
      if (placed[j] != 0)
        carried = out[j];
      else
        out[j] = carried;
    }
    carried = fill_;
    for (int32_t j = width_ - 1; j > cx; --j) {
      if (placed[j] != 0)
        carried = out[j];
      else
        out[j] = carried;
    }
  }

  double cosRho_, sinRho_, across_, down_;
  int32_t width_, height_, fill_;
  const double* angle_;
  const int32_t* source_;
  int32_t* destination_;
  int32_t* mask_;
};

// Rows cut into bands: the rows pixels may land on in bands fine enough to share a small, shrunk
// frame among the threads, the rows above and below in bands of kCoarse.
class RowBands {
 public:
  static constexpr int32_t kCoarse = 32;
  RowBands(int32_t height, std::pair<int32_t, int32_t> reached, int32_t fine)
      : height_(height),
        top_(reached.first),
        bottom_(reached.second),
        fine_(fine),
        above_(Pieces(top_, kCoarse)),
        within_(Pieces(bottom_ - top_, fine)),
        below_(Pieces(height - bottom_, kCoarse)) {}
  int32_t Count() const { return above_ + within_ + below_; }
  std::pair<int32_t, int32_t> Band(int32_t b) const {
    if (b < above_) return Piece(0, top_, b, kCoarse);
    if (b < above_ + within_) return Piece(top_, bottom_, b - above_, fine_);
    return Piece(bottom_, height_, b - above_ - within_, kCoarse);
  }

 private:
  static int32_t Pieces(int32_t rows, int32_t size) { return (rows + size - 1) / size; }
  static std::pair<int32_t, int32_t> Piece(int32_t from, int32_t to, int32_t b, int32_t size) {
    return {from + b * size, std::min(to, from + (b + 1) * size)};
  }
  int32_t height_, top_, bottom_, fine_, above_, within_, below_;
};

// Bands taken one at a time by the caller and a few threads of its own, started for the call, a
// thread for every 65,536 pixels at most: the result is the same however the bands are shared
// out. Threads that cannot be started leave their bands to the others.
template <class Body>
void ShareOut(int32_t bands, int32_t threads, const Body& body) {
  std::atomic<int32_t> next{0};
  auto work = [&] {
    for (int32_t band; (band = next.fetch_add(1)) < bands;) body(band);
  };
  std::vector<std::thread> helpers;
  try {
    helpers.reserve(static_cast<size_t>(threads));
    for (int32_t t = 1; t < std::min(threads, bands); ++t) helpers.emplace_back(work);
  } catch (...) {
    // fewer helpers: the bands left are the caller's
  }
  work();
  for (std::thread& helper : helpers) helper.join();
}

// The processors this process may run on, which a taskset or a container narrows.
size_t UsableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<size_t>(std::max(CPU_COUNT(&set), 1));
  return std::max(std::thread::hardware_concurrency(), 1u);
}

int32_t ThreadsFor(int32_t width, int32_t height) {
  constexpr size_t kPixelsPerThread = size_t{1} << 16;
  const size_t cores = std::min<size_t>(UsableCores(), 8);
  return static_cast<int32_t>(std::min(cores, PixelCount(width, height) / kPixelsPerThread + 1));
}

void DrawWhirlpoolInBands(const WhirlpoolFrame& frame, int32_t width, int32_t height) {
  const int32_t threads = ThreadsFor(width, height);
  const std::pair<int32_t, int32_t> reached = frame.ReachedRows();
  const RowBands bands(height, reached,
                       std::clamp((reached.second - reached.first) / (4 * threads), 1, RowBands::kCoarse));
  ShareOut(bands.Count(), threads, [&](int32_t band) {
    const auto [first, last] = bands.Band(band);
    frame.DrawRows(first, last);
  });
}

// Each pixel's distance from the centre and direction, rows first to last.
void PolarRows(int32_t width, int32_t height, int32_t first, int32_t last, double* radius, double* angle) {
  for (int32_t i = first; i < last; ++i) {
    const double y = NormalisedY(i, height);
    size_t k = static_cast<size_t>(i) * static_cast<size_t>(width);
    for (int32_t j = 0; j < width; ++j, ++k) {
      const double x = NormalisedX(j, width);
      const double r = std::sqrt(x * x + y * y);
      radius[k] = r;
      angle[k] = AngleOf(x, y, r);
    }
  }
}

}  // namespace
}  // namespace tintrel

extern "C" {

int32_t tintrel_Swapping(int32_t guard, double x, int32_t count, const int32_t* first, const int32_t* second,
                         int32_t* destination) {
  using namespace tintrel;
  ClearUpperVectorHalves();
  if (!GuardMatches(guard)) return kNothingDone;
  if (count <= 0) return kDone;
  if (first == nullptr || second == nullptr || destination == nullptr) return kNothingDone;
  BlendTable own;
  const BlendTable& table = TableFor(x, own);
#ifdef TINTREL_HAS_LANES
  if (HaveAvx2()) {
    BlendPixelsInLanes(table, count, first, second, destination);
    return kDone;
  }
#endif
  BlendPixels(table, 0, count, first, second, destination);
  return kDone;
}

int32_t tintrel_FadeToColour(int32_t guard, double x, int32_t count, const int32_t* source, int32_t colour,
                             int32_t* destination) {
  using namespace tintrel;
  ClearUpperVectorHalves();
  if (!GuardMatches(guard)) return kNothingDone;
  if (count <= 0) return kDone;
  if (source == nullptr || destination == nullptr) return kNothingDone;
  // Each channel blends towards one value: three maps of 256.
  const Rgb k = SplitColour(colour);
  const double keep = 1 - x;
  ChannelMaps faded;
  for (int32_t c = 0; c <= kChannelMax; ++c) {
    const auto i = static_cast<size_t>(c);
    faded.r[i] = BlendChannel(c, k.r, keep, x);
    faded.g[i] = BlendChannel(c, k.g, keep, x);
    faded.b[i] = BlendChannel(c, k.b, keep, x);
  }
  MapChannels(faded, count, source, destination);
  return kDone;
}

int32_t tintrel_Pixelate(int32_t guard, int32_t block, int32_t width, int32_t height, const int32_t* source,
                         int32_t* destination) {
  using namespace tintrel;
  if (!GuardMatches(guard)) return kNothingDone;
  if (width <= 0 || height <= 0) return kDone;
  if (source == nullptr || destination == nullptr) return kNothingDone;
  const int64_t side = std::max(block, 1);
  const int64_t half = side / 2;
  // Every row of a block is the same: the first is built from its source row, the others copy it.
  for (int64_t top = 0; top < height; top += side) {
    const int64_t sourceRow = std::min<int64_t>(top + half, height - 1);
    const int32_t* in = source + sourceRow * width;
    int32_t* first = destination + top * width;
    for (int64_t left = 0; left < width; left += side) {
      const int64_t sourceColumn = std::min<int64_t>(left + half, width - 1);
      const int32_t value = static_cast<int32_t>(NormalisedColour(in[sourceColumn]));
      std::fill(first + left, first + std::min<int64_t>(left + side, width), value);
    }
    const int64_t rows = std::min<int64_t>(side, height - top);
    for (int64_t r = 1; r < rows; ++r) std::copy(first, first + width, first + r * width);
  }
  return kDone;
}

int32_t tintrel_ComputeModuleAndAngle(int32_t width, int32_t height, double* radius, double* angle) {
  using namespace tintrel;
  ClearUpperVectorHalves();
  if (width <= 0 || height <= 0) return kDone;
  if (radius == nullptr || angle == nullptr) return kNothingDone;
  constexpr int32_t kRows = RowBands::kCoarse;
  ShareOut((height + kRows - 1) / kRows, ThreadsFor(width, height), [&](int32_t band) {
    PolarRows(width, height, band * kRows, std::min(height, (band + 1) * kRows), radius, angle);
  });
  return kDone;
}

int32_t tintrel_Desaguelate(int32_t guard, double x, int32_t turns, int32_t direction, int32_t width, int32_t height,
                            int32_t fill_colour, const double* radius, const double* angle, const int32_t* source,
                            int32_t* destination, int32_t* mask) {
  using namespace tintrel;
  ClearUpperVectorHalves();
  if (!GuardMatches(guard)) return kNothingDone;
  if (width <= 0 || height <= 0) return kDone;
  if (radius == nullptr || angle == nullptr || source == nullptr || destination == nullptr || mask == nullptr)
    return kNothingDone;
  const double rho = (1 - x) * direction * (turns * kFullTurn);
  DrawWhirlpoolInBands(WhirlpoolFrame(x, rho, width, height, fill_colour, angle, source, destination, mask), width,
                       height);
  return kDone;
}

}  // extern "C"
