#pragma once

#include <cstdint>

namespace modMainStart {

// What the path opener has open (modMainStart::OpenMode). Rule headers include this alone so
// they need not pull in the shared state.
enum class OpenModes : int16_t { Nothing = -1, Images = 1, Archive = 2, Pdf = 3, Video = 4 };

}  // namespace modMainStart
