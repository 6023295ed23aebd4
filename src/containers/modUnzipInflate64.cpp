#include "containers/modUnzipInflate64.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "containers/ZipMessages.h"

namespace modUnzipInflate64 {
namespace {

constexpr uint32_t kLink = 0x20;
constexpr uint32_t kLiteral = 0x40;  // symbol below 256, so the hot loop tests one bit
constexpr unsigned kLitRootBits = 10;
constexpr unsigned kDistRootBits = 8;
constexpr unsigned kEndOfBlock = 256;
constexpr unsigned kLastLengthSymbol = 285;

constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Lengths of symbols 257..285; Deflate64 gives symbol 285 a 16-bit length above 3.
constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kLengthBase64[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                        31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 3};
constexpr uint8_t kLengthExtra64[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 16};

// Distances of symbols 0..31; 30 and 31 exist only in Deflate64.
constexpr uint32_t kDistBase[32] = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,   33,
                                    49,   65,   97,   129,  193,  257,   385,   513,   769,   1025, 1537,
                                    2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr uint8_t kDistExtra[32] = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
                                    7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};

uint32_t ReverseBits(uint32_t code, unsigned length) {
  uint32_t r = 0;
  for (unsigned i = 0; i < length; ++i, code >>= 1) r = (r << 1) | (code & 1);
  return r;
}

struct FixedTables {
  HuffmanTable literals, distances;
  FixedTables() {
    uint8_t lengths[288];
    std::fill(lengths, lengths + 144, 8);
    std::fill(lengths + 144, lengths + 256, 9);
    std::fill(lengths + 256, lengths + 280, 7);
    std::fill(lengths + 280, lengths + 288, 8);
    BuildHuffmanTable(lengths, 288, kLitRootBits, literals);
    std::fill(lengths, lengths + 32, 5);
    BuildHuffmanTable(lengths, 32, kDistRootBits, distances);
  }
};

const FixedTables& Fixed() {
  static const FixedTables tables;
  return tables;
}

// RFC 1951 allows two incomplete distance codes: a single code of length 1, and none at all
// (a block of literals only). Every other incomplete set is refused.
bool IsAllowedIncompleteDistanceSet(const uint8_t* lengths, unsigned count) {
  unsigned used = 0, longest = 0;
  for (unsigned i = 0; i < count; ++i) {
    if (lengths[i]) ++used, longest = std::max<unsigned>(longest, lengths[i]);
  }
  return used == 0 || (used == 1 && longest == 1);
}

// The bit buffer over the input. Past the end of the input, zero bits are supplied and counted,
// so that a stream that needed them is reported.
struct BitStream {
  const uint8_t* in;
  const uint8_t* inEnd;
  uint64_t bitbuf = 0;
  unsigned bitcnt = 0;
  unsigned missing = 0;

