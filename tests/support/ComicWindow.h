#pragma once

#include <string>

class frmMain;

// The real windows with a comic open, for the programs that show pages for a person or a
// benchmark: English texts, validated settings, the program's hooks and page loader, the resource
// window, and the main window shown at fit page with a client area of width x height pixels. The
// comic starts as a new list does (empty cache slots, nothing on screen); nothing is shown yet. The
// background worker is the program `pelmorad` beside this one when it is there.
namespace pmtest {

// Nullptr when the comic gave no pages.
frmMain* OpenComicWindow(const std::string& path, int width, int height);
// Unbinds the cache slots and destroys the windows.
void CloseComicWindow();

}  // namespace pmtest
