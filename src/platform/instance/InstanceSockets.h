#pragma once

#include <string>

#include "platform/WindowHandles.h"
#include "platform/instance/InstanceFolder.h"

// The copies' sockets as a later copy uses them: is a copy alive, does any other one run, and the
// hand-off of a path to one of them.
namespace platform {

// A window exists when the copy its handle names is alive: that copy's socket accepts a
// connection and the peer is a process of this user whose process id is the copy's id.
bool IsWindow(WindowHandle window);

// Whether a copy other than this one is alive. Sockets that refuse connections (their copy
// died) are removed on the way, so a later copy with the same process id takes the name.
bool AnotherInstanceRunning();

// What came of handing a path over.
enum class HandOffResult {
  Taken,     // both answers came: the copy has the path and opens it
  NotTaken,  // not sent (too long, empty, holding a NUL, no such copy, the end asked for), or the
             // copy closed without answering (it takes no paths now, or it ended)
  Stopped,   // the copy is stopped: it was given up on, and takes nothing when it is continued
  TooLong,   // the copy runs, but did not let us in or answer within the bound
};

// Hands a path to the copy a window belongs to: connects, checks the peer, sends the message and
// waits for "taken" and the answer, at most 5 s each, and not at all once the copy has been seen
// stopped (CopyWaits.h).
HandOffResult SendHandOff(WindowHandle window, const std::string& path);

}  // namespace platform
