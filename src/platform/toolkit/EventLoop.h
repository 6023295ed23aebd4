#pragma once

// The event loop as the program's code sees it.
namespace tk {

// Lets pending events run once: window events, the results of finished background jobs, due timers,
// deferred work. Handlers may run nested.
void DoEvents();

// Seconds since local midnight, with the fraction (the toolkit's Timer function); wraps at 86400.
float Timer();

// Runs the program's loop until every form is unloaded or EndProgram is called.
int RunMainLoop();
void EndProgram(int exitCode = 0);

}  // namespace tk
