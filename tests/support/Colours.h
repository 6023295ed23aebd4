#pragma once

#include <cstdint>

// Colours as the program keeps them, 0x00RRGGBB.
namespace pmtest {

inline constexpr uint32_t kRed = 0xFF0000;
inline constexpr uint32_t kGreen = 0x00FF00;
inline constexpr uint32_t kBlue = 0x0000FF;
inline constexpr uint32_t kGrey = 0x808080;
inline constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace pmtest
