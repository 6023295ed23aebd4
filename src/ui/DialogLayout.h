#pragma once

#include "platform/toolkit/Control.h"

// The program's dialogs are laid out in pixels of the 96-dpi screen they were drawn for; the
// toolkit keeps twips, 15 to such a pixel.
namespace ui {

inline constexpr double kDesignPixel = 15;

inline void PlaceInPixels(tk::Control& control, int x, int y, int width, int height) {
  control.SetLeft(x * kDesignPixel);
  control.SetTop(y * kDesignPixel);
  control.SetWidth(width * kDesignPixel);
  control.SetHeight(height * kDesignPixel);
}

}  // namespace ui
