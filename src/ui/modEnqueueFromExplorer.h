#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/CoreHooks.h"
#include "platform/instance/InstanceSockets.h"
#include "platform/instance/StartIdentity.h"

// One running copy of the program and the hand-off: a copy started with a path while another
// one runs hands the path to the receiver, the copy whose main window's handle is stored for the
// user, and ends. Window handles name the process they belong to, so the handle alone leads to
// the copy; the stored receiver lives in the file "ActiveWindow" of the copies' private folder
// (HandleInFile, ActiveWindowFile).
// Without that folder every operation here finds no receiver, stores nothing and sends nothing,
// and each copy runs alone.
namespace modEnqueueFromExplorer {

// The main window's procedure is installed (set by HookMainWindow, cleared by UnhookMainWindow,
// mainwindow/input/): paths from other copies are taken only meanwhile.
extern bool MainWindowHooked;

// The stored receiver's handle, 0 when none: the leading number of the file's text ("12abc" is
// 12); anything else, or a number beyond 64 bits, is 0.
core::WindowHandle ReadActiveWindowHandle();
// The stored handle when another copy of the program runs; 0 otherwise, without reading.
core::WindowHandle GetRunningInstanceWindow();
// Sets HandleRegistered, and stores the handle unless it is stored already. The start's claim
// goes (platform::ReleaseStartClaim): copies waiting for it find this one the receiver.
void StoreActiveWindowHandle(core::WindowHandle h);
// Sets HandleRegistered, and stores the handle unless a live copy's handle (or this one) is
// stored: a receiver that died does not keep the role from the others.
void StoreActiveWindowHandleIfNone(core::WindowHandle h);
// Clears HandleRegistered, and removes the stored handle only when it is this one.
void ClearActiveWindowHandle(core::WindowHandle h);
// After a path from another copy was opened: raises the main window unless it is minimised or
// always on top, lets events run once, and gives it the focus unless in a worker.
void BringMainToFront();

// The hand-off itself, from a later copy: Taken when the receiver took the path (both answers
// came). Anything else, and the caller opens the path itself as a further viewer: NotTaken when
// the path is empty, longer than 4096 bytes or holds a NUL, or the receiver is gone or did not take
// it; Stopped or TooLong when the receiver is stopped or did not answer in time (InstanceSockets.h).
platform::HandOffResult SendPathToInstance(core::WindowHandle h, const std::string& path);

// What takes a path handed over, with the start that sent it.
using PathReceiver = std::function<void(const std::string& path, const platform::StartIdentity& sender)>;

// This copy listens for hand-offs until it ends; false when it cannot (no private folder, no
// display loop), and the copy then runs alone. Each path taken while the main window is hooked
// goes to `receive` through PassToWindow: the viewer's (app/modEnqueueFromExplorerReceiver.h), or
// that of a copy that only stands in for a viewer (the hand-off tests' peer process). Listening
// again while listening keeps the first receiver.
bool ListenForHandOffs(PathReceiver receive);
void StopListeningForHandOffs();

// A path taken from `sender` goes to `receive` through the window's input gate. In the window's
// queue it goes with the latest start handed in so far: a start that began before another but
// reached this copy after it replaces none of that start's paths waiting there, and its comic is
// judged in its turn (app::OpenStartPath).
void PassToWindow(const std::string& path, const platform::StartIdentity& sender, const PathReceiver& receive);

}  // namespace modEnqueueFromExplorer
