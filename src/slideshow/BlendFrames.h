#pragma once

#include <cstdint>
#include <vector>

#include "slideshow/TransitionFrames.h"

// The effects that blend the views' pixels: each frame is computed by the filter library from the
// old view (C), later the new view (B), and written whole into T.
namespace slideshow {

enum class Blend : uint8_t {
  Fade,            // the old view cross-fades into the new one
  DipToBlack,      // the old view darkens to black, the new one brightens out of it
  DipThroughBack,  // the same through T's back colour, then B's
  Pixelate,        // blocks growing over the old view, shrinking over the new one
  Roulette,        // the old view whirls into the centre, the new one whirls out of it
};

// One frame of a blend, in the order shown.
struct BlendStep {
  FrameSource from = FrameSource::Kept;  // the view it shows: the old one first, then the new
  double x = 0;                          // the kernel's share: fade and dips i / n, the roulette's size 1 - i / n
  int32_t block = 0;                     // the pixelate's block
  bool shown = true;                     // a pixelate step of too small a block shows nothing and is not waited for
};

// n, the steps of each half, at a speed from 1 (slowest) to 10; other speeds count as the nearer end.
int32_t BlendSteps(Blend blend, int16_t speed);
// The frames of a blend. The fade shows n - 1 steps, the others 2n - 1: i = 1 to n over the old
// view, then i = n - 1 down to 1 over the new one. The dip to black darkens unless it brightens.
std::vector<BlendStep> BlendSchedule(Blend blend, int16_t speed, bool brighten = false);

// A window colour (red in the low byte) as the pixel the dip and the roulette fill with.
uint32_t BlendFillColour(uint32_t windowColour);
inline constexpr int32_t kRouletteTurns = 2;
// The roulette turns counter-clockwise forwards, clockwise backwards.
inline int32_t RouletteSense(bool forward) {
  return forward ? 1 : -1;
}

// Plays a blend on the surfaces at the arguments' speed and frame time (the roulette turns by
// `forward`, the dip to black by `brighten`). Any failure ends it at once and quietly: the library
// or a function of it missing, a call it refuses, memory that cannot be had; the frames shown stay.
void PlayBlend(TransitionSurfaces& surfaces, Blend blend, const EffectArguments& a);

}  // namespace slideshow