  // At least 56 valid bits afterwards.
  void Refill() {
    if (inEnd - in >= 8) {
      uint64_t word;
      std::memcpy(&word, in, 8);
      bitbuf |= word << bitcnt;
      in += (63 - bitcnt) >> 3;
      bitcnt |= 56;
      return;
    }
    while (bitcnt <= 56) {
      if (in < inEnd) {
        bitbuf |= static_cast<uint64_t>(*in++) << bitcnt;
      } else {
        missing += 8;
      }
      bitcnt += 8;
    }
  }
  void Consume(unsigned n) {
    bitbuf >>= n;
    bitcnt -= n;
  }
  uint32_t Take(unsigned n) {
    uint32_t v = static_cast<uint32_t>(bitbuf & ((uint64_t{1} << n) - 1));
    Consume(n);
    return v;
  }
  bool ReadPastEnd() const { return missing > bitcnt; }
  // Drops the rest of a partly used byte and gives the whole bytes still buffered back to the
  // input; false when the stream has already needed bytes past its end.
  bool AlignToByte() {
    Consume(bitcnt & 7);
    if (ReadPastEnd()) return false;
    in -= (bitcnt - missing) >> 3;
    bitbuf = 0;
    bitcnt = 0;
    missing = 0;
    return true;
  }
  // The table entry for the bits at hand (code length 0: no code).
  uint32_t Lookup(const uint32_t* table, unsigned rootBits) const {
    uint32_t e = table[bitbuf & ((uint64_t{1} << rootBits) - 1)];
    if (e & kLink) e = table[(e >> 16) + ((bitbuf >> rootBits) & ((1u << ((e >> 8) & 15)) - 1))];
    return e;
  }
  // Decodes one symbol; -1 where the code set has no code.
  int Decode(const HuffmanTable& table) {
    uint32_t e = Lookup(table.entries.data(), table.rootBits);
    if ((e & 31) == 0) return -1;
    Consume(e & 31);
    return static_cast<int>(e >> 16);
  }
};

// Streaming: input comes into a buffer that is topped up whenever fewer than kInputMargin
// bytes are left (a symbol with its extra bits takes at most 8); output goes into a window that
// is handed on and slid back, keeping the last 64 KiB (the longest distance) for matches,
// whenever less than kSymbolRoom is free (the longest match, literals and the copy's overshoot).
constexpr size_t kInputMargin = 64;
constexpr size_t kBlockHeaderRoom = 1024;  // a dynamic block's code tables take under 600 bytes
constexpr size_t kHistory = 65536;
constexpr size_t kSymbolRoom = 65538 + 32;
constexpr size_t kInputBuffer = 256 << 10;
constexpr size_t kWindowBuffer = (2 << 20) + kHistory + kSymbolRoom;

class Decoder {
 public:
  // Between whole buffers.
  Decoder(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, bool deflate64)
      : bits_{in, in + inSize},
        inRefillAt_(in + inSize),
        outStart_(out),
        out_(out),
        outEnd_(out + outSize),
        softEnd_(outEnd_),
        size_(outSize),
        deflate64_(deflate64),
        lengthBase_(deflate64 ? kLengthBase64 : kLengthBase),
        lengthExtra_(deflate64 ? kLengthExtra64 : kLengthExtra) {}
  // From a source into a sink, through caller-owned buffers of kInputBuffer and kWindowBuffer.
  Decoder(const ZipStreams::ByteSource& source, uint8_t* inBuffer, const ZipStreams::ByteSink& sink, uint8_t* window,
          uint64_t size, bool deflate64)
      : Decoder(inBuffer, 0, window, 0, deflate64) {
    source_ = &source;
    sourceDone_ = false;
    inBuffer_ = inBuffer;
    sink_ = &sink;
    size_ = size;
    flushed_ = window;
    SetOutputEnds();
    RefillInput();
  }

  int32_t Run() {
    int32_t result = RunBlocks();
    Flush();
    return result;
  }
  uint64_t Produced() const { return base_ + static_cast<uint64_t>(out_ - outStart_); }

 private:
  int32_t RunBlocks();
  int32_t StoredBlock();
  int32_t ReadDynamicTables();
  bool DecodeBlock(const HuffmanTable& literals, const HuffmanTable& distances);

  void EnsureInput(size_t count) {
    if (!sourceDone_ && static_cast<size_t>(bits_.inEnd - bits_.in) < count) RefillInput();
  }
  void RefillInput();
  void SetOutputEnds();
  void Slide();
  void Flush() {
    if (sink_ && out_ > flushed_) (*sink_)(flushed_, static_cast<size_t>(out_ - flushed_));
    flushed_ = out_;
  }
  // Called when the input runs low or the window fills up (never for whole buffers).
  void Service() {
    if (out_ > softEnd_) Slide();
    if (bits_.in > inRefillAt_) RefillInput();
  }

  BitStream bits_;
  const uint8_t* inRefillAt_;
  uint8_t* outStart_;
  uint8_t* out_;
  uint8_t* outEnd_;
  uint8_t* softEnd_;
  uint64_t size_;
  uint64_t base_ = 0;  // output bytes slid out of the window
  bool deflate64_;
  const uint16_t* lengthBase_;
  const uint8_t* lengthExtra_;
  HuffmanTable literals_, distances_, codeLengths_;

