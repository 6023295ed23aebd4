#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/instance/InstanceFolder.h"

// Process start.
class frmMain;

namespace app {

// Runs the program with the process's command line and returns its exit code: a viewer's after
// its last window, a sender's once its paths are handed over, 0 after --help or --version, 2 for
// an unknown option and 1 without a display. Shows no message box of its own.
int Main(int argc, char** argv);

// A running copy that did not answer a start: the start opens the paths itself, and says why.
struct CopyNotAnswering {
  platform::InstanceId copy = 0;  // its process; 0 when not known
  bool stopped = false;           // else it runs, but let the bound pass
};

// The start's first decision, which copies started together take one at a time (they wait for
// platform::TakeStartClaim): `paths` go, in order, to the running copy that takes later copies'
// paths, and those it did not take stay for this copy to open. False when every path was handed
// over: this copy has nothing left to do. A start without paths hands nothing over, but holds the
// claim while it is free, so that copies started with it find it and hand their paths to it. A
// stopped copy is not waited for; `notAnswering` (when given) is set when a copy, holding the claim
// or taking the paths, did not answer.
bool StartOrHandOver(std::vector<std::string>& paths, std::optional<CopyNotAnswering>* notAnswering = nullptr);

// The main window, made on first use and installed as the one the shared look and the modal
// guard work on (ui::MainWindow()).
frmMain& ProgramMainWindow();

}  // namespace app
