#pragma once

#include "platform/surface/Surface.h"

// The splash window's picture, drawn at start instead of shipped as a file: the program's icon
// and name on its blue, over a light band that holds the version and the web address.
namespace SplashPicture {

constexpr int kWidth = 379;  // pixels: 5685 x 3615 twips at 96 dpi
constexpr int kHeight = 241;
// Where the light band starts, from the top.
constexpr int kBandTop = 182;

// Without a font renderer (the background worker, some tests) the name is left out.
tk::PictureRef Draw();

}  // namespace SplashPicture
