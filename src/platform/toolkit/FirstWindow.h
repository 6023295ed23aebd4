#pragma once

#include <string>

namespace platform {

// Shows an empty main window with the given title and runs the event loop until it closes.
// With PELMORAD_QUIT_AFTER_START set, the loop ends as soon as start-up is done. Without a display
// it says so on standard error and returns 1.
int RunFirstWindow(int argc, char** argv, const std::string& title);

// True when the environment asks the program to quit right after start-up (used by tests).
bool QuitAfterStartRequested();

}  // namespace platform
