#pragma once

#include <chrono>

#include "platform/instance/CopyWaits.h"

// Copies of the program started at one moment decide one after another whether another copy runs:
// each holds the claim, a lock on "<instance folder>/StartClaim", from before it looks until it
// takes later copies' paths or has shown that it will not, so the copies waiting for the claim
// then find it and hand over. The lock is a record lock over the whole file, which names its holder
// to a waiting copy on every file system. It goes with its process, a killed one's too, or as soon
// as that process closes any descriptor of the file, and is never passed to the programs a copy
// starts.
namespace platform {

struct StartClaim {
  bool taken = false;
  // When not taken while another copy held it: Stopped or TooLong (that copy, `holder`, when it is
  // known), or EndAsked. Done otherwise.
  CopyWait wait = CopyWait::Done;
  InstanceId holder = 0;
};

// Takes the claim, waiting at most `wait` while another copy holds it (zero: only when it is free),
// and not at all once that copy has been seen stopped. Not taken, besides: no private instance
// folder (the copies do not meet then). Taking it again while holding it takes it.
StartClaim TakeStartClaim(std::chrono::milliseconds wait);
// Gives the claim up; nothing when it is not held.
void ReleaseStartClaim();

}  // namespace platform
