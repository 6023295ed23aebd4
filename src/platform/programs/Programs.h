#pragma once

#include <string>

// Outside programs found on the PATH, and the desktop's opener.
namespace platform {

// The first executable file of that name in the folders of PATH, in their order; "" when none.
// A name holding "/" is not looked up.
std::string FindProgramInPath(const std::string& name);

// Whether the path is an executable file (links followed).
bool IsExecutableFile(const std::string& path);

// Hands a web address or a file to the desktop's opener (xdg-open), which starts the user's
// default program for it; returns at once, and a failure is not reported.
void OpenWithDesktop(const std::string& target);

}  // namespace platform
