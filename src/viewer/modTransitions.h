#pragma once

#include <cstdint>
#include <random>

#include "viewer/ViewSettings.h"

// The page-turn transition: ImageTrans shows the leaving frame over the viewport and ImageVisible
// the new view beneath it.
namespace viewer {

// Plays the effect `code` (Config 105; 0 none) from the leaving frame to the new view. The old
// rectangle is ImageVisible's before the change, in twips; `direction` is Config 106 (1 vertical),
// `speed` Config 107 (1 to 10); a pair read right to left (in the settings or Config 180) turns
// the other way. Returns when the effect has played; a failure ends it quietly and the caller
// shows the new view as usual.
void RunTransition(bool wasPair, int32_t oldTop, int32_t oldLeft, int32_t oldHeight, int32_t oldWidth, bool forward,
                   int16_t direction, int16_t speed, uint8_t code, const ViewSettings& settings);

// The generator behind the random effect, seeded from the clock when first used; tests seed it.
std::mt19937& TransitionGenerator();

}  // namespace viewer
