#pragma once

#include <cstdint>
#include <string>

#include "platform/instance/StartIdentity.h"

// The viewer's end of the hand-off: what it does with a path another copy hands over.
namespace app {

// A path handed over by another copy, while the main window is hooked: opens it as the command
// line's path would be opened, at the comic's saved page, and returns the message's answer, 0.
// Pictures of one `sender` gather into one list, those of another begin their own; of its comics
// the first opens (app::OpenStartPath).
int32_t ReceivePathFromInstance(const std::string& path, const platform::StartIdentity& sender = platform::OwnStart());

// This copy listens for hand-offs from the moment it knows it is a viewer until it ends, each
// path going to ReceivePathFromInstance; false when it cannot (no private folder, no display
// loop), and the copy then runs alone.
bool ListenAsViewer();

// The image queue's tick (timerVerImagEncoladas): ShowQueuedImages, once no show, opening or kept
// ask is under way; the asks kept meanwhile wait for it (viewer::ImageQueueWaits).
void timerVerImagEncoladas_Timer();
// Shows the first image handed in (or opens its folder at it), the page after the shown ones when
// images were added, or the new list, then raises the main window; the asks kept go on.
void ShowQueuedImages();

}  // namespace app
