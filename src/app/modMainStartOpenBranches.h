#pragma once

#include <cstdint>
#include <string>

#include "containers/DocumentReaders.h"

// The branches of OpenPath and what they share; only the path opener's files include this.
namespace app {

// A picture: into the open image list or a new one, through the image queue.
void OpenImage(const std::string& path, bool fromOutside, int32_t source);

// An archive of the reader's kind (`extension` is the effective one): listed, naturally sorted
// into the page list and shown from `startPage`; then its info file and presentation file are
// read. A failed listing leaves the open document as it was and gives false.
bool OpenArchive(const std::string& path, const std::string& extension, containers::ArchiveReader& reader,
                 int16_t startPage, bool fromOutside);

// The open archive read again by the reader of its kind into the page list, shown from `page` (the
// last page when the list is shorter) as StartViewingList shows a new list. A failed listing has told
// why, and leaves the open document as it was.
void ListOpenArchiveAgain(const std::string& path, int16_t page);

// A presentation file's text: everything up to the end of PresentationBanner dropped when the
// banner is there, the rest split at CR LF; line 1 the loop flag (anything but "0" loops), line
// i + 1 the seconds of page i (at least 0.1; a line that is no number keeps the time before,
// pages past the last line keep the last time). Sets PresentationFlags(0), PageShowTimes (as
// many pages as it holds) and PresentationRunning(0); false, setting nothing, when the text has
// fewer than three lines.
bool ApplyPresentationText(const std::string& text);

// The queue's part at the end of a branch: for `kMorePathsMayFollow` the queue timer starts
// over with 300 ms; then the hourglass and the cursor hider stopped; with `runQueueNow` and
// the last path, the queue's handler runs at once.
void HandToImageQueue(int32_t source, bool runQueueNow);

// A minimised main window comes back maximised, before a message box or a dialog.
void RestoreMinimizedMainWindow();

// The main window takes the focus, except in a worker.
void FocusMainWindowUnlessWorker();

}  // namespace app
