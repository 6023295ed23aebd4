#pragma once

#include <chrono>
#include <functional>

#include "platform/instance/InstanceFolder.h"

// A start waits on other copies of the program: for the claim one of them holds, for one to let it
// connect, to read the path handed over and to answer. A copy that runs may be slow on a loaded
// machine and is waited for up to a bound; a stopped one (SIGSTOP, a terminal's Ctrl+Z) answers
// nothing until it is continued, and is given up on at once, so it never holds a start.
namespace platform {

// How long a copy must have been seen stopped before a wait gives up on it: a copy that a tool
// stops and continues in turns (a processor limiter) still runs.
constexpr std::chrono::milliseconds kCopyStoppedFor{250};

enum class CopyWait {
  Done,      // what was waited for came
  Stopped,   // the copy is stopped
  TooLong,   // the copy runs, but the bound passed
  EndAsked,  // the program's end was asked for meanwhile
};

// Whether the process is stopped by a signal (state T of /proc/PID/stat); false when it is gone.
// A process a debugger holds (t) counts as running.
bool ProcessStopped(InstanceId process);

// Asks `done` again and again, letting it wait at most `slice` each time, until it answers true,
// the copy `copy()` names has stayed stopped for kCopyStoppedFor, `bound` has passed or the end is
// asked for. `copy` may name another copy from one look to the next (0: none known).
using CopyLook = std::function<bool(std::chrono::milliseconds slice)>;
CopyWait WaitOnCopy(std::chrono::milliseconds bound, const std::function<InstanceId()>& copy, const CopyLook& done);

}  // namespace platform
