#pragma once

#include <cstdint>
#include <functional>

// The event loop as the program's code sees it.
namespace tk {

// Lets pending events run once: window events, the results of finished background jobs, due timers,
// deferred work. Handlers may run nested.
void DoEvents();

// Runs `call` on this thread at a later turn of the event loop (the program's loop or DoEvents), as
// a handler. A call posted while deferred calls run waits for the next turn, so work done one piece
// per call lets the user's input be handled between the pieces. Only from the thread of the windows.
void PostDeferred(std::function<void()> call);

// Takes descriptor `fd` and calls `ready` on this thread once it becomes readable (a child's pidfd:
// once the child has ended), through the event loop (the program's loop or DoEvents), as a handler;
// the descriptor is closed then.
void WatchUntilReadable(int fd, std::function<void()> ready);

// Runs `call` on this thread once no handler of the program runs: nothing of the program's code is
// on the stack (an event's handler, a deferred call, the start), only the program's own loop or a
// test's. Calls run in the order posted, each as a handler. For what must not happen in the middle
// of a handler that lets events run while it waits, such as unloading every window.
void PostOutsideHandlers(std::function<void()> call);

// Program code that runs outside every event (the start, before the program's loop) counts as a
// running handler while one of these lives: what waits for the handlers to return waits for it.
class ProgramCodeRunning {
 public:
  ProgramCodeRunning();
  ~ProgramCodeRunning();
  ProgramCodeRunning(const ProgramCodeRunning&) = delete;
  ProgramCodeRunning& operator=(const ProgramCodeRunning&) = delete;
};

// Program code runs (an event's handler, a deferred call, the start, a modal window's loop under
// one): input handled now would run inside it.
bool HandlerRunning();

// A pop-up menu is open, the menu bar's included; `call` runs through the loop, as a handler, once
// none is (soon, when none is now).
bool MenuOpen();
void WhenNoMenuOpen(std::function<void()> call);

// Blocks until a window event arrives, a timer falls due or maxMs have passed, without using the
// processor meanwhile; then lets pending events run as DoEvents does.
void WaitForEvents(int64_t maxMs);

// Lets events run, as WaitForEvents does, until `done` holds (true), or the program's end is asked
// for or the work waited for given up (platform::GivenUp: false). For the thread of the windows while
// it waits for work on another thread, which makes `done` hold. For its first `quietMs` it runs no
// events: work that ends within that moment is not made later by them (a repaint of the page a
// show replaces); after it the windows answer, and the end is never held back.
bool WaitLettingEventsRun(const std::function<bool()>& done, int quietMs);

// Seconds since local midnight, with the fraction (the toolkit's Timer function); wraps at 86400.
float Timer();

// Runs the program's loop until every form is unloaded or EndProgram is called.
int RunMainLoop();
void EndProgram(int exitCode = 0);

}  // namespace tk
