#pragma once

#include <string>

#include "core/OpenModes.h"

// What the viewer has open (modMainStart::OpenMode), by name.
namespace pmtest {

inline constexpr modMainStart::OpenModes kNothing = modMainStart::OpenModes::Nothing;
inline constexpr modMainStart::OpenModes kImages = modMainStart::OpenModes::Images;
inline constexpr modMainStart::OpenModes kArchive = modMainStart::OpenModes::Archive;
inline constexpr modMainStart::OpenModes kPdf = modMainStart::OpenModes::Pdf;
inline constexpr modMainStart::OpenModes kVideoFrames = modMainStart::OpenModes::Video;

// The mode as its number, for trace texts.
inline std::string ModeText(modMainStart::OpenModes mode) {
  return std::to_string(static_cast<int>(mode));
}

}  // namespace pmtest
