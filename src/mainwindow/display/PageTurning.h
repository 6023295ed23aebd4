#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/OpenModes.h"
#include "imaging/PageRotation.h"

// The arithmetic of turning shown and cached pages by quarters, and when a turned page may be
// written back to its file.
namespace mainwindow {

// The state after one quarter turn: clockwise adds one, counter-clockwise takes one, both wrapping.
PageRotation TurnedState(PageRotation state, bool clockwise);

// The direction of the next quarter turn that brings `state` towards `target` (true clockwise);
// nullopt once it is there. 0 to 3 is one counter-clockwise turn; 3 reaches 0 and 1 clockwise.
std::optional<bool> NextTurnTowards(PageRotation state, PageRotation target);

// Every turn NextTurnTowards takes from `state` to `target`, in order.
std::vector<bool> TurnsToReach(PageRotation state, PageRotation target);

// Whether the shown turned page(s) may be written: a shown page is turned, the pages are image
// files (not an archive, PDF or video: OpenModes Archive, Pdf and Video) and no turn-all option is on.
bool SaveRotatedAvailable(PageRotation first, PageRotation second, bool secondShown, modMainStart::OpenModes openMode,
                          bool turnAllChecked);

// The turn the file still lacks: the shown state less the state it was last written at, as quarter
// turns clockwise 0 to 3.
PageRotation TurnStillUnsaved(PageRotation shown, PageRotation saved);

// Whether the cached picture is the page as decoded: any filter, margin crop or ASCII art on the
// shown picture means the file must be written from a clean load of the page instead.
bool CachedPictureIsClean(bool colourImprovement, bool marginCrop, bool asciiView);

// Quarter turns, clockwise first, that turn a clean page by `d`; empty for None.
std::vector<bool> TurnsForDifference(PageRotation d);

}  // namespace mainwindow
