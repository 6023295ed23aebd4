#pragma once

// The program's end when its connection to the display breaks under it (the X server ended at a
// log-off): what the main window's unload stores and cleans up without a window (the window's
// place, the document and its page, the settings with the run's counters, the reading position,
// the run's work folders and the background worker) and nothing that shows or asks. Steps the
// unload has already begun are not run again. Without a loaded main window, only the clean-up.
// The start installs it for the display layer, which ends the process after it.
namespace mainwindow {

void EndWithoutDisplay();

}  // namespace mainwindow
