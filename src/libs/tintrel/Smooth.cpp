// Blurring and sharpening: a general kernel over a square window weighed by the Manhattan
// distance from its centre, and two fast 3 x 3 kernels for radius 1 on larger pictures.
#include "libs/tintrel/Smooth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "libs/tintrel/Pixel.h"

namespace tintrel {
namespace {

constexpr int32_t kRadiusMax = 20;
constexpr int32_t kTableSize = 2 * kRadiusMax + 1;
// The fast kernels take over only when both sides are longer than this.
constexpr int32_t kFastKernelSide = 30;
constexpr int32_t kNeighbours = 8;
// Sharpening's centre weight is trunc(kSharpenBias + the neighbours' weight magnitude).
constexpr double kSharpenBias = 1.5;
// Each sum holds at most this much: the 32-bit sums are exact below it, and larger weights
// take 64-bit sums.
constexpr double kExactInt32 = static_cast<double>(std::numeric_limits<int32_t>::max());

enum class Smoothing { Blur, Sharpen, NeighbourMean };

// Mode 1 or more blurs and 0 sharpens; a negative mode weighs the neighbours negatively without
// the centre and divides by their sum, so it gives their weighted mean.
Smoothing SmoothingOf(int32_t mode) {
  if (mode >= 1) return Smoothing::Blur;
  return mode == 0 ? Smoothing::Sharpen : Smoothing::NeighbourMean;
}

// Working rows are padded to whole vectors, so the vector loops need no tails.
constexpr size_t kVectorBytes = 32;

template <typename Sum>
struct Lanes {
  static constexpr size_t kCount = kVectorBytes / sizeof(Sum);
  typedef Sum Vec __attribute__((vector_size(kVectorBytes)));
};

size_t RoundUp(size_t n, size_t step) {
  return (n + step - 1) / step * step;
}

// How one output channel comes from its window sum s and the centre value p:
// trunc((sign * s + centreFactor * p) / divisor), limited to 0..255. A zero divisor keeps p.
template <typename Sum>
struct Division {
  Sum sign = 1;
  Sum centreFactor = 0;
  Sum divisor = 1;
  // For 32-bit sums: 1 / divisor, three units in the last place further from zero. For every
  // |n| < 2^49 the product n * reciprocal then lies between n / divisor and the next whole
  // number away from zero, so truncating it gives the exact integer quotient.
  double reciprocal = 1;

  Division(Sum s, Sum factor, Sum d) : sign(s), centreFactor(factor), divisor(d) {
    if (d == 0) return;
    const double away = d > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
    reciprocal = 1.0 / static_cast<double>(d);
    for (int i = 0; i < 3; ++i) reciprocal = std::nextafter(reciprocal, away);
  }

  Sum Numerator(Sum s, Sum p) const { return sign * s + centreFactor * p; }

  int32_t Channel(Sum s, Sum p) const {
    if (divisor == 0) return ClampChannel(p);
    return Quotient(Numerator(s, p));
  }

  // 64-bit numerators stay below 2^53, where the double quotient truncates exactly.
  int32_t Quotient(Sum n) const {
    if constexpr (sizeof(Sum) == sizeof(int32_t)) {
      return ClampChannel(static_cast<int32_t>(static_cast<double>(n) * reciprocal));
    } else {
      return ChannelFromDouble(static_cast<double>(n) / static_cast<double>(divisor));
    }
  }

