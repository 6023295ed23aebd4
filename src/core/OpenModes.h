#pragma once

#include <cstdint>

namespace modMainStart {

// What the path opener has open (modMainStart::OpenMode). Rule headers include this alone so
// they need not pull in the shared state.
inline constexpr int16_t kNothingOpen = -1, kImagesOpen = 1, kArchiveOpen = 2, kPdfOpen = 3, kVideoOpen = 4;

}  // namespace modMainStart