  const ZipStreams::ByteSource* source_ = nullptr;
  bool sourceDone_ = true;
  uint8_t* inBuffer_ = nullptr;
  const ZipStreams::ByteSink* sink_ = nullptr;
  uint8_t* flushed_ = nullptr;
};

// The last bytes before the input position stay: a stored block gives back the whole bytes
// still in the bit buffer.
void Decoder::RefillInput() {
  const size_t keep = std::min<size_t>(8, static_cast<size_t>(bits_.in - inBuffer_));
  const uint8_t* from = bits_.in - keep;
  size_t filled = static_cast<size_t>(bits_.inEnd - from);
  std::memmove(inBuffer_, from, filled);
  bits_.in = inBuffer_ + keep;
  while (!sourceDone_ && filled < kInputBuffer) {
    const size_t got = (*source_)(inBuffer_ + filled, kInputBuffer - filled);
    if (got == 0) sourceDone_ = true;
    filled += got;
  }
  bits_.inEnd = inBuffer_ + filled;
  inRefillAt_ = sourceDone_ ? bits_.inEnd : bits_.inEnd - kInputMargin;
}

void Decoder::SetOutputEnds() {
  const uint64_t left = size_ - base_;
  outEnd_ = outStart_ + std::min<uint64_t>(kWindowBuffer, left);
  // A window that holds the rest of the entry never needs to slide.
  softEnd_ = left <= kWindowBuffer ? outEnd_ : outStart_ + (kWindowBuffer - kSymbolRoom);
}

void Decoder::Slide() {
  Flush();
  const size_t used = static_cast<size_t>(out_ - outStart_);
  const size_t keep = std::min(used, kHistory);
  std::memmove(outStart_, out_ - keep, keep);
  base_ += used - keep;
  out_ = outStart_ + keep;
  flushed_ = out_;
  SetOutputEnds();
}

int32_t Decoder::RunBlocks() {
  int32_t result = kInflateOk;
  for (;;) {
    EnsureInput(kBlockHeaderRoom);
    bits_.Refill();
    bool final = bits_.Take(1);
    unsigned type = bits_.Take(2);
    if (type == 0) {
      int32_t stored = StoredBlock();
      if (stored == kInflateStopped) return kInflateStopped;
      if (stored != kInflateOk) result = stored;
    } else if (type == 3) {
      return kInflateStopped;
    } else {
      if (type == 2 && ReadDynamicTables() != 0) return kInflateBrokenTable;
      bool ok = type == 1 ? DecodeBlock(Fixed().literals, Fixed().distances) : DecodeBlock(literals_, distances_);
      if (!ok) return kInflateStopped;
    }
    if (bits_.ReadPastEnd()) return kInflateStopped;
    if (final) return result;
  }
}

int32_t Decoder::StoredBlock() {
  if (!bits_.AlignToByte()) return kInflateStopped;
  EnsureInput(4);
  const uint8_t*& in = bits_.in;
  if (bits_.inEnd - in < 4) return kInflateStopped;
  size_t len = in[0] | (in[1] << 8);
  uint32_t nlen = in[2] | (in[3] << 8);
  in += 4;
  int32_t result = len == (~nlen & 0xFFFFu) ? kInflateOk : kInflateStoredLengthMismatch;
  // A block that does not fit is not copied at all. The input buffer holds the longest block.
  EnsureInput(len);
  if (len > size_ - Produced() || len > static_cast<size_t>(bits_.inEnd - in)) return kInflateStopped;
  while (len > 0) {
    if (out_ == outEnd_) Slide();
    const size_t n = std::min(len, static_cast<size_t>(outEnd_ - out_));
    std::memcpy(out_, in, n);
    in += n;
    out_ += n;
    len -= n;
  }
  return result;
}

int32_t Decoder::ReadDynamicTables() {
  bits_.Refill();
  unsigned hlit = bits_.Take(5) + 257;
  unsigned hdist = bits_.Take(5) + 1;
  unsigned hclen = bits_.Take(4) + 4;
  uint8_t codeLengthLengths[19] = {};
  for (unsigned i = 0; i < hclen; ++i) {
    bits_.Refill();
    codeLengthLengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(bits_.Take(3));
  }
  if (BuildHuffmanTable(codeLengthLengths, 19, 7, codeLengths_) != 0) return -1;

  uint8_t lengths[288 + 32] = {};
  unsigned total = hlit + hdist;
  for (unsigned i = 0; i < total;) {
    bits_.Refill();
    int symbol = bits_.Decode(codeLengths_);
    if (symbol < 0) return -1;
    if (symbol < 16) {
      lengths[i++] = static_cast<uint8_t>(symbol);
      continue;
    }
    uint8_t value = 0;
    unsigned repeat;
    if (symbol == 16) {
      if (i == 0) return -5;
      value = lengths[i - 1];
      repeat = 3 + bits_.Take(2);
    } else if (symbol == 17) {
      repeat = 3 + bits_.Take(3);
    } else {
      repeat = 11 + bits_.Take(7);
    }
    if (i + repeat > total) return -6;
    std::fill(lengths + i, lengths + i + repeat, value);
    i += repeat;
  }
  if (BuildHuffmanTable(lengths, hlit, kLitRootBits, literals_) != 0) return -1;
  int32_t left = BuildHuffmanTable(lengths + hlit, hdist, kDistRootBits, distances_);
  if (left > 0 && IsAllowedIncompleteDistanceSet(lengths + hlit, hdist)) return 0;
  return left;
}

// The hot loop keeps the bit stream and output position in locals: writes through the output
// pointer could otherwise alias the members and force reloads.
bool Decoder::DecodeBlock(const HuffmanTable& literals, const HuffmanTable& distances) {
  BitStream bits = bits_;
  uint8_t* out = out_;
  uint8_t* const outStart = outStart_;
  uint8_t* outEnd = outEnd_;
  uint8_t* softEnd = softEnd_;
  const uint8_t* inRefillAt = inRefillAt_;
  const uint32_t* const lit = literals.entries.data();
  const unsigned litRoot = literals.rootBits;
  const uint32_t* const dist = distances.entries.data();
  const unsigned distRoot = distances.rootBits;

  bool ok = false;
  for (;;) {
    if (out > softEnd || bits.in > inRefillAt) {
      bits_ = bits;
      out_ = out;
      Service();
      bits = bits_;
      out = out_;
      outEnd = outEnd_;
      softEnd = softEnd_;
      inRefillAt = inRefillAt_;
    }
    bits.Refill();
    // A stream that has run out stops here, not after filling a huge declared size with zeros.
    if (bits.ReadPastEnd()) break;
    uint32_t e = bits.Lookup(lit, litRoot);
    // Up to three literals per refill: 3 x 15 bits fit the 56 at hand.
    if (e & kLiteral) {
      if (outEnd - out < 3) {
        if (out == outEnd) break;
        bits.Consume(e & 31);
        *out++ = static_cast<uint8_t>(e >> 16);
        continue;
      }
      bits.Consume(e & 31);
      *out++ = static_cast<uint8_t>(e >> 16);
      e = bits.Lookup(lit, litRoot);
      if (e & kLiteral) {
        bits.Consume(e & 31);
        *out++ = static_cast<uint8_t>(e >> 16);
        e = bits.Lookup(lit, litRoot);
        if (e & kLiteral) {
          bits.Consume(e & 31);
          *out++ = static_cast<uint8_t>(e >> 16);
          continue;
        }
      }
    }
    if ((e & 31) == 0) break;  // no such code
    bits.Consume(e & 31);
    unsigned symbol = e >> 16;
    if (symbol == kEndOfBlock) {
      ok = true;
      break;
    }
    if (symbol > kLastLengthSymbol) break;
    bits.Refill();  // 16 length bits, 15 code bits and 14 distance bits at most
    unsigned k = symbol - 257;
    uint32_t length = lengthBase_[k] + bits.Take(lengthExtra_[k]);
    e = bits.Lookup(dist, distRoot);
    unsigned distSymbol = e >> 16;
    if ((e & 31) == 0 || (distSymbol >= 30 && !deflate64_)) break;
    bits.Consume(e & 31);
    uint32_t distance = kDistBase[distSymbol] + bits.Take(kDistExtra[distSymbol]);
    if (distance > static_cast<size_t>(out - outStart) || length > static_cast<size_t>(outEnd - out)) break;
    const uint8_t* src = out - distance;
    uint8_t* end = out + length;
    if (distance >= 8 && outEnd - end >= 8) {
      // Eight bytes at a time; the overshoot lands in free output space, overwritten later.
      do {
        std::memcpy(out, src, 8);
        out += 8;
        src += 8;
      } while (out < end);
    } else if (distance == 1) {
      std::memset(out, *src, length);
    } else {
      while (out < end) *out++ = *src++;
    }
    out = end;
  }
  bits_ = bits;
  out_ = out;
  return ok;
}

// The buffers of the stream decoder, kept between entries (one decoder per thread, as the
// reader runs on one thread) so unpacking entry after entry takes no fresh memory.
struct StreamBuffers {
  std::unique_ptr<uint8_t[]> input = std::make_unique_for_overwrite<uint8_t[]>(kInputBuffer);
  std::unique_ptr<uint8_t[]> window = std::make_unique_for_overwrite<uint8_t[]>(kWindowBuffer);
};

StreamBuffers& Buffers() {
  thread_local StreamBuffers buffers;
  return buffers;
}

}  // namespace

