#pragma once

#include <cstdint>

#include "libs/tintrel/Pixel.h"

namespace tintrel {

// Moves each channel away from the pixel's grey (toward it for a negative factor): the grey is
// taken before the step and not truncated, the same for all three channels.
inline Rgb ApplySaturation(const Rgb& c, double factor) {
  const double grey = Grey(c);
  const auto step = [&](int32_t v) { return ChannelFromDouble(v + (v - grey) * factor); };
  return {step(c.r), step(c.g), step(c.b)};
}

}  // namespace tintrel
