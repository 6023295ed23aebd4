#pragma once

#include <cstdint>

// OpenPath's source, which the windows that open paths pass to it.
namespace modMainStart {

// More paths may follow (the image queue shows the result 300 ms after the last one), or this is
// the only or last path (shown now).
inline constexpr int32_t kMorePathsMayFollow = 1;
inline constexpr int32_t kLastPath = 2;

}  // namespace modMainStart
