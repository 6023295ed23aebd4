#include "viewer/ComposingStandIns.h"

namespace viewer {

void SetAutoBackColour() {}

void ResizeAndComposePages(bool /*doublePage*/, const std::array<tk::PictureBox*, 2>& /*pages*/,
                           tk::PictureBox& /*target*/, double /*zx*/, double /*zy*/, double /*f1*/, double /*f2*/,
                           bool /*setSize*/) {}

}  // namespace viewer
