#pragma once

#include <cstdint>

namespace tk {
class Form;
}

// Colour routines several windows share. Window colours are 0x00BBGGRR (red in the low byte) and
// 0x80000000 + n names system colour n; pixels are 0x00RRGGBB.
namespace modColourHelpers {

// A system colour reference as its current colour; a plain colour, or a value that is neither,
// comes back unchanged.
uint32_t TranslateOleColour(uint32_t clr);

// The low and third bytes exchanged, the top byte dropped: a pixel colour as a window colour and
// back.
uint32_t SwapRedBlue(uint32_t c);

// The byte-wise mean of two pixel colours (halves to the even neighbour), as a window colour.
uint32_t AverageColour(uint32_t a, uint32_t b);

// A window colour shifted by `amount` on each channel: darker when it is light (grey above 124),
// lighter otherwise; with `grey` the grey of the shifted colour in all three channels.
uint32_t ShadeColour(uint32_t colour, int32_t amount, bool grey);

// The colour dialog over `owner`, fully opened when asked and starting from `initialColour` when
// `bUseInitial`; its custom colours start black at every call. The chosen window colour, or -1 on
// Cancel.
int64_t ShowColorDialog(tk::Form* owner, bool bFullOpen, bool bUseInitial, uint32_t initialColour);

}  // namespace modColourHelpers
