#pragma once

// The rating step when the open comic archive is left, run right after SavePagePosition while
// the old page list is still in place: a comic left before its end on page 4 or later is marked
// started when it has no rating; at its end (the last page on screen, three pages or more) it is
// marked finished, or, with cfg::kAskRatingSlot on, the rating dialog frmAskRating asks once per opening.
// Only cb* archives take part; every failure (a vanished archive) ends it silently.
namespace modRatingOnLeave {

void CheckAskRating();

}  // namespace modRatingOnLeave
