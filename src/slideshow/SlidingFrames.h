#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "slideshow/TransitionFrames.h"

// The effects that slide, wipe, squeeze or grow rectangles of the two views, frame by frame.
// Forward brings the new view in from the far edge (bottom or right), backward from the near one.
namespace slideshow {

// The new view slides in over the old one, which stays still.
TransitionFrame ShiftFrame(const EffectArguments& a, int32_t f, NoState& state);
// Both views move together: the old one pushed out, the new one following it.
TransitionFrame TotalShiftFrame(const EffectArguments& a, int32_t f, NoState& state);
// The whole new view squeezed into a growing band pushes the whole old view, squeezed, out.
TransitionFrame PushFrame(const EffectArguments& a, int32_t f, NoState& state);
// A band growing from an edge of the area shows the new picture squeezed into it.
TransitionFrame ExpansionFrame(const EffectArguments& a, int32_t f, NoState& state);
// A wipe uncovering the new view in place from an edge of the area.
TransitionFrame ReplaceFrame(const EffectArguments& a, int32_t f, NoState& state);
// Replace 2: the area cut in two across the movement, each half wiped in turn, at half the frame
// time; the arguments of the two wipes.
std::array<EffectArguments, 2> Replace2Parts(const EffectArguments& a);
// A band about the area's middle line growing both ways.
TransitionFrame ReplaceCenterFrame(const EffectArguments& a, int32_t f, NoState& state);
// The new picture growing from its own centre, its proportions kept.
TransitionFrame AppearFrame(const EffectArguments& a, int32_t f, NoState& state);

// The area in k x k cells that turn to the new view one a frame, in random order.
struct CheckerboardState {
  int32_t cells = 0;  // per side
  int16_t cellWidth = 0, cellHeight = 0;
  std::vector<uint8_t> drawn;  // per cell, row by row
  std::mt19937* generator = nullptr;
};
int32_t CheckerboardCells(int16_t speed);
CheckerboardState StartCheckerboard(const EffectArguments& a, std::mt19937& generator);
TransitionFrame CheckerboardFrame(const EffectArguments& a, int32_t f, CheckerboardState& state);

// The old view squeezed to a line about its centre, then the new view widening from that line.
struct RotationState {
  int phase = 1;
  int32_t phaseStart = 0;  // the frame before the phase's first
};
TransitionFrame TotalRotationFrame(const EffectArguments& a, int32_t f, RotationState& state);

}  // namespace slideshow
