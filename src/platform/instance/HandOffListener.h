#pragma once

#include <functional>
#include <string>

#include "platform/instance/StartIdentity.h"

// The receiving end of the hand-off: this copy's socket "<folder>/<id>.sock", served on the UI
// thread by the toolkit's event loop, so a path arrives only while events are dispatched, and a
// second one may arrive while the first one's opening lets events run.
namespace platform {

struct HandOffReceiver {
  // Asked once a whole message is in: false closes the connection without "taken".
  std::function<bool()> accepting;
  // Takes the path (a viewer queues it and opens it afterwards) and the start that sent it, whose
  // paths belong together, once the sender has both answers. The sender's start time is read as it
  // connects, while it waits for its answers: its process id cannot name another process then.
  std::function<void(const std::string& path, const StartIdentity& sender)> receive;
};

// Starts listening until StopHandOffListener or the end of the process. The socket is bound
// under a temporary name and renamed into place once it listens, so another copy never finds
// it before it accepts; a dead socket left under the same name is replaced. Connections from
// other users are closed unread; a connection that sends a bad message, or no whole message
// within 2 s, is closed and nothing is opened. At most 16 connections wait for their message at
// once: the next one closes the one longest idle (nothing waiting to be read), so a flood of
// silent connections holds a few descriptors and a sender that speaks is still heard. False, and
// nothing listens, without a private instance folder or without the display application's event
// loop.
bool StartHandOffListener(HandOffReceiver receiver);
void StopHandOffListener();
bool HandOffListening();

}  // namespace platform
