#include "containers/modUnzipReduce.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

namespace modUnzipReduce {
namespace {

constexpr uint8_t kDle = 144;
constexpr unsigned kMaxFollowers = 32;

// Bits that index a follower set of n entries.
constexpr uint8_t kIndexBits[33] = {0, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4,
                                    5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};

// Least significant bit first; reads past the end give zero bits.
class BitReader {
 public:
  BitReader(const std::vector<uint8_t>& input) : input_(input) {}
  uint32_t ReduceReadBits(unsigned n) {
    uint32_t value = 0;
    for (unsigned got = 0; got < n;) {
      size_t byte = bitPosition_ >> 3;
      unsigned used = bitPosition_ & 7;
      unsigned take = std::min(8 - used, n - got);
      uint32_t bits = 0;
      if (byte < input_.size()) {
        bits = (input_[byte] >> used) & ((1u << take) - 1);
      } else {
        pastEnd_ = true;
      }
      value |= bits << got;
      got += take;
      bitPosition_ += take;
    }
    return value;
  }
  bool PastEnd() const { return pastEnd_; }

 private:
  const std::vector<uint8_t>& input_;
  size_t bitPosition_ = 0;
  bool pastEnd_ = false;
};

class Expander {
 public:
  Expander(uint8_t* output, size_t size, unsigned factor)
      : out_(output), size_(size), mask_((1u << (8 - factor)) - 1), factor_(factor) {}
  bool Full() const { return position_ >= size_; }
  size_t Produced() const { return position_; }

  void Take(uint8_t c) {
    switch (state_) {
      case 0:
        if (c == kDle) {
          state_ = 1;
        } else {
          Put(c);
        }
        break;
      case 1:
        if (c == 0) {
          Put(kDle);
          state_ = 0;
        } else {
          length_ = c & mask_;
          distanceHigh_ = (static_cast<uint32_t>(c) >> (8 - factor_)) * 256;
          state_ = length_ == mask_ ? 2 : 3;
        }
        break;
      case 2:
        length_ += c;
        state_ = 3;
        break;
      default:
        Copy(distanceHigh_ + c + 1, length_ + 3);
        state_ = 0;
        break;
    }
  }

 private:
  void Put(uint8_t c) {
    if (!Full()) out_[position_++] = c;
  }
  // Bytes before the start of the output count as zeros; the copy stops at the output's end.
  void Copy(size_t distance, size_t count) {
    count = std::min(count, size_ - position_);
    for (size_t i = 0; i < count; ++i, ++position_) {
      out_[position_] = position_ >= distance ? out_[position_ - distance] : 0;
    }
  }

  uint8_t* out_;
  size_t size_;
  size_t position_ = 0;
  const unsigned mask_;
  const unsigned factor_;
  int state_ = 0;
  unsigned length_ = 0;
  uint32_t distanceHigh_ = 0;
};

}  // namespace

int16_t UnReduce(std::vector<uint8_t>& data, int16_t method, int32_t lastIndex) {
  // Left uninitialised: a damaged entry that declares a huge size touches only what it fills.
  size_t size = lastIndex >= 0 ? static_cast<size_t>(lastIndex) + 1 : 0;
  std::unique_ptr<uint8_t[]> output(new (std::nothrow) uint8_t[size]);
  if (!output) size = 0;
  unsigned factor = static_cast<unsigned>(std::clamp<int16_t>(method, 2, 5) - 1);
  BitReader reader(data);

  // Follower sets, zero-filled so that an index past a set's count reads 0.
  std::array<std::array<uint8_t, kMaxFollowers>, 256> followers{};
  std::array<uint8_t, 256> followerCount{};
  for (int c = 255; c >= 0; --c) {
    unsigned n = std::min<unsigned>(reader.ReduceReadBits(6), kMaxFollowers);
    followerCount[c] = static_cast<uint8_t>(n);
    for (unsigned i = 0; i < n; ++i) followers[c][i] = static_cast<uint8_t>(reader.ReduceReadBits(8));
  }

  Expander expander(output.get(), size, factor);
  uint8_t last = 0;
  while (!expander.Full() && !reader.PastEnd()) {
    unsigned n = followerCount[last];
    uint8_t c;
    if (n == 0 || reader.ReduceReadBits(1) == 1) {
      c = static_cast<uint8_t>(reader.ReduceReadBits(8));
    } else {
      c = followers[last][reader.ReduceReadBits(kIndexBits[n])];
    }
    if (reader.PastEnd()) break;  // the stream is short: what follows would be made up
    last = c;
    expander.Take(c);
  }
  data.assign(output.get(), output.get() + expander.Produced());
  return 0;
}

}  // namespace modUnzipReduce
