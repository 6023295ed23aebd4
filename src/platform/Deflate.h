#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// Raw Deflate through zlib, for the ZIP writer (the program's decoders are its own).
namespace platform {

// Fills up to `room` bytes of input: how many (0 at the end), or -1 when the source failed.
using DeflateInput = std::function<int64_t(uint8_t* bytes, size_t room)>;
// Takes the compressed bytes piece by piece; false stops the compression.
using DeflateOutput = std::function<bool(const uint8_t* bytes, size_t count)>;

// Compresses all the input as a raw Deflate stream (no zlib or gzip wrapper, as ZIP entries hold
// it) at `level` (0 to 9). False when the input failed, the output stopped it or zlib failed;
// memory stays small whatever the input's size.
bool RawDeflate(const DeflateInput& input, const DeflateOutput& output, int level);

}  // namespace platform
