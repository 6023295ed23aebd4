#pragma once

#include <cstdint>
#include <string>

#include "core/OpenModes.h"

// The colour-improvement dialog's plain rules: the value labels of its bars, when its "only for
// comic archives" box means something, and whether a press of Apply has anything to do.
namespace dialogs {

// A bar's value (0 to 10, 5 neutral) as its distance from neutral with a sign: " 0", "+1" to
// "+5", "-5" to "-1".
std::string FilterValueLabel(int value);

struct BoxState {
  bool ticked = false;
  bool enabled = false;
};

// The "only for comic archives" box for the open document (`openMode` Nothing, or Archive at
// `containerPath`): it shows the setting (cfg::kNormOnlyComicsSlot) while nothing or a comic
// archive is open; any other document is no comic, so the box is clear and fixed.
BoxState OnlyComicsBoxFor(modMainStart::OpenModes openMode, const std::string& containerPath, bool onlyComics);

// The improvement's settings as their entries hold them (decimal texts), and the palette.
struct FilterChoices {
  std::string normalise, contrast, smooth, brightness, saturation, onlyComics;
  int palette = 0;
  bool operator==(const FilterChoices&) const = default;
};

// Something to apply: the improvement switched, or on and any choice differing from what is in
// force. While it stays off the other choices change nothing on screen.
bool FilterChoicesToApply(bool activation, bool current, const FilterChoices& chosen, const FilterChoices& inForce);

}  // namespace dialogs