  // channel[x] for x < count (a whole number of vectors), from sums and centres.
  void Row(const Sum* sums, const Sum* centres, int32_t* channel, size_t count) const {
    using Vec = typename Lanes<Sum>::Vec;
    constexpr size_t n = Lanes<Sum>::kCount;
    if (divisor == 0) {
      for (size_t x = 0; x < count; ++x) channel[x] = ClampChannel(centres[x]);
      return;
    }
    if constexpr (sizeof(Sum) == sizeof(int32_t)) {
      using I32x4 = int32_t __attribute__((vector_size(16)));
      using F64x4 = double __attribute__((vector_size(32)));
      for (size_t x = 0; x < count; x += n) {
        Vec s;
        Vec p;
        std::memcpy(&s, sums + x, sizeof s);
        std::memcpy(&p, centres + x, sizeof p);
        const Vec numerator = s * sign + p * centreFactor;
        I32x4 half[2];
        std::memcpy(half, &numerator, sizeof half);
        for (I32x4& h : half) {
          I32x4 q = __builtin_convertvector(__builtin_convertvector(h, F64x4) * reciprocal, I32x4);
          q = q < 0 ? 0 : q;
          h = q > kChannelMax ? kChannelMax : q;
        }
        std::memcpy(channel + x, half, sizeof half);
      }
    } else {
      for (size_t x = 0; x < count; ++x) channel[x] = Quotient(Numerator(sums[x], centres[x]));
    }
  }
};

// dest[x] = R * 65536 + G * 256 + B for x < width, from channel rows within 0..255.
void PackRow(const int32_t* r, const int32_t* g, const int32_t* b, int32_t width, int32_t* destination) {
  using I32x8 = int32_t __attribute__((vector_size(32)));
  constexpr int32_t n = 8;
  int32_t x = 0;
  for (; x + n <= width; x += n) {
    I32x8 vr;
    I32x8 vg;
    I32x8 vb;
    std::memcpy(&vr, r + x, sizeof vr);
    std::memcpy(&vg, g + x, sizeof vg);
    std::memcpy(&vb, b + x, sizeof vb);
    const I32x8 packed = (vr << 16) | (vg << 8) | vb;
    std::memcpy(destination + x, &packed, sizeof packed);
  }
  for (; x < width; ++x) destination[x] = PackColour(r[x], g[x], b[x]);
}

constexpr int kChannels = 3;

// One row of the three planes at a time.
class RowReader {
 public:
  RowReader(const ChannelRows& planes, int32_t width)
      : planes_(planes), width_(width), rows_(static_cast<size_t>(kChannels) * static_cast<size_t>(width)) {}

  void Read(int32_t y) { planes_.Read(y, Channel(0), Channel(1), Channel(2)); }
  int32_t* Channel(int c) { return rows_.data() + static_cast<size_t>(c) * static_cast<size_t>(width_); }
  // The row read last, packed into pixels.
  void Pack(int32_t* destination) { PackRow(Channel(0), Channel(1), Channel(2), width_, destination); }

 private:
  const ChannelRows& planes_;
  int32_t width_;
  std::vector<int32_t> rows_;
};

void PackPlanes(const ChannelRows& planes, int32_t width, int32_t height, int32_t* destination) {
  RowReader reader(planes, width);
  for (int32_t y = 0; y < height; ++y) {
    reader.Read(y);
    reader.Pack(destination + static_cast<ptrdiff_t>(y) * width);
  }
}

// A plane row into a zero-padded working row of sums.
template <typename Sum>
void LoadRow(const int32_t* row, int32_t width, Sum* out) {
  if constexpr (sizeof(Sum) == sizeof(int32_t)) {
    std::memcpy(out, row, static_cast<size_t>(width) * sizeof(int32_t));
  } else {
    for (int32_t x = 0; x < width; ++x) out[x] = row[x];
  }
}

template <typename Sum>
void AddRow(Sum* to, const Sum* from, size_t count) {
  using Vec = typename Lanes<Sum>::Vec;
  for (size_t x = 0; x < count; x += Lanes<Sum>::kCount) {
    Vec a;
    Vec b;
    std::memcpy(&a, to + x, sizeof a);
    std::memcpy(&b, from + x, sizeof b);
    a += b;
    std::memcpy(to + x, &a, sizeof a);
  }
}

// ---- The fast kernels: k * centre against the eight neighbours, border rows and columns kept.

struct FastSetup {
  Smoothing kind = Smoothing::Blur;  // NeighbourMean never comes here: the fast path sharpens
  int32_t k = 0;
};

template <typename Sum>
class Fast3x3 {
 public:
  Fast3x3(const FastSetup& setup, const ChannelRows& planes, int32_t width, int32_t height)
      : reader_(planes, width),
        width_(width),
        height_(height),
        count_(RoundUp(static_cast<size_t>(width), Lanes<Sum>::kCount)),
        rowLength_(count_ + Lanes<Sum>::kCount),
        division_(Blurs(setup) ? 1 : -1, Blurs(setup) ? Sum{setup.k} - 1 : Sum{setup.k} + 1,
                  Blurs(setup) ? Sum{setup.k} + kNeighbours : Sum{setup.k} - kNeighbours),
        rows_(static_cast<size_t>(kChannels) * 3 * rowLength_),
        columns_(rowLength_),
        sums_(count_),
        channels_(static_cast<size_t>(kChannels) * count_) {}

