#pragma once

#include <string>

#include "platform/surface/Surface.h"

// The pictures of the resource window, drawn at load instead of shipped as files.
namespace ResourcePictures {

constexpr int kPlaceholderWidth = 497;
constexpr int kPlaceholderHeight = 144;

// What a page that cannot be decoded shows: "UNABLE TO LOAD" in a thin frame on white and, when
// given, a second line saying what is missing. The upper part is the same in every placeholder.
// Without a font renderer (the background worker) only the frame is drawn.
tk::PictureRef DrawPlaceholder(const std::string& secondLine);

// A small plain sheet with a grid: the icon of the boss-key disguise.
tk::PictureRef DrawSheetIcon();

}  // namespace ResourcePictures
