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

// Hands a path to the copy a window belongs to: connects, checks the peer, sends the message,
// waits at most 5 s for "taken", then for the copy's answer as long as the connection stays
// open. True when the copy took the path; false when it was not sent (too long, empty, holding
// a NUL, no such copy) or not taken (the copy closed without taking it, or did not take it in
// time).
bool SendHandOff(WindowHandle window, const std::string& path);

}  // namespace platform
