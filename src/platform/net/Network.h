#pragma once

// The state of the network as the desktop reports it.
namespace platform {

// Whether the system reports a connection to the internet; `answerOnError` when it cannot tell
// (no display application yet, no network information service, a state it does not know).
bool IsInternetConnected(bool answerOnError);

}  // namespace platform
