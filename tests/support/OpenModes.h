#pragma once

#include <cstdint>

// What the viewer has open (modMainStart::OpenMode), by name.
namespace pmtest {

inline constexpr int16_t kNothing = -1;
inline constexpr int16_t kImages = 1;
inline constexpr int16_t kArchive = 2;
inline constexpr int16_t kPdf = 3;
inline constexpr int16_t kVideoFrames = 4;

}  // namespace pmtest
