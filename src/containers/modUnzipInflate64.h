#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "containers/ZipStreams.h"

// Decoder of Deflate (ZIP method 8) and Deflate64 (method 9), over whole buffers or streams.
// Distance codes 30 and 31 exist only in Deflate64: a plain Deflate stream that uses them is
// refused (kInflateStopped), as RFC 1951 makes them invalid there.
namespace modUnzipInflate64 {

inline constexpr int32_t kInflateOk = 0;
// A block of type 3, a block that does not fit the input or the output, an invalid symbol, or a
// stream that ends early; decoding stopped there.
inline constexpr int32_t kInflateStopped = -1;
// A stored block whose length and its complement disagree; decoding went on.
inline constexpr int32_t kInflateStoredLengthMismatch = -2;
// A broken code table; decoding stopped there. Its message, "Error in zip file", is the caller's
// to show: an entry whose password check failed is garbage to the decoder and must stay quiet.
inline constexpr int32_t kInflateBrokenTable = -3;
inline constexpr const char* kBrokenTableMessage = "Error in zip file";

// Decodes data (the compressed bytes) into at most lastIndex + 1 bytes and replaces data by
// the bytes produced (none, with kInflateStopped, when memory runs out). The result is for
// information: the caller's CRC and length checks decide.
// A broken code table also shows "Error in zip file" here.
int32_t Inflate(std::vector<uint8_t>& data, int32_t lastIndex, bool deflate64);

// The same decoding between caller-owned buffers; `produced` receives the bytes written.
int32_t InflateBuffer(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize, bool deflate64, size_t& produced);

// The same decoding of what `source` gives into at most `size` bytes, handed to `sink` in
// pieces of up to 2 MiB; `produced` receives how many. Its memory does not grow with the size.
int32_t InflateStream(const ZipStreams::ByteSource& source, const ZipStreams::ByteSink& sink, uint64_t size,
                      bool deflate64, uint64_t& produced);

// Builds a decoding table from code lengths (0 to 15); returns 0 for a complete code set,
// more than 0 for an incomplete one (the table is still built), less than 0 for an
// over-subscribed one.
struct HuffmanTable {
  // Entry: bits 0-4 code length (0: no code here), bit 5 link to a second-level table, bit 6
  // symbol below 256, bits 8-11 the link's width, bits 16-31 the symbol or the link's offset.
  std::vector<uint32_t> entries;
  uint32_t rootBits = 0;
};
int32_t BuildHuffmanTable(const uint8_t* lengths, unsigned count, unsigned maxRootBits, HuffmanTable& table);

}  // namespace modUnzipInflate64