int32_t BuildHuffmanTable(const uint8_t* lengths, unsigned count, unsigned maxRootBits, HuffmanTable& table) {
  unsigned perLength[16] = {};
  for (unsigned i = 0; i < count; ++i) ++perLength[lengths[i] & 15];
  unsigned longest = 0;
  for (unsigned l = 15; l > 0; --l) {
    if (perLength[l]) {
      longest = l;
      break;
    }
  }
  int32_t left = 1;
  for (unsigned l = 1; l <= longest; ++l) {
    left = 2 * left - static_cast<int32_t>(perLength[l]);
    if (left < 0) return left;
  }

  uint32_t next[16] = {};
  uint32_t code = 0;
  perLength[0] = 0;
  for (unsigned l = 1; l <= longest; ++l) {
    code = (code + perLength[l - 1]) << 1;
    next[l] = code;
  }

  const unsigned rootBits = std::min(longest, maxRootBits);
  const unsigned subBits = longest - rootBits;
  const uint32_t rootSize = 1u << rootBits;
  table.rootBits = rootBits;
  table.entries.assign(rootSize, 0);
  for (unsigned symbol = 0; symbol < count; ++symbol) {
    unsigned l = lengths[symbol] & 15;
    if (l == 0) continue;
    uint32_t reversed = ReverseBits(next[l]++, l);
    uint32_t entry = (symbol << 16) | l | (symbol < 256 ? kLiteral : 0);
    if (l <= rootBits) {
      for (uint32_t i = reversed; i < rootSize; i += 1u << l) table.entries[i] = entry;
      continue;
    }
    uint32_t& root = table.entries[reversed & (rootSize - 1)];
    if (!(root & kLink)) {
      uint32_t offset = static_cast<uint32_t>(table.entries.size());
      root = (offset << 16) | (subBits << 8) | kLink;
      table.entries.resize(offset + (size_t{1} << subBits), 0);  // invalidates `root`
    }
    uint32_t offset = table.entries[reversed & (rootSize - 1)] >> 16;
    for (uint32_t i = reversed >> rootBits; i < (1u << subBits); i += 1u << (l - rootBits)) {
      table.entries[offset + i] = entry;
    }
  }
  return left;
}