  // The first and last rows are written as read.
  void Run(int32_t* destination) {
    Load(0);
    reader_.Pack(destination);
    Load(1);
    for (int32_t y = 1; y < height_ - 1; ++y) {
      Load(y + 1);
      if (y + 1 == height_ - 1) reader_.Pack(destination + static_cast<ptrdiff_t>(y + 1) * width_);
      for (int c = 0; c < kChannels; ++c) ChannelRow(c, y);
      PackRow(Channel(0), Channel(1), Channel(2), width_, destination + static_cast<ptrdiff_t>(y) * width_);
    }
  }

 private:
  static bool Blurs(const FastSetup& setup) { return setup.kind == Smoothing::Blur; }

  // Row y of a channel; column x sits at index x + 1, with zeros on each side.
  Sum* Row(int c, int32_t y) {
    return rows_.data() + (static_cast<size_t>(c) * 3 + static_cast<size_t>(y % 3)) * rowLength_;
  }
  int32_t* Channel(int c) { return channels_.data() + static_cast<size_t>(c) * count_; }

  void Load(int32_t y) {
    reader_.Read(y);
    for (int c = 0; c < kChannels; ++c) LoadRow(reader_.Channel(c), width_, Row(c, y) + 1);
  }

  void ChannelRow(int c, int32_t y) {
    // Column sums of three rows, then each window as three neighbouring column sums: sums_[x]
    // is the window of column x, whose centre sits at index x + 1 of its row.
    std::memcpy(columns_.data(), Row(c, y - 1), rowLength_ * sizeof(Sum));
    AddRow(columns_.data(), Row(c, y), rowLength_);
    AddRow(columns_.data(), Row(c, y + 1), rowLength_);
    std::memcpy(sums_.data(), columns_.data(), count_ * sizeof(Sum));
    AddRow(sums_.data(), columns_.data() + 1, count_);
    AddRow(sums_.data(), columns_.data() + 2, count_);
    int32_t* channel = Channel(c);
    division_.Row(sums_.data(), Row(c, y) + 1, channel, count_);
    const Sum* row = Row(c, y) + 1;
    channel[0] = static_cast<int32_t>(row[0]);
    channel[width_ - 1] = static_cast<int32_t>(row[width_ - 1]);
  }

