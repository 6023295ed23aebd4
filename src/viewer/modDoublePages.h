#pragma once

#include <cstdint>

namespace viewer {

// The page or pair to show for a page asked for; `second` is -1 when the first shows alone.
struct PagePair {
  int16_t first = -1;
  int16_t second = -1;
};

// Re-pairs the document (in memory) when a step of one page from a shown pair asks for the page
// next to it, so that the page last in view stays on screen.
void AdjustPairingForShowLast(int16_t askedPage);
// The pair the pairing rule gives for the page asked for.
PagePair PairForPage(int16_t askedPage);
// With spread detection on and a pair planned: a page that is itself a spread shows alone.
void ApplySpreadTest(int16_t askedPage, PagePair& pair);

}  // namespace viewer
