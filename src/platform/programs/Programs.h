#pragma once

#include <string>

// Outside programs found on the PATH.
namespace platform {

// The first executable file of that name in the folders of PATH, in their order; "" when none.
// A name holding "/" is not looked up.
std::string FindProgramInPath(const std::string& name);

// Whether the path is an executable file (links followed).
bool IsExecutableFile(const std::string& path);

}  // namespace platform