  RowReader reader_;
  int32_t width_;
  int32_t height_;
  size_t count_;      // columns computed: the width rounded up to whole vectors
  size_t rowLength_;  // a working row: the columns, a zero before them and zeros after
  Division<Sum> division_;
  std::vector<Sum> rows_;
  std::vector<Sum> columns_;
  std::vector<Sum> sums_;
  std::vector<int32_t> channels_;
};

// Whether k * centre and the eight neighbours can be summed in 32 bits.
bool FastFitsInt32(int32_t k) {
  return kChannelMax * (std::abs(static_cast<double>(k)) + kNeighbours + 2) < kExactInt32;
}

void RunFast(Smoothing kind, double weight, const ChannelRows& planes, int32_t width, int32_t height,
             int32_t* destination) {
  FastSetup setup;
  if (kind == Smoothing::Blur) {
    setup.kind = Smoothing::Blur;
    setup.k = TruncateToInt32(weight);
  } else {
    setup.kind = Smoothing::Sharpen;
    setup.k = TruncateToInt32(kNeighbours * weight + kSharpenBias);
  }
  if (FastFitsInt32(setup.k)) {
    Fast3x3<int32_t>(setup, planes, width, height).Run(destination);
  } else {
    Fast3x3<int64_t>(setup, planes, width, height).Run(destination);
  }
}

// ---- The general kernel: weight c[|dx| + |dy|] over the window cut at the picture's edges.

struct GeneralSetup {
  Smoothing kind = Smoothing::Blur;
  int32_t radius = 0;
  double weight = 0;
  std::array<int32_t, kTableSize> table{};  // c[0..2 * radius], all positive for weights >= 1
};

// c[2b] = 1, and each step toward the centre multiplies by the weight; each entry truncated.
// Sharpening negates the table; the kernel keeps it positive and turns the sums instead.
GeneralSetup SetupFor(Smoothing kind, int32_t radius, double weight) {
  GeneralSetup setup;
  setup.kind = kind;
  setup.radius = radius;
  setup.weight = weight;
  double power = 1;
  for (int32_t k = 2 * radius; k >= 0; --k) {
    setup.table[static_cast<size_t>(k)] = TruncateToInt32(power);
    power *= weight;
  }
  return setup;
}

// The weight sum of the window reaching left, right, up and down by these amounts.
int64_t WindowWeight(const GeneralSetup& setup, int32_t left, int32_t right, int32_t up, int32_t down) {
  int64_t o = 0;
  for (int32_t dy = -up; dy <= down; ++dy) {
    for (int32_t dx = -left; dx <= right; ++dx) o += setup.table[static_cast<size_t>(std::abs(dx) + std::abs(dy))];
  }
  return o;
}

// The sharpening centre weight for the (negative) neighbour weight sum o.
int32_t SharpenCentre(int64_t o, double weight) {
  return TruncateToInt32(kSharpenBias - static_cast<double>(o) * weight);
}

// Whether every sum of the kernel fits in 32 bits.
bool GeneralFitsInt32(const GeneralSetup& setup) {
  double magnitude = 0;
  const int32_t b = setup.radius;
  for (int32_t dy = -b; dy <= b; ++dy) {
    for (int32_t dx = -b; dx <= b; ++dx) {
      magnitude += std::abs(static_cast<double>(setup.table[static_cast<size_t>(std::abs(dx) + std::abs(dy))]));
    }
  }
  double centre = 0;
  if (setup.kind == Smoothing::Sharpen) {
    centre = std::isnan(setup.weight) ? 0 : kSharpenBias + magnitude * std::abs(setup.weight);
  }
  return kChannelMax * (magnitude + centre + 1) < kExactInt32;
}

template <typename Sum>
class GeneralKernel {
 public:
  GeneralKernel(const GeneralSetup& setup, const ChannelRows& planes, int32_t width, int32_t height)
      : setup_(setup),
        reader_(planes, width),
        width_(width),
        height_(height),
        padded_(RoundUp(static_cast<size_t>(width), Lanes<Sum>::kCount)),
        input_(padded_ + 2 * static_cast<size_t>(setup.radius)),
        slot_(input_ + static_cast<size_t>(setup.radius + 1) * padded_),
        ring_(static_cast<size_t>(kChannels) * Slots() * slot_),
        sums_(padded_),
        channels_(static_cast<size_t>(kChannels) * padded_) {
    for (int32_t k = 0; k <= 2 * setup.radius; ++k)
      table_[static_cast<size_t>(k)] = setup.table[static_cast<size_t>(k)];
  }

  void Run(int32_t* destination) {
    const int32_t b = setup_.radius;
    for (int32_t y = 0; y < height_; ++y) {
      const int32_t up = std::min(y, b);
      const int32_t down = std::min(height_ - 1 - y, b);
      const Division<Sum> inner = DivisionFor(WindowWeight(setup_, b, b, up, down));
      if (y == 0) {
        for (int32_t s = 0; s <= std::min(b, height_ - 1); ++s) Filter(s);
      } else if (y + b < height_) {
        Filter(y + b);
      }
      for (int c = 0; c < kChannels; ++c) ChannelRow(c, y, up, down, inner);
      PackRow(Channel(0), Channel(1), Channel(2), width_, destination + static_cast<ptrdiff_t>(y) * width_);
    }
  }

