// Quarter and half turns, and the flipped, lightened back of a page.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "libs/tintrel/Pixel.h"
#include "libs/tintrel/tintrel.h"

namespace tintrel {
namespace {

// Quarter turns read the source down its columns; working in square tiles keeps both the
// rows read and the rows written in cache.
constexpr int32_t kTurnTile = 32;

// Fills a rows x cols destination; sourceIndex(r, c) names the source value of (r, c).
template <typename SourceIndex>
void FillByTiles(int32_t rows, int32_t cols, const int32_t* source, int32_t* destination, SourceIndex sourceIndex) {
  for (int32_t r0 = 0; r0 < rows; r0 += kTurnTile) {
    const int32_t r1 = std::min(rows, r0 + kTurnTile);
    for (int32_t c0 = 0; c0 < cols; c0 += kTurnTile) {
      const int32_t c1 = std::min(cols, c0 + kTurnTile);
      for (int32_t r = r0; r < r1; ++r) {
        int32_t* out = destination + static_cast<ptrdiff_t>(r) * cols;
        for (int32_t c = c0; c < c1; ++c) out[c] = source[sourceIndex(r, c)];
      }
    }
  }
}

void TurnQuarterAnticlockwise(int32_t width, int32_t height, const int32_t* source, int32_t* destination) {
  // Destination row r is source column width - 1 - r, top to bottom.
  FillByTiles(width, height, source, destination,
              [width](int32_t r, int32_t c) { return static_cast<ptrdiff_t>(c) * width + (width - 1 - r); });
}

void TurnQuarterClockwise(int32_t width, int32_t height, const int32_t* source, int32_t* destination) {
  // Destination row r is source column r, bottom to top.
  FillByTiles(width, height, source, destination,
              [width, height](int32_t r, int32_t c) { return static_cast<ptrdiff_t>(height - 1 - c) * width + r; });
}

void TurnHalf(int32_t width, int32_t height, const int32_t* source, int32_t* destination) {
  const size_t count = PixelCount(width, height);
  std::reverse_copy(source, source + count, destination);
}

using ChannelMap = std::array<int32_t, kChannelMax + 1>;

// c + amount while that stays below 255, else 255; never below 0 for a negative amount.
ChannelMap BrighteningTable(int32_t amount) {
  ChannelMap table{};
  const int64_t ceiling = int64_t{kChannelMax} - amount;
  for (int32_t c = 0; c <= kChannelMax; ++c) {
    table[static_cast<size_t>(c)] = c < ceiling ? ClampChannel(int64_t{c} + amount) : kChannelMax;
  }
  return table;
}

}  // namespace
}  // namespace tintrel

extern "C" {

int32_t tintrel_Rotate(int32_t guard, int32_t type, int32_t width, int32_t height, const int32_t* source,
                       int32_t* destination) {
  using namespace tintrel;
  if (!GuardMatches(guard)) return kNothingDone;
  if (type != TINTREL_ROTATE_QUARTER_ANTICLOCKWISE && type != TINTREL_ROTATE_QUARTER_CLOCKWISE &&
      type != TINTREL_ROTATE_HALF) {
    return kNothingDone;
  }
  if (width <= 0 || height <= 0) return kDone;
  if (source == nullptr || destination == nullptr) return kNothingDone;
  switch (type) {
    case TINTREL_ROTATE_QUARTER_ANTICLOCKWISE:
      TurnQuarterAnticlockwise(width, height, source, destination);
      break;
    case TINTREL_ROTATE_QUARTER_CLOCKWISE:
      TurnQuarterClockwise(width, height, source, destination);
      break;
    default:
      TurnHalf(width, height, source, destination);
      break;
  }
  return kDone;
}

int32_t tintrel_FlipMoreBrightness(int32_t guard, int32_t key_colour, int32_t direction, int32_t amount, int32_t width,
                                   int32_t height, const int32_t* source, int32_t* destination) {
  using namespace tintrel;
  if (!GuardMatches(guard)) return kNothingDone;
  if (width <= 0 || height <= 0) return kDone;
  if (direction != TINTREL_FLIP_UPSIDE_DOWN && direction != TINTREL_FLIP_MIRROR) return kDone;
  if (source == nullptr || destination == nullptr) return kNothingDone;
  const ChannelMap lighter = BrighteningTable(amount);
  const bool mirror = direction == TINTREL_FLIP_MIRROR;
  for (int32_t r = 0; r < height; ++r) {
    const int32_t sourceRow = mirror ? r : height - 1 - r;
    const int32_t* in = source + static_cast<ptrdiff_t>(sourceRow) * width;
    int32_t* out = destination + static_cast<ptrdiff_t>(r) * width;
    for (int32_t x = 0; x < width; ++x) {
      const int32_t v = in[mirror ? width - 1 - x : x];
      if (v == key_colour) {
        out[x] = v;
        continue;
      }
      const Rgb c = SplitColour(v);
      out[x] = PackColour(lighter[static_cast<size_t>(c.r)], lighter[static_cast<size_t>(c.g)],
                          lighter[static_cast<size_t>(c.b)]);
    }
  }
  return kDone;
}

}  // extern "C"
