#pragma once

#include <cstdint>
#include <vector>

#include "containers/ZipStreams.h"

// Decoder of the ZIP methods 2 to 5 (Reduce with compression factors 1 to 4).
namespace modUnzipReduce {

// Replaces data (the compressed bytes) by lastIndex + 1 unpacked bytes; the stream has no end
// marker, so the declared size decides. Always 0: damage shows in the caller's CRC and length
// checks. A stream that ends early gives fewer bytes; copies reaching before the start give zeros.
int16_t UnReduce(std::vector<uint8_t>& data, int16_t method, int32_t lastIndex);

// The same decoding of what `source` gives into at most `size` bytes, handed to `sink` in
// pieces; its memory does not grow with the size.
int16_t UnReduceStream(const ZipStreams::ByteSource& source, const ZipStreams::ByteSink& sink, int16_t method,
                       uint64_t size);

}  // namespace modUnzipReduce