 private:
  size_t Slots() const { return 2 * static_cast<size_t>(setup_.radius) + 1; }
  Sum* Slot(int c, int32_t y) {
    return ring_.data() + (static_cast<size_t>(c) * Slots() + static_cast<size_t>(y) % Slots()) * slot_;
  }
  // The source row, zero-padded by the radius on each side: column x at index x + radius.
  Sum* Input(int c, int32_t y) { return Slot(c, y); }
  // H_t: the row filtered with the weights of the window row t away from the centre's.
  Sum* Filtered(int c, int32_t y, int32_t t) { return Slot(c, y) + input_ + static_cast<size_t>(t) * padded_; }
  int32_t* Channel(int c) { return channels_.data() + static_cast<size_t>(c) * padded_; }

  Division<Sum> DivisionFor(int64_t o) const {
    const Sum centre = table_[0];
    switch (setup_.kind) {
      case Smoothing::Blur:
        return Division<Sum>(1, 0, static_cast<Sum>(o));
      case Smoothing::Sharpen: {
        const Sum v = SharpenCentre(centre - o, setup_.weight);
        return Division<Sum>(-1, centre + v, static_cast<Sum>(centre - o) + v);
      }
      case Smoothing::NeighbourMean:
        break;
    }
    return Division<Sum>(-1, centre, static_cast<Sum>(centre - o));
  }

  // H_t(x) = sum over dx of c[|dx| + t] * row(x + dx), for t = 0 .. radius, each pair of columns
  // at the same distance added once.
  void Filter(int32_t y) {
    reader_.Read(y);
    for (int c = 0; c < kChannels; ++c) {
      Sum* in = Input(c, y) + setup_.radius;
      LoadRow(reader_.Channel(c), width_, in);
      Filter(c, y, in);
    }
  }

  void Filter(int c, int32_t y, const Sum* in) {
    // The page filters' radii get loops the compiler can unroll, with the pairs in registers.
    switch (setup_.radius) {
      case 1:
        return FilterRow<1>(setup_.radius, in, Filtered(c, y, 0));
      case 2:
        return FilterRow<2>(setup_.radius, in, Filtered(c, y, 0));
      case 3:
        return FilterRow<3>(setup_.radius, in, Filtered(c, y, 0));
      default:
        return FilterRow<kRadiusMax>(setup_.radius, in, Filtered(c, y, 0));
    }
  }

  // H_t(x) = sum over dx of c[|dx| + t] * row(x + dx), for t = 0 .. radius (at most kMost), each
  // pair of columns at the same distance added once. H_t lands t rows of padded_ after out.
  template <int32_t kMost>
  void FilterRow(int32_t radius, const Sum* in, Sum* out) const {
    using Vec = typename Lanes<Sum>::Vec;
    const int32_t b = std::min(radius, kMost);
    Vec pairs[kMost + 1];
    for (size_t x = 0; x < padded_; x += Lanes<Sum>::kCount) {
      Vec centre;
      std::memcpy(&centre, in + x, sizeof centre);
      for (int32_t d = 1; d <= b; ++d) {
        Vec right;
        Vec left;
        std::memcpy(&right, in + x + d, sizeof right);
        std::memcpy(&left, in + x - d, sizeof left);
        pairs[d] = right + left;
      }
      for (int32_t t = 0; t <= b; ++t) {
        Vec sum = centre * table_[static_cast<size_t>(t)];
        for (int32_t d = 1; d <= b; ++d) sum += pairs[d] * table_[static_cast<size_t>(t + d)];
        std::memcpy(out + static_cast<size_t>(t) * padded_ + x, &sum, sizeof sum);
      }
    }
  }

