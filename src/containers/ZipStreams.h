#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// How the decoders take packed bytes and hand on unpacked ones a piece at a time, so that no
// entry has to be held whole in memory.
namespace ZipStreams {

// Fills up to `capacity` bytes of `buffer` with the next packed bytes; 0 once there are none.
using ByteSource = std::function<size_t(uint8_t* buffer, size_t capacity)>;
// Takes the next unpacked bytes, in order.
using ByteSink = std::function<void(const uint8_t* data, size_t size)>;

}  // namespace ZipStreams
