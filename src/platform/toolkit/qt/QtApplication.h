#pragma once

#include <memory>

#include <QApplication>

// The making of the process's display application.
namespace tk::qt {

// The message, on standard error, of a start without a display.
inline constexpr const char* kNoDisplayMessage = "no display: run under a desktop session, or `xvfb-run make run`";

// Before the application object exists. The program works in device pixels, as its design's
// platform does: Qt's own scaling (high-DPI scaling, QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS) is
// switched off, so the screen's dpi carries the scale (twips per pixel, fonts) and a page pixel at
// 100 % is one screen pixel.
void UseDevicePixels();

// The application of the display, in device pixels; nullptr, with kNoDisplayMessage on standard
// error, when no display can be opened (a display that is named but cannot be reached ends the
// process with that message and exit code 1). Qt's own services join the user's session bus while
// it is made, never one started for them, and none once the end has been asked for. Qt's thread pool
// makes its threads here too, and keeps them.
std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv);

}  // namespace tk::qt
