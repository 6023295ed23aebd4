/*
 * Holds the transition dialog's rules as functions of their arguments alone, with no state kept
 * between calls. The list position ties the tables together: kCodes, TransitionEntries and
 * TransitionDirectionGreyed must change in step when an effect is added or moved. ApplyButtonsFor
 * tells which page turns are possible, and ChoosePreviewTurn picks one from its result.
 */
#include "slideshow/TransitionChoices.h"

namespace slideshow {

namespace {

// Position -> code; the list groups the effects by kind, the codes keep their older order.
constexpr int kCodes[kTransitionEntries] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 8, 12, 13, 14, 15, 16, 17, 18, 9};

}  // namespace

// Position 8 gives code 10 and position 18 gives code 9; outside the list the answer is 0, the
// entry for no effect.
int TransitionCodeOfPosition(int position) {
  return position >= 0 && position < kTransitionEntries ? kCodes[position] : 0;
}

// Each code from 0 to 18 stands once in kCodes, so this is the exact inverse: code 8 is found at
// position 10.
int TransitionPositionOfCode(int code) {
  for (int position = 0; position < kTransitionEntries; ++position)
    if (kCodes[position] == code) return position;
  return 0;
}

const std::array<TransitionEntry, kTransitionEntries>& TransitionEntries() {
  static const std::array<TransitionEntry, kTransitionEntries> entries{{
      {"FRM1_MENU_FILTERNO", "", ""},     {"FRMTRANS_TURNINGPAGES", "", ""},
      {"FRMTRANS_TOTALROTATION", "", ""}, {"FRMTRANS_SHIFT", "", ""},
      {"FRMTRANS_TOTALSHIFT", "", ""},    {"FRMTRANS_EXPANSION", "", ""},
      {"FRMTRANS_PUSH", "", ""},          {"FRMTRANS_REPLACE", "", ""},
      {"FRMTRANS_REPLACE", " 2", " 2"},   {"FRMTRANS_REPLACECENTER", "", ""},
      {"FRMTRANS_APARECER", "", ""},      {nullptr, "Cuadros Aleatorios", "Checkerboard"},
      {"FRMTRANS_DESENROLLAR", "", ""},   {nullptr, "Fundido", "Fade"},
      {"FRMTRANS_DIPTOBLACK", "", ""},    {"FRMTRANS_DIPTOWHITE", "", ""},
      {nullptr, "Pixelar", "Pixelate"},   {nullptr, "Ruleta", "Roulette"},
      {nullptr, "Aleatorio", "Random"},
  }};
  return entries;
}

// Takes list positions, not codes: position 10 is code 8, while code 10 stands at position 8 and
// keeps its direction.
bool TransitionDirectionGreyed(int position) {
  return position == 10 || position == 11 || (position >= 13 && position <= 17);
}

ApplyButtons ApplyButtonsFor(modMainStart::OpenModes openMode, int16_t firstShown, int16_t secondShown, bool doublePage,
                             int32_t pageCount) {
  if (openMode == modMainStart::OpenModes::Nothing) return {};
  ApplyButtons buttons;
  buttons.previous = firstShown > 1;
  // A secondShown of -1 means no second page. With pages 4 and 5 shown as a pair, next is 6, so a
  // document of 5 pages allows no step on.
  const int32_t next = (secondShown != -1 && doublePage) ? secondShown + 1 : firstShown + 1;
  buttons.next = pageCount >= next;
  buttons.demo = buttons.previous || buttons.next;
  return buttons;
}

// The first two tests try the opposite of the last turn, the other two take whatever is possible.
// On page 1, where only next is set, each preview goes forward.
PreviewTurn ChoosePreviewTurn(const ApplyButtons& buttons, bool lastPreviewNext) {
  if (buttons.next && !lastPreviewNext) return PreviewTurn::Forward;
  if (buttons.previous && lastPreviewNext) return PreviewTurn::Backward;
  if (buttons.next) return PreviewTurn::Forward;
  if (buttons.previous) return PreviewTurn::Backward;
  return PreviewTurn::None;
}

}  // namespace slideshow
