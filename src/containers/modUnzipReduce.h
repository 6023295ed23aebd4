#pragma once

#include <cstdint>
#include <vector>

// Decoder of the ZIP methods 2 to 5 (Reduce with compression factors 1 to 4).
namespace modUnzipReduce {

// Replaces data (the compressed bytes) by lastIndex + 1 unpacked bytes; the stream has no end
// marker, so the declared size decides. Always 0: damage shows in the caller's CRC and length
// checks. A stream that ends early gives fewer bytes; copies reaching before the start give zeros.
int16_t UnReduce(std::vector<uint8_t>& data, int16_t method, int32_t lastIndex);

}  // namespace modUnzipReduce
