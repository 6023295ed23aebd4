#pragma once

#include <cstdint>

#include "platform/surface/Surface.h"

// The program's icon on its windows. Each window keeps its own pair of icon handles (big and
// small, 0 when absent) from its first SetIcon to its DestroyIcons.
namespace modSetIcon {

using IconHandle = std::intptr_t;

// Gives the window (by handle) the program's icon, taking the two handles first when either is
// 0; later calls reuse them. True when the window has handles to show.
bool SetIcon(std::intptr_t hwnd, IconHandle& bigIcon, IconHandle& smallIcon);

// Releases the handles that are not 0 and sets both to 0.
void DestroyIcons(IconHandle& bigIcon, IconHandle& smallIcon);

// The picture behind a handle; nullptr for 0 or a released handle.
tk::PictureRef IconPicture(IconHandle icon);

}  // namespace modSetIcon