int32_t InflateBuffer(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, bool deflate64,
                      size_t& produced) {
  Decoder decoder(in, inSize, out, outSize, deflate64);
  int32_t result = decoder.Run();
  produced = decoder.Produced();
  return result;
}

int32_t InflateStream(const ZipStreams::ByteSource& source, const ZipStreams::ByteSink& sink, uint64_t size,
                      bool deflate64, uint64_t& produced) {
  StreamBuffers& buffers = Buffers();
  Decoder decoder(source, buffers.input.get(), sink, buffers.window.get(), size, deflate64);
  int32_t result = decoder.Run();
  produced = decoder.Produced();
  return result;
}

// The output grows as it is produced, so a size the entry only declares costs nothing.
int32_t Inflate(std::vector<uint8_t>& data, int32_t lastIndex, bool deflate64) {
  const uint64_t size = lastIndex >= 0 ? static_cast<uint64_t>(lastIndex) + 1 : 0;
  try {
    std::vector<uint8_t> output;
    const uint8_t* next = data.data();
    size_t left = data.size();
    auto source = [&](uint8_t* buffer, size_t capacity) {
      const size_t n = std::min(left, capacity);
      if (n > 0) std::memcpy(buffer, next, n);
      next += n;
      left -= n;
      return n;
    };
    auto sink = [&](const uint8_t* bytes, size_t n) { output.insert(output.end(), bytes, bytes + n); };
    uint64_t produced = 0;
    int32_t result = InflateStream(source, sink, size, deflate64, produced);
    data.swap(output);
    if (result == kInflateBrokenTable) ZipMessages::ShowError(kBrokenTableMessage);
    return result;
  } catch (const std::bad_alloc&) {
    data.clear();
    return kInflateStopped;
  }
}

}  // namespace modUnzipInflate64
