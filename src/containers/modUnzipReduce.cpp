/*
 * Decodes the ZIP Reduce format in two layers that work byte by byte. UnReduceStream reads 256
 * follower sets through BitReader, then uses the previous byte's set to turn short indexes or
 * plain 8-bit values into bytes. Expander reads those bytes as literals and back-references and
 * writes the result through a sliding window to the sink. Decoding ends at the declared size or
 * when the source runs dry, and the last partial window goes out only with the final Flush.
 */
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

constexpr size_t kInputBuffer = 64 << 10;
// The longest distance is 16 x 256 with factor 4; the window keeps that much when it slides.
constexpr size_t kHistory = 4096;
constexpr size_t kWindow = 1 << 20;

// Least significant bit first, from a source read in blocks; reads past the end give zero bits.
class BitReader {
 public:
  explicit BitReader(const ZipStreams::ByteSource& source)
      : source_(source), buffer_(std::make_unique_for_overwrite<uint8_t[]>(kInputBuffer)) {}
  uint32_t ReduceReadBits(unsigned n) {
    // A field may span bytes: with 6 bits of byte_ used and n = 8, the first round takes 2 bits as
    // the low part and the second takes 6 from the next byte, shifted left by 2.
    uint32_t value = 0;
    for (unsigned got = 0; got < n;) {
      if (used_ == 8) NextByte();
      unsigned take = std::min(8 - used_, n - got);
      value |= ((byte_ >> used_) & ((1u << take) - 1)) << got;
      got += take;
      used_ += take;
    }
    return value;
  }
  bool PastEnd() const { return pastEnd_; }

 private:
  void NextByte() {
    // A short block is not the end; only a return of 0 is. The flag rises when a bit beyond the
    // last byte is needed, so a stream that is used up exactly does not count as short.
    if (at_ == filled_ && !pastEnd_) {
      at_ = 0;
      filled_ = source_(buffer_.get(), kInputBuffer);
    }
    if (at_ < filled_) {
      byte_ = buffer_[at_++];
    } else {
      byte_ = 0;
      pastEnd_ = true;
    }
    used_ = 0;
  }

  const ZipStreams::ByteSource& source_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t at_ = 0, filled_ = 0;
  uint32_t byte_ = 0;
  unsigned used_ = 8;  // bits of byte_ taken
  bool pastEnd_ = false;
};

// The output goes through a window handed to the sink whenever it is full.
class Expander {
 public:
  Expander(const ZipStreams::ByteSink& sink, uint64_t size, unsigned factor)
      : sink_(sink),
        window_(std::make_unique_for_overwrite<uint8_t[]>(std::min<uint64_t>(size, kWindow))),
        capacity_(static_cast<size_t>(std::min<uint64_t>(size, kWindow))),
        size_(size),
        mask_((1u << (8 - factor)) - 1),
        factor_(factor) {}
  bool Full() const { return Produced() >= size_; }
  uint64_t Produced() const { return base_ + position_; }
  void Flush() {
    if (position_ > flushed_) sink_(window_.get() + flushed_, position_ - flushed_);
    flushed_ = position_;
  }

  // State 0 takes a literal or the escape 144, state 1 the byte after it, state 2 a length
  // extension, state 3 the low distance byte. With factor 1 the mask is 127, so 144, 133, 9 copies
  // 5 + 3 = 8 bytes from 256 + 9 + 1 = 266 back.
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
    if (Full()) return;
    if (position_ == capacity_) Slide();
    window_[position_++] = c;
  }
  // Bytes before the start of the output count as zeros; the copy stops at the output's end.
  void Copy(size_t distance, size_t count) {
    for (size_t i = 0; i < count && !Full(); ++i) {
      if (position_ == capacity_) Slide();
      // Goes byte by byte because the ranges may overlap: distance 1 repeats the last byte. A
      // slide keeps as many bytes as the longest distance, so the index stays inside the window.
      window_[position_] = Produced() >= distance ? window_[position_ - distance] : 0;
      ++position_;
    }
  }
  void Slide() {
    Flush();
    const size_t keep = std::min(position_, kHistory);
    std::memmove(window_.get(), window_.get() + position_ - keep, keep);
    // base_ grows by what position_ loses, so Produced() is unchanged; the kept bytes count as
    // flushed, or the sink would get them twice.
    base_ += position_ - keep;
    position_ = flushed_ = keep;
  }

  const ZipStreams::ByteSink& sink_;
  std::unique_ptr<uint8_t[]> window_;
  size_t capacity_;
  uint64_t size_;
  uint64_t base_ = 0;  // bytes slid out of the window
  size_t position_ = 0, flushed_ = 0;
  const unsigned mask_;
  const unsigned factor_;
  int state_ = 0;
  unsigned length_ = 0;
  uint32_t distanceHigh_ = 0;
};

}  // namespace

int16_t UnReduceStream(const ZipStreams::ByteSource& source, const ZipStreams::ByteSink& sink, int16_t method,
                       uint64_t size) {
  unsigned factor = static_cast<unsigned>(std::clamp<int16_t>(method, 2, 5) - 1);
  BitReader reader(source);

  // Follower sets, zero-filled so that an index past a set's count reads 0.
  std::array<std::array<uint8_t, kMaxFollowers>, 256> followers{};
  std::array<uint8_t, 256> followerCount{};
  for (int c = 255; c >= 0; --c) {
    // Six bits can say 63; the cap keeps the writes inside the set's 32 entries.
    unsigned n = std::min<unsigned>(reader.ReduceReadBits(6), kMaxFollowers);
    followerCount[c] = static_cast<uint8_t>(n);
    for (unsigned i = 0; i < n; ++i) followers[c][i] = static_cast<uint8_t>(reader.ReduceReadBits(8));
  }

  Expander expander(sink, size, factor);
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
    // The context is the coded byte, before Expander interprets it, so escape, length and distance
    // bytes choose the next set too.
    last = c;
    expander.Take(c);
  }
  expander.Flush();
  return 0;
}

int16_t UnReduce(std::vector<uint8_t>& data, int16_t method, int32_t lastIndex) {
  const uint64_t size = lastIndex >= 0 ? static_cast<uint64_t>(lastIndex) + 1 : 0;
  size_t next = 0;
  auto source = [&](uint8_t* buffer, size_t capacity) {
    const size_t n = std::min(capacity, data.size() - next);
    if (n > 0) std::memcpy(buffer, data.data() + next, n);
    next += n;
    return n;
  };
  // Collected apart from data, which the source is still reading, and swapped in at the end.
  std::vector<uint8_t> output;
  try {
    UnReduceStream(
        source, [&](const uint8_t* bytes, size_t n) { output.insert(output.end(), bytes, bytes + n); }, method, size);
  } catch (const std::bad_alloc&) {
    output.clear();
  }
  data.swap(output);
  return 0;
}

}  // namespace modUnzipReduce
