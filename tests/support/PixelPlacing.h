#pragma once

#include "platform/toolkit/Control.h"

// Controls placed in pixels on a form that measures in twips, at 96 dpi.
namespace pmtest {

inline constexpr double kPx = 15;  // twips per pixel

inline void Place(tk::Control& control, int x, int y, int width, int height) {
  control.SetLeft(x * kPx);
  control.SetTop(y * kPx);
  control.SetWidth(width * kPx);
  control.SetHeight(height * kPx);
}

}  // namespace pmtest
