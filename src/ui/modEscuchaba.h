#pragma once

// The guard around a modal dialog opened from the main window: while it is open a running
// slideshow may pause, this instance stops receiving paths handed over by later instances, and
// the main window takes no drops; afterwards all three come back. Pauses nest: only the
// outermost pair saves and restores, so a dialog opened from a dialog keeps the state of the
// first; an inner pause may still stop a slideshow the outer one let run, and its resume starts
// that slideshow again.
namespace modEscuchaba {

// pauseSlideshow: stop a running slideshow for the dialog (print, go to page, previews, saving
// pages to a folder).
void PauseForModalDialog(bool pauseSlideshow);
// Undoes the matching pause; nothing without one.
void ResumeAfterModalDialog();
// Once this instance shows an archive, PDF or video and comics open in separate instances
// (entry 292 "0"), it stops receiving hand-offs for good.
void StopListeningIfSeparateInstances();

// What the outermost pause found: the main window was the stored receiver; a slideshow ran.
bool ReceiverWasRegistered();
bool SlideshowWasRunning();

// Forgets every pause (tests).
void ResetModalGuard();

}  // namespace modEscuchaba