  void ChannelRow(int c, int32_t y, int32_t up, int32_t down, const Division<Sum>& inner) {
    std::memcpy(sums_.data(), Filtered(c, y, 0), padded_ * sizeof(Sum));
    for (int32_t t = 1; t <= up; ++t) AddRow(sums_.data(), Filtered(c, y - t, t), padded_);
    for (int32_t t = 1; t <= down; ++t) AddRow(sums_.data(), Filtered(c, y + t, t), padded_);
    const Sum* centres = Input(c, y) + setup_.radius;
    int32_t* channel = Channel(c);
    inner.Row(sums_.data(), centres, channel, padded_);
    // Columns whose window the left or right edge cuts have weight sums of their own.
    const int32_t b = setup_.radius;
    const auto cut = [&](int32_t x) {
      const int64_t o = WindowWeight(setup_, std::min(x, b), std::min(width_ - 1 - x, b), up, down);
      channel[x] = DivisionFor(o).Channel(sums_[static_cast<size_t>(x)], centres[x]);
    };
    const int32_t leftEnd = std::min(b, width_);
    for (int32_t x = 0; x < leftEnd; ++x) cut(x);
    for (int32_t x = std::max(leftEnd, width_ - b); x < width_; ++x) cut(x);
  }

  GeneralSetup setup_;
  std::array<Sum, kTableSize> table_{};
  RowReader reader_;
  int32_t width_;
  int32_t height_;
  size_t padded_;
  size_t input_;
  size_t slot_;
  std::vector<Sum> ring_;
  std::vector<Sum> sums_;
  std::vector<int32_t> channels_;
};

void RunGeneral(Smoothing kind, int32_t radius, double weight, const ChannelRows& planes, int32_t width, int32_t height,
                int32_t* destination) {
  const GeneralSetup setup = SetupFor(kind, radius, weight);
  if (GeneralFitsInt32(setup)) {
    GeneralKernel<int32_t>(setup, planes, width, height).Run(destination);
  } else {
    GeneralKernel<int64_t>(setup, planes, width, height).Run(destination);
  }
}

}  // namespace

int32_t SmoothPlanes(int32_t mode, int32_t radius, int32_t width, int32_t height, const ChannelRows& planes,
                     int32_t* destination, double weight) {
  const Smoothing kind = SmoothingOf(mode);
  try {
    if (width > kFastKernelSide && height > kFastKernelSide && radius == 1) {
      RunFast(kind, weight, planes, width, height, destination);
    } else {
      const int32_t b = std::clamp(radius, 0, kRadiusMax);
      // A window of the centre alone gives every pixel its own value back, in every mode.
      if (b == 0) {
        PackPlanes(planes, width, height, destination);
      } else {
        RunGeneral(kind, b, weight, planes, width, height, destination);
      }
    }
  } catch (const std::bad_alloc&) {
    return kNothingDone;
  }
  return kDone;
}

}  // namespace tintrel

namespace tintrel {
namespace {

// The source pixels split into channels as they are read.
class SplitRows : public ChannelRows {
 public:
  SplitRows(const int32_t* source, int32_t width) : source_(source), width_(width) {}

  void Read(int32_t y, int32_t* r, int32_t* g, int32_t* b) const override {
    const int32_t* row = source_ + static_cast<ptrdiff_t>(y) * width_;
    for (int32_t x = 0; x < width_; ++x) {
      const uint32_t c = NormalisedColour(row[x]);
      r[x] = static_cast<int32_t>(c >> 16);
      g[x] = static_cast<int32_t>((c >> 8) & 0xFF);
      b[x] = static_cast<int32_t>(c & 0xFF);
    }
  }

 private:
  const int32_t* source_;
  int32_t width_;
};

}  // namespace
}  // namespace tintrel

extern "C" int32_t tintrel_Smooth(int32_t guard, int32_t mode, int32_t radius, double weight, int32_t width,
                                  int32_t height, const int32_t* source, int32_t* destination) {
  using namespace tintrel;
  if (!GuardMatches(guard)) return kNothingDone;
  if (width <= 0 || height <= 0) return kDone;
  if (source == nullptr || destination == nullptr) return kNothingDone;
  return SmoothPlanes(mode, radius, width, height, SplitRows(source, width), destination, weight);
}
