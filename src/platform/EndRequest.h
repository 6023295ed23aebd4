#pragma once

#include <array>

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

// A job's Cancel as the loop that runs the job on the thread of the windows reads it between its
// pieces: set by its button (or the job's own stop), and raised as well once the end is asked for.
// Such a loop lets events run and never returns to the program's loop, so the end would wait for
// the whole job and then keep what it made; the end stops it as Cancel does instead.
class CancelFlag {
 public:
  CancelFlag& operator=(bool set) {
    set_ = set;
    return *this;
  }
  // Set, or the end asked for.
  operator bool() const { return set_ || EndRequested(); }

 private:
  bool set_ = false;
};

// The signals that ask for the end: SIGTERM, SIGINT and SIGHUP.
std::array<int, 3> EndSignals();

// Lets the end's signals reach the calling thread. A blocked signal stays blocked through exec, so
// a parent that held them back (a launcher, a service manager, a script) would leave the program
// unable ever to end on them. Called at the start of the process, once their handlers are in
// place, before any thread is made, so every thread starts from a mask without them and only
// EndSignalsHeldBack holds them back.
void UnblockEndSignals();

// The end's signals are the thread of the windows' to take: taken by another thread, the request
// would wait for that one to run while the thread of the windows went on starting things. While
// one of these lives, this thread holds them back, one that comes meanwhile is taken as it goes,
// and the threads it makes meanwhile (the work pool's, a library's) hold them back for good. The
// programs started take them whatever the starting thread holds back.
class EndSignalsHeldBack {
 public:
  EndSignalsHeldBack();
  ~EndSignalsHeldBack();
  EndSignalsHeldBack(const EndSignalsHeldBack&) = delete;
  EndSignalsHeldBack& operator=(const EndSignalsHeldBack&) = delete;

 private:
  std::array<bool, 3> heldBefore_{};  // each of EndSignals(), as the thread held it
};

// Work the thread of the windows waits for while events run (a page's file and its decode, an
// archive's run) may also be given up while the program goes on: the reader asked for something
// that replaces it (another document, a jump, the exit). Such work holds a GiveUpScope. A request
// gives up the work of every scope open at that moment, and stands until it has closed; work begun
// after it, inside it (what the reader asked for), goes on. Scopes and requests only from the
// thread of the windows; the waits that let events run look at GivenUp.
class GiveUpScope {
 public:
  GiveUpScope();
  ~GiveUpScope();
  GiveUpScope(const GiveUpScope&) = delete;
  GiveUpScope& operator=(const GiveUpScope&) = delete;
};
void RequestGiveUp();
// The work under way was given up while the program goes on.
bool GiveUpRequested();
// The end was asked for, or the work under way given up.
bool GivenUp();

}  // namespace platform
