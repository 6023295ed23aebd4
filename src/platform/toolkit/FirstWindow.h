#pragma once

#include <string>

// The display application and the program's event loop.
namespace platform {

// Makes the display application. Qt is given only the program's name, so none of the command
// line's switches reach it (its environment variables, QT_QPA_PLATFORM and the like, still do).
// Once made, it lives until the end of RunProgramLoop. Without a display it says so on standard
// error and returns false (a display that is named but cannot be reached ends the process with
// that message and exit code 1).
bool OpenDisplay(const std::string& programName, const std::string& title);
bool DisplayOpen();

// From now on SIGTERM, SIGINT and SIGHUP end the program through its unload (tk::EndSession) as
// soon as its windows run, including one that comes before they do, whatever the signal's
// disposition was (a shell starts a background job with SIGINT ignored, and an ignored signal
// stays ignored through exec). A second one ends the process at once. The display application
// catches them from its start anyway.
void CatchEndSignals();
// For a role of the process that runs no windows (the extraction worker): from now on they end it
// at once, as their default does, and one caught since CatchEndSignals ends it now.
void LeaveEndSignalsToTheirDefault();

// Runs the event loop until every window is unloaded or the program ends, then ends the display
// application. With PELMORAD_QUIT_AFTER_START set, the loop ends as soon as every event that the
// start queued has been handled, and every message box takes its default answer at once and is
// written to standard error.
int RunProgramLoop();

// True when the environment asks the program to quit right after start-up (used by tests).
bool QuitAfterStartRequested();

// A copy started by this one with AskNextStartMinimised opens its window minimised; the start
// takes the request once, so the programs it starts in turn do not inherit it.
void AskNextStartMinimised();
bool TakeStartMinimisedRequest();

}  // namespace platform
