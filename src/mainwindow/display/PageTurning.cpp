/*
 * Treats a page rotation as a count of quarter turns from 0 to 3 and wraps sums and differences
 * modulo 4. TurnsToReach alternates NextTurnTowards and TurnedState on its own copy of the state
 * until no turn is left. The remaining functions are independent tests and conversions, and
 * nothing here keeps state between calls.
 */
#include "mainwindow/display/PageTurning.h"

namespace mainwindow {
namespace {

// The mask keeps the two low bits, so a value outside 0 to 3 still yields a usable state.
int StateOf(PageRotation r) {
  return static_cast<int>(r) & 3;
}

}  // namespace

PageRotation TurnedState(PageRotation state, bool clockwise) {
  // Three quarters clockwise stand for one counter-clockwise, which keeps the sum from going
  // negative: from 0, (0 + 3) % 4 = 3.
  return static_cast<PageRotation>((StateOf(state) + (clockwise ? 1 : 3)) % 4);
}

std::optional<bool> NextTurnTowards(PageRotation state, PageRotation target) {
  const int s = StateOf(state), t = StateOf(target);
  // Must come before the s < t test, which would send 0 to 3 the long way round in three clockwise
  // turns.
  if (s == 0 && t == 3) return false;
  if (s < t || (s == 3 && t < 2)) return true;
  if (s > t) return false;
  return std::nullopt;
}

std::vector<bool> TurnsToReach(PageRotation state, PageRotation target) {
  std::vector<bool> turns;
  // Four turns at most: the rule never cycles, the bound only guards against a change to it.
  for (int i = 0; i < 4; ++i) {
    const std::optional<bool> next = NextTurnTowards(state, target);
    if (!next) break;
    turns.push_back(*next);
    state = TurnedState(state, *next);
  }
  return turns;
}

bool SaveRotatedAvailable(PageRotation first, PageRotation second, bool secondShown, modMainStart::OpenModes openMode,
                          bool turnAllChecked) {
  const bool turned = first != PageRotation::None || (secondShown && second != PageRotation::None);
  const bool imageFiles = openMode != modMainStart::OpenModes::Archive && openMode != modMainStart::OpenModes::Pdf &&
                          openMode != modMainStart::OpenModes::Video;
  return turned && imageFiles && !turnAllChecked;
}

PageRotation TurnStillUnsaved(PageRotation shown, PageRotation saved) {
  // Adding 4 keeps the remainder from being negative: shown 0 and saved 3 give (0 - 3 + 4) % 4 =
  // 1, one clockwise turn.
  return static_cast<PageRotation>((StateOf(shown) - StateOf(saved) + 4) % 4);
}

bool CachedPictureIsClean(bool colourImprovement, bool marginCrop, bool asciiView) {
  return !colourImprovement && !marginCrop && !asciiView;
}

std::vector<bool> TurnsForDifference(PageRotation d) {
  switch (d) {
    case PageRotation::QuarterClockwise:
      return {true};
    case PageRotation::Half:
      return {true, true};
    case PageRotation::QuarterAnticlockwise:
      return {false};
    case PageRotation::None:
      break;
  }
  return {};
}

}  // namespace mainwindow
