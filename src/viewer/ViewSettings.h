#pragma once

#include <array>

#include "imaging/PageRotation.h"

namespace modVisualFunctions {
struct PageLoadOptions;
}

// How the reader chose to see pages, as the main window's view menu holds it: asked of the window
// once when a command of the page engine starts, and handed down as a value. Nothing here is the
// window's own state (full screen, the panel, the menu bar): that is WindowRoom's.
namespace viewer {

// The fit items; the view commands keep at most one ticked.
struct FitTicks {
  bool page = false;        // menuVerAmbos
  bool height = false;      // MenuVerAlto
  bool width = false;       // MenuVerAncho
  bool lineJump = false;    // MenuVerSalto
  bool actualSize = false;  // MenuVista100
  bool operator==(const FitTicks&) const = default;
};

struct ViewSettings {
  FitTicks fits;
  bool keepAspect = false;           // menuPermitirDeformarAlAjustar: a fit never stretches a page
  bool doublePage = false;           // menuDoublePage
  bool stackedPairs = false;         // menuDoublePageV: a pair one above the other
  bool rightToLeft = false;          // MenuMangaDoublePage: a pair read right to left
  bool pairGap = false;              // menudoublepagseparation
  bool spineShadow = false;          // menudoublepagShadow
  bool showLastOfPair = false;       // menuDoublePageShowLast: a step of one page keeps the last in view
  bool marginCrop = false;           // mnuReduceMargin
  std::array<bool, 2> centreZoom{};  // menuVCentrarZoom, menuHCentrarZoom: vertical, horizontal
  // menuGirarTodasiHorario (winning when both are ticked) or menuGirarTodasAntiHorario.
  PageRotation turnAll = PageRotation::None;
  bool ascii = false;         // menuToASCII
  bool normalColour = false;  // mnuNormColor
  bool operator==(const ViewSettings&) const = default;
};

// `options` with what the page loader follows of `settings`: the ASCII-art view, the colour
// improvement and, when `withTurnAll`, the turn-all direction.
modVisualFunctions::PageLoadOptions WithViewSettings(modVisualFunctions::PageLoadOptions options,
                                                     const ViewSettings& settings, bool withTurnAll);

}  // namespace viewer
