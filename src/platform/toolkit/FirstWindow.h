#pragma once

#include <functional>
#include <string>

namespace platform {

// Makes the display application, runs `showFirstWindow` (which shows the program's first window)
// and then the event loop until the last window closes. With PELMORAD_QUIT_AFTER_START set, the
// loop ends as soon as start-up is done. Without a display it says so on standard error and
// returns 1.
int RunFirstWindow(int argc, char** argv, const std::string& title, const std::function<void()>& showFirstWindow);

// True when the environment asks the program to quit right after start-up (used by tests).
bool QuitAfterStartRequested();

}  // namespace platform
