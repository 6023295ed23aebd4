#pragma once

// Whether the program's end has been asked for: a termination signal, or the end of the user's
// session. Long work looks here between its pieces, on any thread, and gives up: work on the thread
// of the windows that never returns to the event loop would otherwise hold the end back until it
// finished, and work on other threads would hold back the process's exit.
namespace platform {

// Safe in a signal handler. The request stands until ClearEndRequest.
void RequestEnd();
bool EndRequested();
// At the end of a test, so the next one starts without the request.
void ClearEndRequest();

}  // namespace platform
