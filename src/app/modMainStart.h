#pragma once

// Process start.
class frmMain;

namespace app {

// Runs the program with the process's command line and returns its exit code: a viewer's after
// its last window, a sender's once its paths are handed over, 0 after --help or --version, 2 for
// an unknown option and 1 without a display. Shows no message box of its own.
int Main(int argc, char** argv);

// The main window, made on first use and installed as the one the shared look and the modal
// guard work on (ui::MainWindow()).
frmMain& ProgramMainWindow();

}  // namespace app
