#pragma once

#include <array>
#include <cstdint>

#include "libs/tintrel/Pixel.h"

namespace tintrel {

using ChannelMap = std::array<int32_t, kLevels>;

// Each pixel through one table per channel.
struct ChannelMaps {
  ChannelMap r{};
  ChannelMap g{};
  ChannelMap b{};
};

// destination[i] = the packed maps of source[i]'s channels (read by the top-byte rule).
void MapChannels(const ChannelMaps& maps, int32_t count, const int32_t* source, int32_t* destination);

}  // namespace tintrel
