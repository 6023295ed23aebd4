#pragma once

#include <string>

// The closing steps of a viewer's start, in this order, after the main window is up and the
// start path opened (by the start itself, or by the splash window once it is gone). The first
// shows the first-run settings when they are due; the last does nothing.
namespace app {

void AfterStartStep1();
// From the build's reminder month on, shows the main window's download item, and at most five
// times per build asks whether to download a newer version; Yes opens the download page and
// closes the program.
void ShowNewVersionReminder();
void AfterStartStep2();
// The first-run settings are shown once, at the first start of a new configuration (the start
// counter, as stored, reads 1), and never over a start that opens a path, to a background worker
// or when the program is to quit right after starting.
bool FirstRunSettingsDue(const std::string& startCounter, bool startedWithPath, bool worker, bool quitAfterStart);
// The first-run settings (frmInitialSettings), modal over the loaded main window; nothing
// without one.
void ShowFirstRunSettings();

}  // namespace app
