#pragma once

class frmResources;

namespace app {

// Sets the resource window's timer events whose ticks reach above ui/ (the page engine, the
// slideshow, the image queue, the music strip, the main window's pointer and page number, the ASCII
// library's free, the wallpaper, the run unpacking a 7z or tar archive); the window binds the rest
// itself. Once per window object, when the
// program installs its hooks.
void BindResourceTimers(frmResources& resources);

}  // namespace app
