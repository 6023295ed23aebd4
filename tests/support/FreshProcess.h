#pragma once

#include <functional>
#include <string>

// Some checks hold only in a process that has done nothing else yet: a library, once loaded, stays;
// Qt reads the user's locale once. CTest gives each suite a process, a whole run of a test binary
// does not, so such a check makes a process of its own.
namespace pmtest {

// Runs `faults` in a new process that runs only the current test; the test fails with what it
// returns unless that is empty.
void ExpectNoFaultsInFreshProcess(const std::function<std::string()>& faults);

}  // namespace pmtest
