#pragma once

#include <cstdint>
#include <functional>

// The event loop as the program's code sees it.
namespace tk {

// Lets pending events run once: window events, the results of finished background jobs, due timers,
// deferred work. Handlers may run nested.
void DoEvents();

// Runs `call` on this thread at a later turn of the event loop (the program's loop or DoEvents). A
// call posted while deferred calls run waits for the next turn, so work done one piece per call
// lets the user's input be handled between the pieces. Only from the thread of the windows.
void PostDeferred(std::function<void()> call);

// Blocks until a window event arrives, a timer falls due or maxMs have passed, without using the
// processor meanwhile; then lets pending events run as DoEvents does.
void WaitForEvents(int64_t maxMs);

// Seconds since local midnight, with the fraction (the toolkit's Timer function); wraps at 86400.
float Timer();

// Runs the program's loop until every form is unloaded or EndProgram is called.
int RunMainLoop();
void EndProgram(int exitCode = 0);

}  // namespace tk
