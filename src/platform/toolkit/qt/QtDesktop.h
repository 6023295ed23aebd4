#pragma once

#include <string>
#include <vector>

#include "platform/toolkit/Screen.h"

// What the desktop tells through Qt's platform theme and style: caption metrics, its caption and
// message fonts, and the installed font families.
namespace tk::qt {

DesktopMetrics ReadDesktopMetrics();
std::vector<std::string> InstalledFontFamilies();

// Puts the toolkit's style in front of the application's: it honours the windows whose focus
// rectangles are hidden, draws controls of Appearance 0 with flat frames and lets the button
// colour show through the key colour of graphical buttons' pictures.
void InstallLookStyle();

}  // namespace tk::qt
