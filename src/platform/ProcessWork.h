#pragma once

#include <sys/types.h>

#include <cstdint>

#include "platform/programs/ProgramLimits.h"

// The work a child does, from the kernel's accounts: the processor time it and the processes it
// started took, and the bytes they read and wrote. A run bounded by its work (ProgramLimits'
// cpuMs, stallCpuMs and stillMs) is stopped for spinning, for its processor time in all, or for
// standing still, never because the machine is busy: a process that waits for a processor takes no
// processor time, and gets some within moments however busy the machine is.
namespace platform {

struct WorkDone {
  int64_t cpuMs = 0;     // user and system time, with that of the children waited for
  uint64_t ioBytes = 0;  // read and written through system calls: files, pipes, terminals
  bool known = false;    // false when the accounts could not be read (the work limits then wait)
  bool ioKnown = false;  // false when only the processor time could (only its cap then holds)
};

// The work of `pid` and of every process below it that still runs.
WorkDone WorkOfTree(pid_t pid);

enum class WorkLimit { None, Spinning, OverCpuTime, Stuck };

// The work limits of one run, told what was done a few times a second.
class WorkWatch {
 public:
  WorkWatch() = default;
  WorkWatch(const ProgramLimits& limits, int64_t nowMs) : limits_(limits), movedAtMs_(nowMs) {}
  // Whether any work limit is set.
  bool Watching() const { return limits_.cpuMs >= 0 || limits_.stallCpuMs >= 0 || limits_.stillMs >= 0; }
  // The limit met with `done` at `nowMs` on the installed clock. A byte read or written is
  // progress; processor time, or progress, is a move.
  WorkLimit Check(const WorkDone& done, int64_t nowMs);

 private:
  ProgramLimits limits_;
  int64_t cpuMs_ = 0;          // the most seen (a child that ended leaves the tree before it is waited for)
  uint64_t ioBytes_ = 0;       // the same
  int64_t cpuAtProgress_ = 0;  // the processor time when progress was last seen
  int64_t movedAtMs_ = 0;
};

}  // namespace platform
